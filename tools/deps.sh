#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, play and test,
# when they are missing. Without root it says what to install and stops.
#   tools/deps.sh --fuzz     also clang and its fuzzer runtime (tools/fuzz.sh), clang-tidy and
#                            clang-format (tools/lint.sh): what the full test run needs
#   tools/deps.sh --web      also emscripten and what the browser build uses (tools/web.sh)
#   tools/deps.sh --browser  also Debian's chromium, for the page's tests
#   tools/deps.sh --server   also what the score server builds on (cpp-httplib, SQLite, libpqxx)
#                            and PostgreSQL, which its tests start
#   tools/deps.sh --window   also Xvfb, xdotool and ImageMagick (tools/keyboard-window-check.sh)
set -euo pipefail

PACKAGES=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev nlohmann-json3-dev
          libgtest-dev libbenchmark-dev fonts-dejavu-core
          librsvg2-bin desktop-file-utils appstream)
for a in "$@"; do
  case "$a" in
    --fuzz) PACKAGES+=(clang libclang-rt-14-dev clang-tidy clang-format) ;;
    --web) PACKAGES+=(emscripten brotli fonttools dpkg-dev nodejs npm) ;;
    --browser) PACKAGES+=(chromium) ;;
    --server) PACKAGES+=(libcpp-httplib-dev libsqlite3-dev libpqxx-dev postgresql) ;;
    --window) PACKAGES+=(xvfb xdotool imagemagick) ;;
    *) echo "tools/deps.sh: unknown argument '$a'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm may come from elsewhere than Debian; any on the path will do.
command -v node >/dev/null && missing=("${missing[@]/nodejs}")
command -v npm >/dev/null && missing=("${missing[@]/npm}")
read -r -a missing <<<"${missing[*]}"
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "tumbo needs these Debian packages: ${missing[*]}" >&2
  echo "install them with:  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
