cmake_minimum_required(VERSION 3.25)
# Completes the page's folder after the link (cmake -P, from the web targets):
#   -DSITE=folder with index.html, index.js, index.wasm, index.data
#   -DWEB=web/ (the templates in web/pwa/)  -DICON=assets/icon/tumbo.svg  -DRSVG=rsvg-convert
# It adds the icons (the SVG and PNGs at 192 and 512 pixels), the web app
# manifest, the sound's audio worklet and the service worker, whose version is
# a hash of every other file.
foreach(size 192 512)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${SITE}/icon-${size}.png ${ICON} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not render ${ICON} at ${size} pixels with ${RSVG}")
  endif()
endforeach()
configure_file(${ICON} ${SITE}/icon.svg COPYONLY)
configure_file(${WEB}/pwa/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
configure_file(${WEB}/audio-worklet.js ${SITE}/audio-worklet.js COPYONLY)

# The page's loading bar counts the downloads in the files' own sizes.
file(SIZE ${SITE}/index.data data_bytes)
file(SIZE ${SITE}/index.wasm wasm_bytes)
file(READ ${SITE}/index.html page)
string(REPLACE "@TUMBO_DATA_BYTES@" "${data_bytes}" page "${page}")
string(REPLACE "@TUMBO_WASM_BYTES@" "${wasm_bytes}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")

# What plays offline is kept; the PNG icons are not: a phone takes them when
# the page is added to its home screen, and a first visit does not fetch them.
set(kept index.html index.js index.wasm index.data audio-worklet.js manifest.webmanifest icon.svg)
set(files ${kept} icon-192.png icon-512.png)
set(hashes "")
set(list "")
foreach(f ${files})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the page's folder ${SITE} has no ${f}")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
  if(f IN_LIST kept)
    if(list)
      string(APPEND list ", ")
    endif()
    string(APPEND list "'${f}'")
  endif()
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 TUMBO_SITE_VERSION)
set(TUMBO_SITE_FILES "${list}")
configure_file(${WEB}/pwa/sw.js.in ${SITE}/sw.js @ONLY)
message(STATUS "page version ${TUMBO_SITE_VERSION}")
