# Draws a scene offscreen and checks what the picture shows: every picture the
# game reports must look like its SVG where it is reported, every label must
# have ink of its colour there, and the objects named in REQUIRE must be among
# them. A file left by an earlier run counts for nothing: it is removed first.
set(RECTS ${OUT}.json)
file(REMOVE ${OUT} ${RECTS})
execute_process(COMMAND ${TUMBO} --screenshot ${OUT} --rects ${RECTS} --size ${SIZE} --scene ${SCENE} --seconds 10 --seed 4
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot failed (${rc}): ${out}${err}")
endif()
string(REPLACE "," ";" required "${REQUIRE}")
execute_process(COMMAND ${CHECK} ${OUT} ${RECTS} ${PICTURES} ${required}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot ${OUT} does not show what the game reports (${rc}):\n${out}${err}")
endif()
message(STATUS "${out}")
