#!/usr/bin/env bash
# Start to first frame and peak memory, paired: a bare SDL2 window (bench/BareWindow.cpp),
# the same window drawing one textured rectangle a frame ("bare drawing": a GL driver
# compiles its texturing shaders only then, so this is the floor for anything that draws),
# the baseline binary, an optional second reference (BEFORE_BIN) and the new one, in a
# 540x960 window under Xvfb, then under SDL's offscreen driver. Each run is timed from the
# moment before its process is forked to the first
# SDL_RenderPresent and ends 5 s later (SECONDS_ON_TITLE), reading VmHWM: a preloaded shim
# (tools/measure/startshim.c) does both, so the baseline needs no change. The runs of the
# programs alternate (RUNS rounds, 7 by default); medians are printed. The new
# binary's picture cache lives in a folder of its own here: its first run fills it
# ("cold"), the later ones read it ("warm"); a "new, cold" row empties it before each run.
# Mesa keeps its compiled shaders in the same cache folder (mesa_shader_cache) for every
# program here: the cold row leaves that alone, as a player's machine has it (a run after
# it is emptied compiles its shaders again, some 4 MB more at the peak).
# Then one slower run of each with memory read around every wrapped call gives the breakdown.
# The new binary also times its own start (--start-report, from the process's creation on
# the steady clock); the last table sets its first present beside the shim's, run by run.
#
#   tools/measure/start.sh BASE_BIN NEW_BIN
# Environment: RUNS (7), SECONDS_ON_TITLE (5), MEASURE_DISPLAY (93: an Xvfb is started
# there if none runs), GAME_ARGS (--size 540x960), BEFORE_BIN (a third game binary, shown
# as "before"), QUICK=1 (no cold row and no breakdown: the peak memory figures only).
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 BASE_BIN NEW_BIN" >&2
    exit 2
fi
BASE=$(realpath "$1")
NEW=$(realpath "$2")
BEFORE=${BEFORE_BIN:+$(realpath "$BEFORE_BIN")}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
RUNS=${RUNS:-7}
HOLD=${SECONDS_ON_TITLE:-5}
DISP=${MEASURE_DISPLAY:-93}
read -r -a GARGS <<<"${GAME_ARGS:---size 540x960}"

WORK=$(mktemp -d /tmp/tumbo-start.XXXXXX)
XPID=""
cleanup() {
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$WORK/shim.so" "$HERE/startshim.c" $(pkg-config --cflags sdl2 SDL2_image SDL2_ttf) -ldl -lpthread
c++ -O2 -o "$WORK/bare_window" "$ROOT/bench/BareWindow.cpp" $(pkg-config --cflags --libs sdl2)

if ! DISPLAY=:$DISP xdpyinfo >/dev/null 2>&1; then
    # Tall enough that a 540x960 window opens at its full size.
    Xvfb ":$DISP" -screen 0 1280x1200x24 >/dev/null 2>&1 &
    XPID=$!
    for _ in $(seq 50); do DISPLAY=:$DISP xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# run NAME DRIVER OUTFILE [detail]: one start of program NAME (bare, drawing, base, before,
# new, cold).
run() {
    local name=$1 driver=$2 out=$3 detail=${4:-0} bin args=()
    case $name in
        bare) bin=$WORK/bare_window ;;
        drawing) bin=$WORK/bare_window; args=(--draw) ;;
        before) bin=$BEFORE; args=("${GARGS[@]}" --prefs "$WORK/prefs-before.json") ;;
        base) bin=$BASE; args=("${GARGS[@]}" --prefs "$WORK/prefs-base.json") ;;
        new) bin=$NEW; args=("${GARGS[@]}" --prefs "$WORK/prefs-new.json" --start-report) ;;
        cold) bin=$NEW; args=("${GARGS[@]}" --prefs "$WORK/prefs-new.json" --start-report); rm -rf "$WORK/cache/tumbo" ;;
    esac
    rm -f "$out" "$out.game"
    # The clock is read before the fork: the process's creation, where the game's own figures start.
    local t0=$EPOCHREALTIME
    (
        cd "$WORK"
        export DISPLAY=:$DISP SDL_VIDEODRIVER=$driver XDG_CACHE_HOME=$WORK/cache
        export SHIM_OUT=$out SHIM_EXIT_AFTER=$HOLD SHIM_DETAIL=$detail SHIM_MAX_SECONDS=$((HOLD + 30))
        export LD_PRELOAD=$WORK/shim.so SHIM_T0=$t0
        exec "$bin" "${args[@]}"
    ) >/dev/null 2>"$out.game" || true
    [ -s "$out" ] || echo "  ($name under $driver wrote no report)" >&2
}

