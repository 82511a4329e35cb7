# What keeps a cold build within CI's time on a small machine: the compiler
# cache set up for precompiled headers, a faster linker when Debian's mold or
# lld is installed, and precompiled headers and unity builds for the targets
# that pay most for parsing the same headers again and again.
# Used by the main project and by fuzz/.

include(${CMAKE_CURRENT_LIST_DIR}/SplitUiSources.cmake)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A compilation that uses a precompiled header is cached only when ccache is
  # told that the header's macros and its fresh time stamp do not matter.
  set(TESVAL_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TESVAL_COMPILER_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${TESVAL_COMPILER_LAUNCHER})
endif()

# ld.bfd takes longest over the large test programs.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" TESVAL_LINKER_${linker})
  if(TESVAL_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# Unity builds join a target's sources into a few large ones. Each source's
# unit follows from its own path alone (its folder and a hash of its name), so
# adding a file never moves another: two files meet in a unit only when one of
# them is new or renamed, and a clash of file-local names shows in that change.
# A unit holds about `batch` sources of one folder; a folder's number of units
# is a power of two and changes only when the folder doubles in size.
option(TESVAL_UNITY_BUILD "Build the large targets as unity builds" ON)

# Makes `target` a unity build, leaving out the sources whose path (relative to
# ROOT, by default the target's folder) matches one of the SKIP regular
# expressions: files that cannot share a unit, such as one that repeats a
# file-local name of another.
function(tesval_unity_build target batch)
  if(NOT TESVAL_UNITY_BUILD)
    return()
  endif()
  cmake_parse_arguments(ARG "" "ROOT" "SKIP" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  if(ARG_ROOT)
    set(dir ${ARG_ROOT})
  endif()
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${dir} ${source})
    tesval_matches_any(skipped "${rel}" ${ARG_SKIP})
    if(skipped)
      continue()
    endif()
    get_filename_component(folder "${rel}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "f_${folder}" folder)
    if(NOT DEFINED count_${folder})
      set(count_${folder} 0)
      list(APPEND folders ${folder})
    endif()
    math(EXPR count_${folder} "${count_${folder}} + 1")
    list(APPEND files_${folder} ${source})
  endforeach()
  foreach(folder IN LISTS folders)
    set(buckets 1)
    math(EXPR room "${batch}")
    while(room LESS count_${folder})
      math(EXPR buckets "${buckets} * 2")
      math(EXPR room "${buckets} * ${batch}")
    endwhile()
    foreach(source IN LISTS files_${folder})
      get_filename_component(name ${source} NAME)
      string(MD5 hash "${name}")
      string(SUBSTRING ${hash} 0 6 hash)
      math(EXPR bucket "0x${hash} % ${buckets}")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "${folder}_${bucket}")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC warns of a class that derives from a type of an anonymous namespace
  # (every TEST_F of a fixture there) unless both stand in the main file, which
  # the sources joined into a unit no longer are.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# The core's sources that cannot share a unit: the table controllers name their
# table kTable and their texts kTexts each, one pattern for all of them.
set(TESVAL_CORE_UNITY_SKIP "DataCtrl\\.cpp$")

# The headers most sources of a kind include; a precompiled header holds them
# parsed once per target.
set(TESVAL_PCH_STD <algorithm> <chrono> <cstdint> <functional> <map> <memory> <optional> <set>
    <string> <utility> <vector>)
set(TESVAL_PCH_WIDGETS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPlainTextEdit> <QPushButton>
    <QRadioButton> <QSpinBox> <QString> <QTableWidget> <QTimer> <QVBoxLayout> <QWidget>)
set(TESVAL_PCH_CHARTS <QChart> <QChartView> <QLineSeries> <QValueAxis>)
set(TESVAL_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
