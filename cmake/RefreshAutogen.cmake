# Automoc keeps a timestamp that only the files it scanned before can move, so
# a Qt class that a glob adds to an existing build folder would never get its
# moc code. When a target's source list changes, drop that timestamp.
function(tesval_refresh_autogen target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${list_file} "${sources}")
  endif()
endfunction()
