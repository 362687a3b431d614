#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --fuzz
# Warnings are errors in the test builds (a plain build for playing keeps them warnings).
cmake --preset release -DTUMBO_WERROR=ON >/dev/null
cmake --build --preset release
ctest --preset release
# The browser build, the same code as wasm: every scenario script against its
# Node target, one seed's autoplay the same game natively and in wasm, the
# first visit's download within 1 MB (brotli), and the page in headless Chromium.
TUMBO_WERROR=ON tools/web.sh --build-only --with-browser
ctest --test-dir build/web/game -j "$(nproc)" --output-on-failure
tools/web/compare-autoplay.sh build/release/app/tumbo build/web/game/app/tumbo-node.js
python3 tools/web/sizes.py build/web/site --max-brotli 1000000 >/dev/null
node --test tests/webprefs/ tests/web/
export NODE_PATH="$PWD/build/web/node/node_modules"
node tests/webprefs/damaged_prefs_page.js build/web/site
tests/web/run.sh build/web/site
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# with the soak: autoplay for 30 minutes of game time per seed.
cmake --preset asan -DTUMBO_WERROR=ON >/dev/null
cmake --build --preset asan
ctest --preset asan
# clang-tidy with the project's checks and the clang-format check: no findings.
tools/lint.sh
# The fuzz targets, a bounded number of runs each from the seed corpus (about a minute).
tools/fuzz.sh