field() { awk -v k="$1" '$1 == k { print $2 }' "$2" 2>/dev/null; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

PROGRAMS=(bare drawing base)
[ -n "$BEFORE" ] && PROGRAMS+=(before)
PROGRAMS+=(new)
[ "${QUICK:-0}" = 1 ] || PROGRAMS+=(cold)
REVERSED=()
for ((k = ${#PROGRAMS[@]} - 1; k >= 0; k--)); do REVERSED+=("${PROGRAMS[k]}"); done
for driver in x11 offscreen; do
    # One warm-up start of the new binary fills its picture cache.
    run new "$driver" "$WORK/warmup.txt"
    for i in $(seq "$RUNS"); do
        # Alternate the order from round to round.
        if [ $((i % 2)) -eq 1 ]; then order=("${PROGRAMS[@]}"); else order=("${REVERSED[@]}"); fi
        for p in "${order[@]}"; do run "$p" "$driver" "$WORK/$driver-$p-$i.txt"; done
    done
done

declare -A TITLE=([bare]="bare window" [drawing]="bare drawing" [base]="baseline" [before]="before" [new]="new (warm)" [cold]="new (cold)")
printf '\n%-28s' "medians of $RUNS paired runs"
for p in "${PROGRAMS[@]}"; do printf ' %12s' "${TITLE[$p]}"; done
echo
for driver in x11 offscreen; do
    for what in first_present_ms hwm_kb; do
        row=()
        for p in "${PROGRAMS[@]}"; do
            m=$(for i in $(seq "$RUNS"); do field "$what" "$WORK/$driver-$p-$i.txt"; done | median)
            if [ "$what" = hwm_kb ] && [ "$m" != - ]; then m=$(awk -v k="$m" 'BEGIN { printf "%.1f MB", k / 1024 }'); fi
            [ "$what" = first_present_ms ] && [ "$m" != - ] && m="$m ms"
            row+=("$m")
        done
        label="$driver $( [ "$what" = hwm_kb ] && echo "peak memory" || echo "start to first frame")"
        printf '%-28s' "$label"
        printf ' %12s' "${row[@]}"
        echo
    done
done
echo
echo "all runs (start ms / peak MB):"
for driver in x11 offscreen; do
    for p in "${PROGRAMS[@]}"; do
        printf '  %-9s %-5s' "$driver" "$p"
        for i in $(seq "$RUNS"); do
            printf ' %s/%s' "$(field first_present_ms "$WORK/$driver-$p-$i.txt")" \
                "$(awk '$1 == "hwm_kb" { printf "%.0f", $2 / 1024 }' "$WORK/$driver-$p-$i.txt" 2>/dev/null)"
        done
        echo
    done
done

[ "${QUICK:-0}" = 1 ] && exit 0
echo
echo "breakdown (one run each under x11, memory read around every call: slower than the runs above)"
for p in bare drawing base new; do
    run "$p" x11 "$WORK/detail-$p.txt" 1
    echo "== $p"
    awk '$1 == "event" { printf "  %8.1f ms  %7.1f MB  %s\n", $2, $3 / 1024, substr($0, index($0, $5)) }' "$WORK/detail-$p.txt"
    awk '$1 == "cat" && $6 > 0 { printf "  %-10s %4d calls before the first frame, %7.1f ms, +%6.1f MB resident, %5.2f Mpixel made\n", $2, $6, $4, $8 / 1024, $10 }' "$WORK/detail-$p.txt"
    awk '$1 == "hwm_kb" { printf "  peak %.1f MB\n", $2 / 1024 }' "$WORK/detail-$p.txt"
done

echo
echo "start to first present: the shim's figure and the game's own (to_first_present_ms), ms"
for driver in x11 offscreen; do
    for p in new cold; do
        printf '  %-9s %-5s' "$driver" "$p"
        for i in $(seq "$RUNS"); do
            f=$WORK/$driver-$p-$i.txt
            own=$(grep -o '"to_first_present_ms":[0-9.]*' "$f.game" 2>/dev/null | cut -d: -f2)
            printf ' %s/%s' "$(field first_present_ms "$f")" "${own:--}"
        done
        echo
    done
done
own=$(grep -h '"start_phases_ms"' "$WORK/detail-new.txt.game" 2>/dev/null || true)
[ -n "$own" ] && echo "the new binary's own phases (detail run): $own"
