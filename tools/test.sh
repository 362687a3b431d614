#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, in two lanes
# at once: what one lane waits on (a link, a browser's frames, the last tests of
# a run) is the other's working time.
#   tools/test.sh           both lanes; the release lane's output as it comes,
#                           the asan lane's with "[asan] " before each line
#   tools/test.sh release   the release build and suite, then the browser build and its tests
#   tools/test.sh asan      the asan build and suite, then lint and fuzz
# TUMBO_JOBS (default: the processors this run may use) is the machine's share:
# each lane runs its steps with TUMBO_JOBS/2 + 1 jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
self="$PWD/tools/test.sh"
export TUMBO_JOBS="${TUMBO_JOBS:-$(nproc)}"

case "${1:-}" in
'')
  tools/deps.sh --fuzz --server
  # Warnings are errors in the test builds (a plain build for playing keeps them warnings).
  cmake --preset release -DTUMBO_WERROR=ON >/dev/null
  cmake --preset asan -DTUMBO_WERROR=ON >/dev/null
  TUMBO_JOBS=$((TUMBO_JOBS / 2 + 1))
  (TUMBO_LANE=1 "$self" asan 2>&1 | sed -u 's/^/[asan] /') &
  asan=$!
  status=0
  TUMBO_LANE=1 "$self" release || status=$?
  wait "$asan" || status=$?
  if [ "$status" -eq 0 ]; then echo "tools/test.sh: every step passed"; else echo "tools/test.sh: a step failed (above)" >&2; fi
  exit "$status"
  ;;
release)
  jobs=$TUMBO_JOBS
  [ -n "${TUMBO_LANE:-}" ] || { tools/deps.sh --fuzz --server; cmake --preset release -DTUMBO_WERROR=ON >/dev/null; }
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
  ;;
asan)
  jobs=$TUMBO_JOBS
  [ -n "${TUMBO_LANE:-}" ] || { tools/deps.sh --fuzz --server; cmake --preset release -DTUMBO_WERROR=ON >/dev/null; }
  # The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
  # with the soak: autoplay for 30 minutes of game time per seed.
  cmake --preset asan -DTUMBO_WERROR=ON >/dev/null
  cmake --build --preset asan -j "$jobs"
  tools/ctest-all-run.sh --preset asan -j "$jobs"
  # clang-tidy with the project's checks (on the release build's compile
  # commands) and the clang-format check: no findings.
  tools/lint.sh
  # The fuzz targets, a bounded number of runs each from the seed corpus (about a minute).
  tools/fuzz.sh
  ;;
*)
  echo "tools/test.sh: unknown lane '$1' (release or asan; none for both)" >&2
  exit 2
  ;;
esac
