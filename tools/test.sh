#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# One job count for every step: TUMBO_JOBS, else the processors this run may use.
export TUMBO_JOBS="${TUMBO_JOBS:-$(nproc)}"
jobs=$TUMBO_JOBS
tools/deps.sh --fuzz --server
# Warnings are errors in the test builds (a plain build for playing keeps them warnings).
cmake --preset release -DTUMBO_WERROR=ON >/dev/null
cmake --build --preset release -j "$jobs"
tools/ctest-all-run.sh --preset release -j "$jobs"
# The browser build, the same code as wasm: every scenario script against its
# Node target, one seed's autoplay the same game natively and in wasm, the
# first visit's download within 1 MB (brotli), tools/web.sh's own messages, and the
# page in headless Chromium, its title frames matching the native screenshots.
TUMBO_WERROR=ON tools/web.sh --build-only --with-browser --jobs "$jobs"
tests/web/web_sh_test.sh
tools/ctest-all-run.sh --test-dir build/web/game -j "$jobs" --output-on-failure
tools/web/compare-autoplay.sh build/release/app/tumbo build/web/game/app/tumbo-node.js
python3 tools/web/sizes.py build/web/site --max-brotli 1000000 >/dev/null
node --test tests/webprefs/ tests/web/
export NODE_PATH="$PWD/build/web/node/node_modules"
node tests/webprefs/damaged_prefs_page.js build/web/site
node tests/webprefs/storage_loss_page.js build/web/site
node tests/webprefs/two_tabs_page.js build/web/site
node tests/webprefs/leave_mid_round_page.js build/web/site
tests/web/run.sh build/web/site
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# with the soak: autoplay for 30 minutes of game time per seed.
cmake --preset asan -DTUMBO_WERROR=ON >/dev/null
cmake --build --preset asan -j "$jobs"
tools/ctest-all-run.sh --preset asan -j "$jobs"
# clang-tidy with the project's checks and the clang-format check: no findings.
tools/lint.sh
# The fuzz targets, a bounded number of runs each from the seed corpus (about a minute).
tools/fuzz.sh
