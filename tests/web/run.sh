#!/usr/bin/env bash
# The browser build's smoke test: serves build/web/site/ on a port of its own
# and plays it in Debian's headless Chromium through npm's puppeteer-core, then
# plays its sound through a stall of the main thread (tests/web/sound_stall.js),
# compares the page's frames with the native game's (tests/web/frames.js),
# counts its texture uploads in steady frames (tests/web/uploads.js) and looks
# for cache files in its memory (tests/web/cache-files.js); a phone with a
# notch and a home bar gets a game that fills the canvas (tests/web/notch.js);
# reduced motion starts from the system's choice (tests/web/reduced-motion.js);
# copies of the site with a damaged scene and a damaged picture say so on the
# page, and keep saying it (tests/web/start-failures.js); the daily run is
# shared with a local tumbo-scores (tests/web/daily_share.js).
#   tests/web/run.sh [SITE_DIR]
# Installs chromium (Debian) and puppeteer-core (npm, into build/web/smoke/)
# when missing. Needs the site built first (tools/web.sh --build-only) and the
# native game (cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SITE=${1:-$ROOT/build/web/site}
[ -f "$SITE/index.html" ] || { echo "tests/web/run.sh: no site in $SITE (run tools/web.sh --build-only)" >&2; exit 1; }

tools/deps.sh --browser
# puppeteer-core in a folder of its own with its own package.json (else npm
# installs into a parent folder), kept while tests/web/package.json is the same.
NODE_DIR=$ROOT/build/web/smoke
if ! cmp -s tests/web/package.json "$NODE_DIR/package.json" || [ ! -d "$NODE_DIR/node_modules/puppeteer-core" ]; then
  mkdir -p "$NODE_DIR"
  cp tests/web/package.json "$NODE_DIR/package.json"
  (cd "$NODE_DIR" && npm install --no-audit --no-fund --loglevel=error)
fi

# The site served as tools/web.sh serves it (with its compressed copies), on
# TUMBO_SMOKE_PORT or any free port: two runs on one machine never meet.
# The log exists before the server starts, so the wait below never reads a
# file that is not there yet (which would stop this script under set -e).
: >"$NODE_DIR/server.log"
python3 tools/web/serve.py --port "${TUMBO_SMOKE_PORT:-0}" --dir "$SITE" >>"$NODE_DIR/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
PORT=
for _ in $(seq 100); do
  PORT=$(sed -n 's|.* on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$NODE_DIR/server.log")
  [ -n "$PORT" ] && break
  kill -0 $server 2>/dev/null || break
  sleep 0.1
done
[ -n "$PORT" ] || { cat "$NODE_DIR/server.log" >&2; echo "tests/web/run.sh: the site's server did not start" >&2; exit 1; }
NODE_PATH=$NODE_DIR/node_modules node tests/web/smoke.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
# The sound through a 300 ms stall of the main thread.
NODE_PATH=$NODE_DIR/node_modules node tests/web/sound_stall.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
# The page's frames against the native game's screenshots (TUMBO_NATIVE, by
# default the release build's game); differences go to build/web/compare/.
NODE_PATH=$NODE_DIR/node_modules node tests/web/frames.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)" \
  --native "${TUMBO_NATIVE:-$ROOT/build/release/app/tumbo}" --out "$ROOT/build/web/compare"
NODE_PATH=$NODE_DIR/node_modules node tests/web/uploads.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
NODE_PATH=$NODE_DIR/node_modules node tests/web/cache-files.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
NODE_PATH=$NODE_DIR/node_modules node tests/web/page-start.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
NODE_PATH=$NODE_DIR/node_modules node tests/web/notch.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
# The daily run shared from the page with a local score server on SQLite
# (the release build's tumbo-scores).
NODE_PATH=$NODE_DIR/node_modules node tests/web/daily_share.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)" \
  --scores "${TUMBO_SCORES:-$ROOT/build/release/server/tumbo-scores}"
NODE_PATH=$NODE_DIR/node_modules node tests/web/reduced-motion.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
NODE_PATH=$NODE_DIR/node_modules node tests/web/page-texts.js "http://127.0.0.1:$PORT/" --chromium "$(command -v chromium)"
# Copies of the site with one file damaged, each served on a port of its own.
NODE_PATH=$NODE_DIR/node_modules node tests/web/start-failures.js "$SITE" --chromium "$(command -v chromium)"
