# Draws a scene offscreen and fails when the picture is missing or blank.
execute_process(COMMAND ${TUMBO} --screenshot ${OUT} --size ${SIZE} --scene ${SCENE} --seconds 10 --seed 4
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot failed (${rc}): ${out}${err}")
endif()
file(SIZE ${OUT} bytes)
# A blank 1080-wide PNG compresses to a few kilobytes; a drawn board is far larger.
if(bytes LESS 50000)
  message(FATAL_ERROR "screenshot ${OUT} looks blank (${bytes} bytes)")
endif()
message(STATUS "screenshot ${OUT}: ${bytes} bytes")
