# The game's folders, one library each, and the check that keeps them layered:
# a folder names the folders it uses, and the build fails when one includes a
# header of a folder it does not name, or when the named uses form a cycle
# (static libraries would link a cycle without a word).

# tumbo_game_folder(<folder> USES <folder>...): the library tumbo_<folder> from
# the folder's sources, linked to the libraries of the folders it uses.
function(tumbo_game_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(tumbo_${folder} STATIC ${sources})
    set(scope PUBLIC)
    set_property(GLOBAL APPEND PROPERTY TUMBO_GAME_LIBRARIES tumbo_${folder})
  else()
    add_library(tumbo_${folder} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(tumbo_${folder} ${scope} ${PROJECT_SOURCE_DIR})
  list(TRANSFORM arg_USES PREPEND tumbo_ OUTPUT_VARIABLE libraries)
  target_link_libraries(tumbo_${folder} ${scope} ${libraries})
  tumbo_folder_uses(${folder} ${arg_USES})
endfunction()

# tumbo_folder_uses(<folder> <folder>...): what a folder built elsewhere uses.
function(tumbo_folder_uses folder)
  set_property(GLOBAL APPEND PROPERTY TUMBO_FOLDERS ${folder})
  set_property(GLOBAL PROPERTY TUMBO_FOLDER_USES_${folder} "${ARGN}")
endfunction()

# Checks the folders now, and again in every build whose sources changed.
function(tumbo_check_folders)
  get_property(folders GLOBAL PROPERTY TUMBO_FOLDERS)
  set(table "set(FOLDERS \"${folders}\")\n")
  set(sources "")
  foreach(folder IN LISTS folders)
    get_property(uses GLOBAL PROPERTY TUMBO_FOLDER_USES_${folder})
    string(APPEND table "set(USES_${folder} \"${uses}\")\n")
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(table_file ${CMAKE_BINARY_DIR}/folder-uses.cmake)
  file(CONFIGURE OUTPUT ${table_file} CONTENT "${table}")
  set(check ${CMAKE_COMMAND} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR} -DTABLE=${table_file}
      -P ${PROJECT_SOURCE_DIR}/tools/folders/check-folders.cmake)
  execute_process(COMMAND ${check} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The folders' uses are broken (above).")
  endif()
  set(stamp ${CMAKE_BINARY_DIR}/folder-check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${table_file} ${PROJECT_SOURCE_DIR}/tools/folders/check-folders.cmake
    COMMENT "Checking each folder's includes against the folders it uses"
    VERBATIM)
  add_custom_target(tumbo_folder_check ALL DEPENDS ${stamp})
  get_property(libraries GLOBAL PROPERTY TUMBO_GAME_LIBRARIES)
  foreach(library IN LISTS libraries ITEMS tumbo_platform tumbo_app)
    add_dependencies(${library} tumbo_folder_check)
  endforeach()
endfunction()
