# Plays every page's script in one language at one screen size, each
# screenshot with its report, then checks the labels: English names every text
# with no entry in the key list; another language is held against English.
# Reports left by an earlier run count for nothing: the folder is emptied first.
set(out ${WORK}/${LANG})
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${out})
foreach(script ${SCRIPTS})
  execute_process(COMMAND ${TUMBO} --headless --size ${SIZE} --language ${LANG} --script ${script} --rects ${out}
                  WORKING_DIRECTORY ${out} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed in ${LANG} at ${SIZE} (${rc}):\n${o}${e}")
  endif()
endforeach()
# The reports are what is checked; the shots would fill the disk (KEEP_SHOTS keeps them).
if(NOT KEEP_SHOTS)
  file(GLOB shots ${out}/*.png)
  if(shots)
    file(REMOVE ${shots})
  endif()
endif()
if(LANG STREQUAL "en")
  execute_process(COMMAND ${CHECK} --missing ${KEYS} ${out} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "texts shown with no entry in every language's table (${rc}):\n${o}${e}")
  endif()
else()
  execute_process(COMMAND ${CHECK} --fit ${WORK}/en ${out} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "labels in ${LANG} at ${SIZE} that do not fit (${rc}); the reports are in ${out}:\n${o}${e}")
  endif()
endif()
message(STATUS "${o}")
