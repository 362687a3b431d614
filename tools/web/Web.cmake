# SDL2, SDL2_image and SDL2_ttf for the web builds, from the prefix that
# tools/web.sh builds with emscripten, under the one target name the native
# build gets from pkg-config.

# Exceptions as JavaScript exceptions: the toolchain's prebuilt libraries have
# no wasm-exceptions variant.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# SDL2_image was built with stb_image for PNG, yet its package still asks for
# libpng; an empty target answers it.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# SDL_image's SVG rasteriser, which the page runs a slice at a time
# (platform/SvgRasterJob.cpp).
find_path(TUMBO_NANOSVG_INCLUDE nanosvg/nanosvgrast.h REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static
                      SDL2::SDL2-static)

# The fonts the page carries (cut down to the characters the game shows).
set(TUMBO_WEB_FONTS "" CACHE PATH "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf for the page")

# emcc's optimiser needs the npm module acorn (tools/web.sh installs it): the
# link finds it on this NODE_PATH, so a plain `cmake --build` works too.
set(TUMBO_WEB_NODE_PATH "$ENV{NODE_PATH}" CACHE STRING "NODE_PATH with acorn for emcc's optimiser")
if(TUMBO_WEB_NODE_PATH)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TUMBO_WEB_NODE_PATH})
endif()
