#!/usr/bin/env bash
# Headless speed, paired: the baseline binary and the new one run in turn
# (base, new, base, new, ...) so that load on the machine hits both alike, and
# the medians of the runs are printed side by side.
#
#   tools/measure/speed.sh BASE_BIN NEW_BIN
#
# Figures:
#   - 30 minutes of headless autoplay (--seconds 1800 --seed 1 --report):
#     wall and CPU (user + system) time of the whole run, start-up included,
#     and the report's logic time per frame (median, p99);
#   - tumbo --bench: logic and drawing per frame (median, p99) of a busy round.
#   - the autoplay reports of seeds 1-5 with timings left out: "same" when the
#     two binaries play the same game.
# Environment: RUNS (autoplay pairs, default 5), BENCH_RUNS (bench pairs,
# default 3; 0 skips), SECONDS_OF_PLAY (default 1800), SEEDS (default "1 2 3 4 5").
# Each binary finds its data beside it, as usual.
set -euo pipefail
if [ $# -ne 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 BASE_BIN NEW_BIN (two tumbo executables)" >&2
  exit 2
fi
base=$1 new=$2
runs=${RUNS:-5} bench_runs=${BENCH_RUNS:-3} play=${SECONDS_OF_PLAY:-1800} seeds=${SEEDS:-1 2 3 4 5}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR+1)/2]; else printf "%.4f\n", (v[NR/2]+v[NR/2+1])/2}'; }
# field NAME FILE: a number after "NAME": in the report
field() { sed -n "s/.*\"$1\": *{\"median\": *\([0-9.]*\), *\"p99\": *\([0-9.]*\)}.*/\1 \2/p" "$2"; }

autoplay() {  # autoplay WHICH BIN
  local which=$1 bin=$2
  # Each run starts from a first start's store of its own, not the user's.
  rm -f "$work/prefs.json"
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$bin" --headless --autoplay --seconds "$play" --seed 1 --report --prefs "$work/prefs.json" \
    >"$work/report" 2>"$work/err" || { echo "$bin failed:" >&2; cat "$work/err" >&2; exit 1; }
  read -r wall user sys <"$work/time"
  echo "$wall" >>"$work/$which.wall"
  awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f\n", u + s}' >>"$work/$which.cpu"
  read -r med p99 < <(field logicMsPerFrame "$work/report")
  echo "$med" >>"$work/$which.logicmed"
  echo "$p99" >>"$work/$which.logicp99"
}

bench() {  # bench WHICH BIN: the text report, which every version prints
  local which=$1 bin=$2
  "$bin" --bench >"$work/bench" 2>"$work/err" || { echo "$bin --bench failed:" >&2; cat "$work/err" >&2; exit 1; }
  sed -n 's/^ *logic: *median \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2/p' "$work/bench" >"$work/l"
  sed -n 's/^ *drawing: *median \([0-9.]*\) ms, p99 \([0-9.]*\) ms.*/\1 \2/p' "$work/bench" >"$work/d"
  read -r lm lp <"$work/l"
  read -r dm dp <"$work/d"
  echo "$lm" >>"$work/$which.blogicmed"
  echo "$lp" >>"$work/$which.blogicp99"
  echo "$dm" >>"$work/$which.bdrawmed"
  echo "$dp" >>"$work/$which.bdrawp99"
}

echo "headless autoplay, $play s of game time, seed 1: $runs paired runs (alternating)" >&2
for ((i = 0; i < runs; ++i)); do
  autoplay base "$base"
  autoplay new "$new"
done
if [ "$bench_runs" -gt 0 ]; then
  echo "--bench: $bench_runs paired runs (alternating)" >&2
  for ((i = 0; i < bench_runs; ++i)); do
    bench base "$base"
    bench new "$new"
  done
fi

row() {  # row LABEL FILE-SUFFIX UNIT
  printf "%-44s %12s %12s  %s\n" "$1" "$(median <"$work/base.$2")" "$(median <"$work/new.$2")" "$3"
}
printf "%-44s %12s %12s\n" "median of paired runs" "baseline" "new"
row "autoplay ${play} s: wall" wall s
row "autoplay ${play} s: CPU (user + system)" cpu s
row "autoplay ${play} s: logic per frame, median" logicmed ms
row "autoplay ${play} s: logic per frame, p99" logicp99 ms
if [ "$bench_runs" -gt 0 ]; then
  row "--bench: logic per frame, median" blogicmed ms
  row "--bench: logic per frame, p99" blogicp99 ms
  row "--bench: drawing per frame, median" bdrawmed ms
  row "--bench: drawing per frame, p99" bdrawp99 ms
fi

# The same game: reports of each seed, timings aside.
same=yes
for s in $seeds; do
  for which in base new; do
    bin=$base
    [ $which = new ] && bin=$new
    rm -f "$work/prefs.json"
    "$bin" --headless --autoplay --seconds "$play" --seed "$s" --report --prefs "$work/prefs.json" 2>/dev/null |
      sed 's/"logicMsPerFrame": *{[^}]*}, *//' >"$work/$which.seed"
  done
  if ! cmp -s "$work/base.seed" "$work/new.seed"; then
    same=no
    echo "seed $s plays differently:" >&2
    echo "  baseline: $(cat "$work/base.seed")" >&2
    echo "  new:      $(cat "$work/new.seed")" >&2
  fi
done
printf "%-44s %25s\n" "autoplay reports, seeds $seeds (no timings)" "$([ $same = yes ] && echo same || echo differ)"
