# Runs the generator into a fresh folder and compares its files byte for byte
# with the shipped ones. Fix a difference by running
#   tesval_datagen resources
# from the source root and committing the result.
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${GENERATOR} ${OUT_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
set(differ)
foreach(name menAstrand.bin womenAstrand.bin Male_class.num Female_class.num whomenpar.bin
             whowomenpar.bin)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${name} ${SHIPPED_DIR}/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ ${name})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "generated files differ from resources/: ${differ}")
endif()
