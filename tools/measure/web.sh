#!/usr/bin/env bash
# Logic cost per frame of one game natively, as wasm under Node and as wasm in
# headless Chromium, measured in the same run: alternating passes of the same
# seed's headless autoplay, each pass's median and p99, then the medians.
#   tools/measure/web.sh NATIVE_TUMBO [WEB_BUILD_DIR] [PASSES] [SECONDS]
#   (WEB_BUILD_DIR defaults to build/web; tools/web.sh --build-only --with-browser first)
set -euo pipefail
native=${1:?native tumbo binary}
web=${2:-build/web}
passes=${3:-5}
seconds=${4:-300}
seed=4
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH="$web/node/node_modules"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
python3 "$here/../web/serve.py" --port 0 --dir "$web/site" >"$out/serve.log" 2>&1 &
server=$!
trap 'kill $server; rm -rf "$out"' EXIT
for _ in $(seq 50); do grep -q http "$out/serve.log" && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$out/serve.log")
args=(--headless --autoplay --seconds "$seconds" --seed "$seed" --report)
for i in $(seq "$passes"); do
  "$native" "${args[@]}" >>"$out/native"
  node "$web/game/app/tumbo-node.js" "${args[@]}" >>"$out/node"
  node "$here/web-page-autoplay.js" "$url" "$seconds" "$seed" >>"$out/chromium"
done
python3 - "$out" <<'PY'
import json, statistics, sys, os
d = sys.argv[1]
print(f"{'build':<10} {'median ms':>10} {'p99 ms':>8}   passes (median/p99)")
for name in ("native", "node", "chromium"):
    runs = [json.loads(l)["logicMsPerFrame"] for l in open(os.path.join(d, name)) if l.startswith("{")]
    med = statistics.median(r["median"] for r in runs)
    p99 = statistics.median(r["p99"] for r in runs)
    print(f"{name:<10} {med:>10.4f} {p99:>8.4f}   " + " ".join(f"{r['median']:.4f}/{r['p99']:.4f}" for r in runs))
PY
