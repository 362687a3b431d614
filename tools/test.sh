#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --fuzz
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release
# The soak: autoplay for 30 minutes of game time per seed under the sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan --target tumbo
ctest --preset asan -L soak
# The fuzz targets, a bounded number of runs each from the seed corpus (about a minute).
tools/fuzz.sh
