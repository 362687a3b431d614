#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs each one from
# its seed corpus in tests/fuzz/corpus/.
#   tools/fuzz.sh              a bounded number of runs per target (the CI step, about a minute)
#   tools/fuzz.sh --seconds S  fuzz each target for S seconds instead
# New inputs go to a scratch folder, never into the repo. A crash, a sanitizer
# report or a hang fails the run; its input is kept in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=""
if [ "${1:-}" = "--seconds" ]; then
  seconds="${2:?--seconds needs a number}"
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTUMBO_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "${TUMBO_JOBS:-$(nproc)}" --target fuzz_prefs fuzz_data_loader fuzz_script

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build/fuzz/crashes

# target, corpus folder, dictionary, runs in the bounded mode
# (a script that parses plays the game for up to 600 frames, so its runs are few)
specs=("fuzz_prefs prefs prefs.dict 80000" "fuzz_data_loader data_loader data_loader.dict 50000"
       "fuzz_script script script.dict 3000")
fuzz() {
  local target=$1 corpus=$2 dict=$3 runs=$4 limit
  if [ -n "$seconds" ]; then
    limit=(-max_total_time="$seconds")
  else
    # The run count bounds the step; the time cap keeps a slow machine within CI time.
    limit=(-runs="$runs" -max_total_time=30)
  fi
  mkdir -p "$scratch/$corpus"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "build/fuzz/tests/fuzz/$target" "${limit[@]}" \
    -timeout=10 -print_final_stats=1 -dict="tests/fuzz/$dict" \
    -artifact_prefix="build/fuzz/crashes/$target-" "$scratch/$corpus" "tests/fuzz/corpus/$corpus" >"$scratch/$target.log" 2>&1
}
# The targets run at once (each fuzzes on one processor); their results come in order.
pids=()
for spec in "${specs[@]}"; do
  read -r target corpus dict runs <<<"$spec"
  fuzz "$target" "$corpus" "$dict" "$runs" &
  pids+=($!)
done
status=0
for i in "${!specs[@]}"; do
  read -r target _ <<<"${specs[$i]}"
  log="$scratch/$target.log"
  if ! wait "${pids[$i]}"; then
    tail -n 60 "$log" >&2
    echo "fuzz: $target failed; the input is in build/fuzz/crashes/" >&2
    status=1
    continue
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  cov=$(sed -E 's/.*cov: ([0-9]+).*/\1/' <<<"$done_line")
  total=$(grep -E '^stat::number_of_executed_units:' "$log" | awk '{print $2}')
  echo "fuzz: $target: cov: $cov, runs: $total"
done
exit $status
