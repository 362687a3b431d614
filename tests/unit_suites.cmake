# Writes the ctest file that runs the unit tests one GoogleTest suite a test:
# each suite's tests share one process, so its games read the game's data
# once (DataLoader::reuseLoads) instead of once a test. ctest names a suite
# "unit.SUITE"; its output (ctest -V, or on a failure) names every test, and
# one test alone runs as unit_tests --gtest_filter=SUITE.TEST.
#   -DEXE=unit_tests -DOUT=file to write
execute_process(COMMAND ${EXE} --gtest_list_tests RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}): ${listing}${err}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${EXE} --gtest_list_tests listed no suite: ${listing}")
endif()
set(text "")
foreach(suite IN LISTS suites)
  # A suite of more tests starts earlier, so a long one does not end the run alone.
  string(APPEND text "add_test([==[unit.${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
         "set_tests_properties([==[unit.${suite}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]"
         " COST ${count_${suite}})\n")
endforeach()
file(WRITE ${OUT} "${text}")
