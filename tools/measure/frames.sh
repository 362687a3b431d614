#!/usr/bin/env bash
# Frame pacing, side by side: for each binary, the frames presented per second,
# the CPU it uses (cores busy, from /proc/<pid>/stat) and its resident memory
# (VmRSS, and the peak VmHWM) on the title screen, under SDL's offscreen and
# dummy video drivers and in an X window (Xvfb), and the same while the X window is
# unmapped (what a window manager does to a minimised window) and, when a
# window manager runs on the display, minimised.
#
#   tools/measure/frames.sh BASE_BIN NEW_BIN [ROUNDS]
#
# Runs alternate between the two binaries, ROUNDS times (default 3); each
# figure is the median. Presents are counted by a small LD_PRELOAD library
# built here with cc that wraps SDL_RenderPresent, so both binaries are
# counted the same way. FRAMES_DISPLAY picks the X display (default :92; an
# Xvfb is started there when none runs). FRAMES_SECONDS is the length of each
# measurement (default 5 s, after 3 s to start). FRAMES_CASES picks cases
# (default "offscreen:shown dummy:shown x11:shown x11:unmapped", plus
# x11:minimised when a window manager runs on the display).
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BASE_BIN NEW_BIN [ROUNDS]" >&2
  exit 2
fi
BASE=$(readlink -f "$1")
NEW=$(readlink -f "$2")
ROUNDS=${3:-3}
SECONDS_EACH=${FRAMES_SECONDS:-5}
DISPLAY_NAME=${FRAMES_DISPLAY:-:92}
for b in "$BASE" "$NEW"; do
  [ -x "$b" ] || { echo "$0: $b is not an executable" >&2; exit 2; }
done
for tool in cc xdotool Xvfb; do
  command -v $tool >/dev/null || { echo "$0: needs $tool (apt-get install -y xvfb xdotool gcc)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/present.c" <<'EOF'
// Counts SDL_RenderPresent calls into a shared 8-byte file ($PRESENT_COUNT_FILE).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
typedef struct SDL_Renderer SDL_Renderer;
static uint64_t* counter;
static void (*real_present)(SDL_Renderer*);
void SDL_RenderPresent(SDL_Renderer* r) {
  if (!real_present) {
    real_present = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    const char* path = getenv("PRESENT_COUNT_FILE");
    int fd = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
    if (fd >= 0 && ftruncate(fd, 8) == 0) {
      void* p = mmap(0, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (p != MAP_FAILED) counter = (uint64_t*)p;
    }
    if (fd >= 0) close(fd);
  }
  if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
  real_present(r);
}
EOF
cc -shared -fPIC -O2 -o "$work/present.so" "$work/present.c" -ldl

# An X server to draw in.
if ! DISPLAY=$DISPLAY_NAME xdotool getmouselocation >/dev/null 2>&1; then
  Xvfb "$DISPLAY_NAME" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    DISPLAY=$DISPLAY_NAME xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
fi
has_wm=no
if DISPLAY=$DISPLAY_NAME xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then has_wm=yes; fi

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
count_of() { od -An -t u8 -N8 "$1" 2>/dev/null | tr -d ' ' || echo 0; }

# measure BIN DRIVER STATE: prints "fps cores rss_mb hwm_mb"
measure() {
  local bin=$1 driver=$2 state=$3
  local count="$work/count" prefs="$work/prefs.json"
  rm -f "$count" "$prefs"
  local display_env=()
  [ "$driver" = x11 ] && display_env=(DISPLAY="$DISPLAY_NAME")
  env "${display_env[@]}" SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/present.so" \
    PRESENT_COUNT_FILE="$count" "$bin" --prefs "$prefs" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  if [ "$state" != shown ]; then
    local wid
    wid=$(DISPLAY=$DISPLAY_NAME xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
    if [ -n "$wid" ]; then
      if [ "$state" = unmapped ]; then
        DISPLAY=$DISPLAY_NAME xdotool windowunmap "$wid"
      else
        DISPLAY=$DISPLAY_NAME xdotool windowminimize "$wid"
      fi
    fi
    sleep 1
  fi
  local c0 t0 s0 c1 t1 s1
  c0=$(count_of "$count"); t0=$(cpu_ticks "$pid"); s0=$(date +%s.%N)
  sleep "$SECONDS_EACH"
  c1=$(count_of "$count"); t1=$(cpu_ticks "$pid"); s1=$(date +%s.%N)
  local rss hwm
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v c0="${c0:-0}" -v c1="${c1:-0}" -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$ticks" \
    -v rss="$rss" -v hwm="$hwm" \
    'BEGIN { w = s1 - s0; printf "%.1f %.2f %.0f %.0f\n", (c1 - c0) / w, (t1 - t0) / hz / w, rss / 1024, hwm / 1024 }'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

cases="offscreen:shown dummy:shown x11:shown x11:unmapped"
[ "$has_wm" = yes ] && cases="$cases x11:minimised"
cases=${FRAMES_CASES:-$cases}

echo "frame pacing on the title screen: medians of $ROUNDS paired runs, ${SECONDS_EACH} s each"
echo "  base: $BASE"
echo "  new:  $NEW"
[ "$has_wm" = yes ] || echo "  (no window manager on $DISPLAY_NAME: minimising is measured as unmapping, which is what one does)"
printf "%-14s %-5s %12s %12s %10s %10s\n" case bin "presents/s" "CPU cores" "RSS MB" "peak MB"
for c in $cases; do
  driver=${c%%:*}
  state=${c##*:}
  : >"$work/base.txt"
  : >"$work/new.txt"
  for _ in $(seq "$ROUNDS"); do
    measure "$BASE" "$driver" "$state" >>"$work/base.txt"
    measure "$NEW" "$driver" "$state" >>"$work/new.txt"
  done
  for who in base new; do
    f="$work/$who.txt"
    printf "%-14s %-5s %12s %12s %10s %10s\n" "$driver/$state" "$who" \
      "$(cut -d' ' -f1 "$f" | median)" "$(cut -d' ' -f2 "$f" | median)" \
      "$(cut -d' ' -f3 "$f" | median)" "$(cut -d' ' -f4 "$f" | median)"
  done
done
