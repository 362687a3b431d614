# Runs the bench report in its JSON form and fails unless it is one JSON object
# holding the logic and drawing figures and the start's phases.   -DTUMBO=exe
# Three seconds: the scene's first second, then two of steady frames, is all the check needs.
execute_process(COMMAND ${TUMBO} --bench --json --seconds 3 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tumbo --bench --json exited ${rc}: ${out}${err}")
endif()
foreach(path "logic_ms;median" "logic_ms;p99" "logic_ms;mean" "drawing_ms;median" "drawing_ms;p99" "frames"
             "start_phases_ms;to_main_ms" "start_phases_ms;to_data_loaded_ms" "start_phases_ms;to_first_present_ms")
  string(JSON value ERROR_VARIABLE bad GET "${out}" ${path})
  if(bad OR NOT value GREATER 0)
    message(FATAL_ERROR "tumbo --bench --json: \"${path}\" is missing or not above 0 (${bad}): ${out}")
  endif()
endforeach()
message(STATUS "tumbo --bench --json: ${out}")
