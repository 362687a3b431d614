# --record where the play cannot be written whole. A FIFO nobody reads and a
# device are refused at once (exit 2), without waiting on them. A file that
# stops taking lines part way (the file-size limit stands in for a full disk)
# is reported when it happens and at the end, the run exits 1 and never says
# the play was written, and what did reach the file replays as cut short.
#   -DTUMBO=exe -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(prefs ${WORK}/prefs.json)

execute_process(COMMAND mkfifo ${WORK}/fifo RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed: ${rc}")
endif()
foreach(case "${WORK}/fifo|it is a FIFO" "/dev/full|it is a device")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 target)
  list(GET parts 1 kind)
  execute_process(COMMAND ${TUMBO} --autoplay --seconds 1 --prefs ${prefs} --record ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--record: ${target} is not a regular file \\(${kind}\\)")
    message(FATAL_ERROR "--record ${target} gave ${rc}, not a refusal naming it:\n${out}${err}")
  endif()
endforeach()

# SIGXFSZ ignored, so a write past the limit fails with EFBIG as on a full disk.
set(script ${WORK}/run.tumbo)
execute_process(COMMAND sh -c "trap '' XFSZ; ulimit -f 4; exec \"$0\" --autoplay --unpaced --seconds 12 --seed 3 --prefs \"$1\" --record \"$2\""
                        ${TUMBO} ${prefs} ${script}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "a recording that could not be written whole exited ${rc}, not 1:\n${out}${err}")
endif()
if(NOT err MATCHES "--record: cannot write ${script} \\(File too large\\): the recording stops here")
  message(FATAL_ERROR "the failed write was not reported when it happened:\n${err}")
endif()
if(NOT err MATCHES "--record: could not write all of ${script} \\(File too large\\): the recording is incomplete")
  message(FATAL_ERROR "the end of the run does not say the recording is incomplete:\n${err}")
endif()
if(err MATCHES "wrote the play")
  message(FATAL_ERROR "a recording that could not be written whole was reported written:\n${err}")
endif()
execute_process(COMMAND ${TUMBO} --headless --script ${script} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err TIMEOUT 120)
if(rc EQUAL 0 OR NOT out MATCHES "cut short")
  message(FATAL_ERROR "the part that was written replayed with ${rc}, not as cut short:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
