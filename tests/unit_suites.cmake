# Writes the ctest file that runs the unit tests one GoogleTest suite a test:
# each suite's tests share one process, so its games read the game's data
# once (DataLoader::reuseLoads) instead of once a test. ctest names a suite
# "unit.SUITE"; its output (ctest -V, or on a failure) names every test, and
# one test alone runs as unit_tests --gtest_filter=SUITE.TEST. A suite that
# skipped a test and failed none exits 4 (tests/unit/TestMain.cpp): a skip.
# The suites in SPLIT, whose every test plays seconds of drawn frames, run one
# test a process instead ("unit.SUITE.TEST"), started first.
#   -DEXE=unit_tests -DOUT=file to write -DSPLIT=suites, separated by commas
cmake_minimum_required(VERSION 3.25)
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
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
    list(APPEND tests_${suite} ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${EXE} --gtest_list_tests listed no suite: ${listing}")
endif()
string(REPLACE "," ";" split "${SPLIT}")
set(text "")
function(add_unit_test name filter cost)
  string(APPEND text "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES SKIP_RETURN_CODE 4 COST ${cost})\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()
foreach(suite IN LISTS suites)
  if(suite IN_LIST split)
    foreach(test IN LISTS tests_${suite})
      add_unit_test(unit.${suite}.${test} ${suite}.${test} 1000)
    endforeach()
  else()
    # A suite of more tests starts earlier, so a long one does not end the run alone.
    add_unit_test(unit.${suite} ${suite}.* ${count_${suite}})
  endif()
endforeach()
file(WRITE ${OUT} "${text}")
