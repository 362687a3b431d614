#!/usr/bin/env bash
# Builds the browser version of the game into build/web/site/ and serves it.
#   tools/web.sh               build, then serve on http://127.0.0.1:8000/
#   tools/web.sh --port N      serve on port N (0: any free port); a port in use
#                              stops the run at once, before building
#   tools/web.sh --jobs N      build with N jobs (or JOBS=N; default: the machine's
#                              cores, nproc)
#   tools/web.sh --build-only  only build (the site and the Node build for tests)
#   tools/web.sh --with-browser  also install Debian's chromium and puppeteer-core
#                              (in build/web/node, for the page's tests)
#
# It installs what is missing (emscripten, brotli, fonttools, the npm module acorn
# that emcc needs), fetches Debian's source packages of SDL2, SDL2_image, SDL2_ttf
# and freetype without touching the system's apt configuration, and builds them
# once with emscripten into a prefix in ~/.cache/tumbo-web (TUMBO_WEB_CACHE),
# linked as build/web/prefix; later runs from any checkout reuse it while the
# sources and the flags are the same (the prefix's stamp).
#
# Outputs:
#   build/web/site/       index.html, index.js, index.wasm, index.data (+ .br, .gz where smaller)
#   build/web/game/app/tumbo-node.js   the same code for Node, for scenario scripts
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

port=8000
serve=1
browser=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --with-browser) browser=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --port=*) port="${1#--port=}" ;;
    --jobs) JOBS="${2:?--jobs needs a number}"; shift ;;
    --jobs=*) JOBS="${1#--jobs=}" ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "tools/web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "tools/web.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac
JOBS=${JOBS:-$(nproc)}
case "$JOBS" in ''|0|*[!0-9]*) echo "tools/web.sh: --jobs needs a number above 0, not '$JOBS'" >&2; exit 2 ;; esac
# A port in use is said now, not after a build of several minutes.
if [ "$serve" -eq 1 ]; then python3 tools/web/serve.py --port "$port" --check || exit 2; fi

WEB="$ROOT/build/web"
# The library sources and builds live in a cache shared by every checkout on
# the machine (a CI clone reuses a developer's build), one prefix per stamp.
CACHE="${TUMBO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tumbo-web}"
SRC="$CACHE/src"
mkdir -p "$WEB"
log() { echo "web: $*"; }
elapsed() { echo "$(( $(date +%s) - $1 )) s"; }
t_all=$(date +%s)

# ---- tools: Debian packages, then acorn for emcc's JS optimiser
if [ "$browser" -eq 1 ]; then tools/deps.sh --web --browser; else tools/deps.sh --web; fi
# In a folder of its own with its own package.json, or npm installs into a parent.
NODE_DIR="$WEB/node"
if [ ! -f "$NODE_DIR/node_modules/acorn/package.json" ]; then
  log "installing acorn (npm)"
  mkdir -p "$NODE_DIR"
  [ -f "$NODE_DIR/package.json" ] || echo '{"name": "tumbo-web-tools", "private": true}' >"$NODE_DIR/package.json"
  (cd "$NODE_DIR" && npm install --no-audit --no-fund --loglevel=error acorn@8) \
    || { echo "tools/web.sh: npm could not install acorn (npm's error above)" >&2; exit 1; }
fi
# The page's tests drive Debian's chromium with puppeteer-core.
if [ "$browser" -eq 1 ] && [ ! -f "$NODE_DIR/node_modules/puppeteer-core/package.json" ]; then
  log "installing puppeteer-core (npm)"
  (cd "$NODE_DIR" && npm install --no-audit --no-fund --loglevel=error puppeteer-core@24) \
    || { echo "tools/web.sh: npm could not install puppeteer-core (npm's error above)" >&2; exit 1; }
fi
export NODE_PATH="$NODE_DIR/node_modules${NODE_PATH:+:$NODE_PATH}"

