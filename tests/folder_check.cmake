# The folders' check (tools/folders/check-folders.cmake) on small trees: a
# layered tree passes; an include of a folder not used, and uses in a cycle,
# fail naming the file and the loop.
#   -DCHECK=check-folders.cmake -DWORK=scratch folder
function(check_tree name uses includes expect_rc expect_text)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(table "set(FOLDERS \"high;mid;low\")\n")
  foreach(use IN LISTS uses)
    string(REPLACE ":" ";" parts "${use}")
    list(POP_FRONT parts folder)
    set(used "${parts}")
    string(APPEND table "set(USES_${folder} \"${used}\")\n")
  endforeach()
  file(WRITE ${root}/uses.cmake "${table}")
  foreach(folder high mid low)
    file(WRITE ${root}/${folder}/${folder}.h "#pragma once\n")
  endforeach()
  foreach(include IN LISTS includes)
    string(REPLACE ":" ";" parts "${include}")
    list(GET parts 0 file)
    list(GET parts 1 header)
    file(APPEND ${root}/${file} "#include \"${header}\"\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${root} -DTABLE=${root}/uses.cmake -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_rc EQUAL 0 AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: a layered tree failed the check:\n${out}${err}")
  endif()
  if(NOT expect_rc EQUAL 0 AND (rc EQUAL 0 OR NOT err MATCHES "${expect_text}"))
    message(FATAL_ERROR "${name}: gave ${rc}, not a failure saying \"${expect_text}\":\n${out}${err}")
  endif()
endfunction()

check_tree(layered "high:mid:low;mid:low;low" "high/high.h:mid/mid.h;high/high.h:low/low.h;mid/mid.h:low/low.h" 0 "")
# mid uses low, but its file also reaches up to high.
check_tree(upward "high:mid:low;mid:low;low" "mid/mid.h:high/high.h"
           1 "mid/mid.h: #include \"high/high.h\": mid/ does not use high/ \\(it uses: low\\)")
# A use that skips a layer must be named too: high uses mid only.
check_tree(unnamed "high:mid;mid:low;low" "high/high.h:low/low.h"
           1 "high/high.h: #include \"low/low.h\": high/ does not use low/")
check_tree(cycle "high:mid;mid:low;low:high" "" 1 "the folders' uses form a cycle: high -> mid -> low -> high")
check_tree(unknown "high:mid;mid:lowest;low" "" 1 "mid/ uses lowest/, which is no folder of the game")
