#!/usr/bin/env bash
# One seed, one game: the autoplay report of the native build and of the Node
# build (the browser's wasm code) must be the same, timings aside; and a
# daily run's recording the same file, its data hash included.
#   tools/web/compare-autoplay.sh NATIVE_TUMBO NODE_TUMBO_JS [SEED] [SECONDS]
set -euo pipefail
native=${1:?native tumbo binary}
nodejs=${2:?tumbo-node.js}
seed=${3:-4}
seconds=${4:-300}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
args=(--headless --autoplay --seconds "$seconds" --seed "$seed" --report)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$native" "${args[@]}" >"$dir/native.json"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy node "$nodejs" "${args[@]}" >"$dir/node.json"
# Timings (fields measured in milliseconds) differ from run to run; the rest is the game.
strip() {
  python3 -c '
import json, sys
report = json.loads(open(sys.argv[1]).read())
def game(v):
    if isinstance(v, dict):
        return {k: game(x) for k, x in v.items() if "Ms" not in k}
    return v
print(json.dumps(game(report), indent=1, sort_keys=True))' "$1"
}
strip "$dir/native.json" >"$dir/native.game"
strip "$dir/node.json" >"$dir/node.game"
if ! diff -u "$dir/native.game" "$dir/node.game"; then
  echo "compare-autoplay: seed $seed plays differently natively (-) and in wasm under Node (+)" >&2
  exit 1
fi
echo "compare-autoplay: seed $seed, $seconds s: the same game natively and in wasm"
daily=(--headless --autoplay --daily 2027-01-04 --seconds 60 --record)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$native" "${daily[@]}" "$dir/native.tumbo" >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy node "$nodejs" "${daily[@]}" "$dir/node.tumbo" >/dev/null
if ! diff -u "$dir/native.tumbo" "$dir/node.tumbo"; then
  echo "compare-autoplay: the daily run of 2027-01-04 records differently natively (-) and in wasm under Node (+)" >&2
  exit 1
fi
echo "compare-autoplay: the daily run of 2027-01-04: the same recording natively and in wasm ($(grep -c . "$dir/native.tumbo") lines)"
python3 -c '
import json, sys
n, w = (json.loads(open(f).read()).get("logicMsPerFrame", {}) for f in sys.argv[1:])
print("logic ms per frame: native median %s p99 %s; wasm (Node) median %s p99 %s" % (
    n.get("median"), n.get("p99"), w.get("median"), w.get("p99")))' "$dir/native.json" "$dir/node.json"
