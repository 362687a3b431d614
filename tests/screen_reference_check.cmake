# Plays a key screen's script at one screen size and compares the frame it
# saves with the committed reference (screen_compare). A shot or difference
# sheet left by an earlier run counts for nothing: both are removed first.
file(MAKE_DIRECTORY ${WORK})
set(shot ${WORK}/${NAME}.png)
set(sheet ${WORK}/diff-${NAME}.png)
file(REMOVE ${shot} ${sheet})
execute_process(COMMAND ${TUMBO} --headless --size ${SIZE} --script ${SCRIPT} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  # A script that did not reach its screen leaves no shot to update a reference from.
  file(REMOVE ${shot})
  message(FATAL_ERROR "${SCRIPT} failed at ${SIZE} (${rc}):\n${out}${err}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "${SCRIPT} saved no ${NAME}.png (its `screenshot` line names the file)")
endif()
execute_process(COMMAND ${COMPARE} check ${shot} ${REFERENCE} ${sheet}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME} at ${SIZE} does not look like its reference (${rc}):\n${out}${err}"
                      "If the change is meant, tools/update-screens.sh rewrites the reference.")
endif()
message(STATUS "${out}")