# ---- library sources: Debian's source packages, fetched with a private apt state
fetch_sources() {
  local apt="$CACHE/apt"
  mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/archives/partial" "$SRC"
  # The same mirror and keyring as the machine's own Debian entry.
  local uri="" keyring=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    keyring=$(awk '/^Signed-By:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $0 ~ /bookworm/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
  fi
  uri=${uri:-http://deb.debian.org/debian}
  keyring=${keyring:-/usr/share/keyrings/debian-archive-keyring.gpg}
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$keyring" >"$apt/parts/tumbo-src.sources"
  local opts=(-o "Dir::State::Lists=$apt/lists" -o Dir::Etc::SourceList=/dev/null -o APT::Sandbox::User=root
              -o "Dir::Etc::SourceParts=$apt/parts" -o "Dir::Cache::Archives=$apt/archives"
              -o Debug::NoLocking=1)
  log "fetching Debian source packages (libsdl2, libsdl2-image, libsdl2-ttf, freetype)"
  apt-get "${opts[@]}" -qq update
  (cd "$SRC" && apt-get "${opts[@]}" -qq source --download-only libsdl2 libsdl2-image libsdl2-ttf freetype)
}
dsc_of() { ls "$SRC"/"$1"_*.dsc 2>/dev/null | sort -V | tail -1; }
have_sources() { for p in libsdl2 libsdl2-image libsdl2-ttf freetype; do [ -n "$(dsc_of "$p")" ] || return 1; done; }
mkdir -p "$CACHE"
have_sources || fetch_sources
have_sources || { echo "tools/web.sh: could not fetch the library sources into $SRC" >&2; exit 1; }

# Unpacked once per source version.
unpacked() {
  local dsc; dsc=$(dsc_of "$1")
  local dir="$SRC/$(basename "$dsc" .dsc)"
  [ -d "$dir" ] || dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  echo "$dir"
}

# ---- the libraries, built once into the prefix
CMAKE_LIB=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Wno-dev)
FLAGS_SDL2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
# The page draws through WebGL and reads neither gamepads nor sensors: SDL's
# joystick, haptic, HID and sensor subsystems stay out, and so do the blitters
# it keeps for surfaces the page never has (paletted, 16-bit, run-length and
# YUV) and the generated ones for every blend and format pair (the generic
# blitter, the same arithmetic, serves the software renderer that draws a page
# without WebGL). A fifth of SDL's code.
FLAGS_SDL2+=(-DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF
            "-DCMAKE_C_FLAGS=-DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_YUV=0")
FLAGS_FREETYPE=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
                -DFT_DISABLE_BROTLI=ON)
# The page's FreeType reads two TrueType fonts cut down without hinting
# instructions (below): the TrueType driver, the auto-hinter that hints them
# today and the grey renderer are all it registers, and the options for fonts
# of other kinds are off. The other drivers and the bytecode interpreter were
# a seventh of the page's code.
FREETYPE_MODULES=("FT_Module_Class autofit_module_class" "FT_Driver_ClassRec tt_driver_class"
                  "FT_Module_Class sfnt_module_class" "FT_Renderer_Class ft_smooth_renderer_class")
FREETYPE_OPTIONS_OFF=(TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF
                      TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS FT_CONFIG_OPTION_SVG
                      FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_MAC_FONTS
                      FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL
                      FT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_POSTSCRIPT_NAMES
                      FT_CONFIG_OPTION_ADOBE_GLYPH_LIST)
FLAGS_IMAGE=(-DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON
             -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON
             -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF
             -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF
             -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
FLAGS_TTF=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF)

stamp_text() {
  # The whole output read, then its first line: `| head -1` closed the pipe on
  # emcc, which then printed a Python traceback (BrokenPipeError).
  local version
  version=$(emcc --version)
  echo "emcc ${version%%$'\n'*}"
  for p in libsdl2 libsdl2-image libsdl2-ttf freetype; do basename "$(dsc_of "$p")"; done
  echo "lib ${CMAKE_LIB[*]}"
  echo "sdl2 ${FLAGS_SDL2[*]}"
  echo "freetype ${FLAGS_FREETYPE[*]}"
  echo "freetype modules ${FREETYPE_MODULES[*]}"
  echo "freetype options off ${FREETYPE_OPTIONS_OFF[*]}"
  echo "image ${FLAGS_IMAGE[*]}"
  echo "ttf ${FLAGS_TTF[*]}"
  echo "nanosvg headers"
  echo "json $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
}

build_lib() {  # name source-dir flags...
  local name=$1 dir=$2; shift 2
  local t; t=$(date +%s)
  local bdir="$PREFIX.build/$name" blog="$WEB/libbuild-$name.log"
  rm -rf "$bdir"
  emcmake cmake -S "$dir" -B "$bdir" "${CMAKE_LIB[@]}" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
      -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@" >"$blog" 2>&1 \
    && cmake --build "$bdir" -j "$JOBS" >>"$blog" 2>&1 \
    && cmake --install "$bdir" >>"$blog" 2>&1 \
    || { echo "tools/web.sh: building $name failed; see $blog" >&2; tail -20 "$blog" >&2; exit 1; }
  log "$name built in $(elapsed "$t")"
}

# FreeType's sources with the module list and options above, in a copy (DIR):
# the unpacked sources are shared by every prefix.
configure_freetype() {
  local dir=$1 opt options="$1/include/freetype/config/ftoption.h"
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  cp -a "$(unpacked freetype)" "$dir"
  printf 'FT_USE_MODULE( %s )\n' "${FREETYPE_MODULES[@]/ /, }" >"$dir/include/freetype/config/ftmodule.h"
  for opt in "${FREETYPE_OPTIONS_OFF[@]}"; do
    grep -Eq "^#define +$opt( |\$)" "$options" \
      || { echo "tools/web.sh: FreeType's ftoption.h has no option $opt to turn off" >&2; exit 1; }
    sed -i -E "s|^#define +$opt( .*)?\$|/* #define $opt\\1 */|" "$options"
  done
}

