# The web targets, from app/CMakeLists.txt when building with emscripten:
#   tumbo       the page: app/site/index.html, index.js, index.wasm, index.data;
#               it plays (and the autoplay), without the developer's tools
#   tumbo-node  the same code for Node, headless, with the tools: scenario
#               scripts, autoplay reports (node app/tumbo-node.js --headless --script FILE)
set(TUMBO_WEB_DIR ${PROJECT_SOURCE_DIR}/web)
set(TUMBO_WEB_TOOLS ${PROJECT_SOURCE_DIR}/tools/web)

# Library functions SDL's audio and main loop call from JavaScript; in a file,
# as CMake would mangle the '$' on the command line.
set(TUMBO_WEB_FUNCS ${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${TUMBO_WEB_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set(TUMBO_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TUMBO_WEB_FUNCS}")

# ---- the page
# The data the page carries: tools/web.sh packs a compact copy of data/.
add_executable(tumbo ${TUMBO_WEB_DIR}/PageMain.cpp)
target_link_libraries(tumbo PRIVATE tumbo_app)
set(TUMBO_WEB_DATA "" CACHE PATH "Copy of data/ for the page (tools/web/pack-data.py)")
if(NOT TUMBO_WEB_DATA)
  set(TUMBO_WEB_DATA ${PROJECT_SOURCE_DIR}/data)
endif()
set_target_properties(tumbo PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/site)
if(EXISTS ${TUMBO_WEB_DIR}/index.html)
  set(TUMBO_WEB_SHELL ${TUMBO_WEB_DIR}/index.html)
else()
  set(TUMBO_WEB_SHELL ${TUMBO_WEB_TOOLS}/shell.html)
endif()
if(NOT TUMBO_WEB_FONTS)
  set(TUMBO_WEB_FONTS /usr/share/fonts/truetype/dejavu)
endif()
# Paths inside the page's file system: the game finds data/ and assets/ beside
# its program ("/"), and the fonts where Debian puts them.
set(TUMBO_FONT_DIR /usr/share/fonts/truetype/dejavu)
# The page's hooks into the game (web/hooks): both targets carry them, as the
# window loop attaches them in every browser build.
target_sources(tumbo PRIVATE ${TUMBO_WEB_DIR}/hooks/PageHooks.cpp)
target_link_options(tumbo PRIVATE ${TUMBO_WEB_COMMON_LINK}
  -sMINIFY_HTML=0 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,FS
  --shell-file ${TUMBO_WEB_SHELL}
  "SHELL:--pre-js ${TUMBO_WEB_DIR}/progress-owner.js" "SHELL:--pre-js ${TUMBO_WEB_DIR}/prefs-sync.js"
  "SHELL:--pre-js ${TUMBO_WEB_DIR}/page-feel.js" "SHELL:--pre-js ${TUMBO_WEB_DIR}/audio-output.js"
  "SHELL:--pre-js ${TUMBO_WEB_DIR}/score-fetch.js"
  "SHELL:--preload-file ${TUMBO_WEB_DATA}@/data"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/pictures@/assets/pictures"
  "SHELL:--preload-file ${TUMBO_WEB_FONTS}/DejaVuSans.ttf@${TUMBO_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${TUMBO_WEB_FONTS}/DejaVuSans-Bold.ttf@${TUMBO_FONT_DIR}/DejaVuSans-Bold.ttf")
# Relink when what the page carries changes.
file(GLOB_RECURSE TUMBO_WEB_PAYLOAD CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/* ${PROJECT_SOURCE_DIR}/assets/pictures/*)
set_property(TARGET tumbo APPEND PROPERTY LINK_DEPENDS ${TUMBO_WEB_PAYLOAD} ${TUMBO_WEB_SHELL}
             ${TUMBO_WEB_DIR}/progress-owner.js ${TUMBO_WEB_DIR}/prefs-sync.js ${TUMBO_WEB_DIR}/page-feel.js
             ${TUMBO_WEB_DIR}/audio-output.js ${TUMBO_WEB_DIR}/score-fetch.js ${TUMBO_WEB_FONTS}/DejaVuSans.ttf ${TUMBO_WEB_FONTS}/DejaVuSans-Bold.ttf)

# The page's folder completed after each link: icons, manifest and the
# service worker with this build's version (web/pwa/Site.cmake).
find_program(TUMBO_RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB TUMBO_WEB_LANG_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/lang/*.json)
add_custom_command(TARGET tumbo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${CMAKE_CURRENT_BINARY_DIR}/site -DWEB=${TUMBO_WEB_DIR}
          -DICON=${PROJECT_SOURCE_DIR}/assets/icon/tumbo.svg -DRSVG=${TUMBO_RSVG_CONVERT}
          -DLANG_DIR=${PROJECT_SOURCE_DIR}/data/lang
          -P ${TUMBO_WEB_DIR}/pwa/Site.cmake
  VERBATIM)
set_property(TARGET tumbo APPEND PROPERTY LINK_DEPENDS ${TUMBO_WEB_DIR}/pwa/sw.js.in ${TUMBO_WEB_DIR}/pwa/Site.cmake
             ${TUMBO_WEB_DIR}/pwa/manifest.webmanifest ${TUMBO_WEB_DIR}/audio-worklet.js
             ${PROJECT_SOURCE_DIR}/assets/icon/tumbo.svg ${TUMBO_WEB_LANG_FILES})

# ---- Node: the real file system, synchronous start, exit code kept
add_executable(tumbo-node main.cpp ${TUMBO_WEB_DIR}/hooks/PageHooks.cpp)
target_link_libraries(tumbo-node PRIVATE tumbo_tools)
set_target_properties(tumbo-node PROPERTIES SUFFIX ".js")
target_link_options(tumbo-node PRIVATE ${TUMBO_WEB_COMMON_LINK}
  -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
