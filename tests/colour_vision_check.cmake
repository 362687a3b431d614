# Plays the busy boards of the three environments and the power-up menu (tests/screens/colour_marks_*.tumbo,
# save each board with the marks off, then on) and measures them with colour_vision:
# with the marks on every pair of kinds stays apart in every simulation (exit 0);
# with them off some pair does not (exit 1), or the measure has gone blind.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(on)
set(off)
foreach(n 1 2 3 power)
  set(name colour_marks_${n})
  execute_process(COMMAND ${TUMBO} --headless --size ${SIZE} --script ${SCREENS}/${name}.tumbo
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}.tumbo failed at ${SIZE} (${rc}):\n${out}${err}")
  endif()
  list(APPEND on ${WORK}/${name}.png ${WORK}/${name}.json)
  list(APPEND off ${WORK}/${name}-off.png ${WORK}/${name}-off.json)
endforeach()
execute_process(COMMAND ${MEASURE} ${on} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "marks on:\n${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "with the marks on, some kinds are not told apart (${rc})")
endif()
execute_process(COMMAND ${MEASURE} ${off} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "marks off:\n${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "with the marks off the measure should find kinds it cannot tell apart (exit 1, got ${rc})")
endif()