STAMP=$(stamp_text)
PREFIX="$CACHE/prefix-$(echo "$STAMP" | sha256sum | cut -c1-16)"
# One build at a time per prefix; the stamp, written last, marks it complete.
exec 9>"$CACHE/lock"
if ! flock -n 9; then
  log "waiting for another build using the library cache to finish (lock $CACHE/lock)"
  flock 9
fi
if [ "$(cat "$PREFIX/stamp" 2>/dev/null)" != "$STAMP" ]; then
  log "building the libraries into $PREFIX (once; a few minutes)"
  rm -rf "$PREFIX" "$PREFIX.build"
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  # nlohmann-json is headers only: its headers and CMake package, never /usr/include itself.
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
  build_lib SDL2 "$(unpacked libsdl2)" "${FLAGS_SDL2[@]}"
  configure_freetype "$PREFIX.build/freetype-source"
  build_lib freetype "$PREFIX.build/freetype-source" "${FLAGS_FREETYPE[@]}"
  build_lib SDL2_image "$(unpacked libsdl2-image)" "${FLAGS_IMAGE[@]}"
  build_lib SDL2_ttf "$(unpacked libsdl2-ttf)" "${FLAGS_TTF[@]}"
  # SDL_image's own SVG rasteriser, for the page's pictures drawn a slice a pass.
  mkdir -p "$PREFIX/include/nanosvg"
  cp "$(unpacked libsdl2-image)"/{nanosvg.h,nanosvgrast.h} "$PREFIX/include/nanosvg/"
  rm -rf "$PREFIX.build"
  echo "$STAMP" >"$PREFIX/stamp"
else
  log "libraries up to date in $PREFIX"
fi
flock -u 9
[ -L "$WEB/prefix" ] || rm -rf "$WEB/prefix"
ln -sfn "$PREFIX" "$WEB/prefix"

# ---- fonts: DejaVu cut down to the characters the game shows
FONTS="$WEB/fonts"
mkdir -p "$FONTS"
chars="$WEB/fonts/chars.txt"
python3 tools/web/font-chars.py data platform round scoring powerups shop menus tutorial app >"$chars.new"
for face in DejaVuSans DejaVuSans-Bold; do
  src="/usr/share/fonts/truetype/dejavu/$face.ttf"
  out="$FONTS/$face.ttf"
  if [ ! -f "$out" ] || ! cmp -s "$chars.new" "$chars" || [ "$src" -nt "$out" ]; then
    pyftsubset "$src" --text-file="$chars.new" --output-file="$out" --layout-features='kern' \
      --no-hinting --desubroutinize --name-IDs='*' --drop-tables+=FFTM
  fi
done
mv "$chars.new" "$chars"

# ---- the data, packed compactly for the page
python3 tools/web/pack-data.py data "$WEB/data"

# ---- the game: page and Node builds from the same sources
t=$(date +%s)
# A build configured against another prefix keeps that prefix's paths in its
# cache (and would go on linking the old libraries): it is configured afresh.
fresh=()
grep -qxF "SDL2_DIR:PATH=$PREFIX/lib/cmake/SDL2" "$WEB/game/CMakeCache.txt" 2>/dev/null || fresh=(--fresh)
emcmake cmake "${fresh[@]}" -S . -B "$WEB/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$PREFIX" -DTUMBO_WEB_DATA="$WEB/data" \
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DTUMBO_WEB_FONTS="$FONTS" -DTUMBO_WEB_NODE_PATH="$NODE_PATH" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DTUMBO_WERROR="${TUMBO_WERROR:-OFF}" \
  -Wno-dev >"$WEB/game-configure.log" 2>&1 \
  || { cat "$WEB/game-configure.log" >&2; exit 1; }
cmake --build "$WEB/game" -j "$JOBS"
log "game built in $(elapsed "$t")"

# ---- the site: the page's files, each with brotli and gzip copies where smaller
SITE="$WEB/site"
rm -rf "$SITE"
mkdir -p "$SITE"
# The page, its script, wasm and data, and what the build adds beside them
# (icons, manifest, service worker).
cp -r "$WEB/game/app/site/." "$SITE/"
tools/web/compress.sh "$SITE"
python3 tools/web/sizes.py "$SITE"
log "all done in $(elapsed "$t_all")"

[ "$serve" -eq 1 ] || exit 0
log "serving http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 tools/web/serve.py --port "$port" --dir "$SITE"
