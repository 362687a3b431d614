#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --fuzz
# Warnings are errors in the test builds (a plain build for playing keeps them warnings).
cmake --preset release -DTUMBO_WERROR=ON >/dev/null
cmake --build --preset release
ctest --preset release
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# with the soak: autoplay for 30 minutes of game time per seed.
cmake --preset asan -DTUMBO_WERROR=ON >/dev/null
cmake --build --preset asan
ctest --preset asan
# clang-tidy with the project's checks and the clang-format check: no findings.
tools/lint.sh
# The fuzz targets, a bounded number of runs each from the seed corpus (about a minute).
tools/fuzz.sh
