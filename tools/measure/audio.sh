#!/usr/bin/env bash
# tools/measure/audio.sh BASE_BIN NEW_BIN [SECONDS]
#
# Paired figures of the game's sound output, for two builds of the game.
#
# 1. Sound peaks. Each binary plays the autoplay in a window (Xvfb display :91,
#    or $AUDIO_DISPLAY)
#    with the music on for SECONDS (default 180) of game time, with a fresh
#    preferences file and an empty cache folder, and SDL's disk audio driver
#    recording exactly what the device was given (SDL_AUDIODRIVER=disk). The
#    two runs go one after the other. From each recording (32-bit float stereo at
#    44.1 kHz, the format both builds open): the peak, the number of frames
#    with a sample at or above 0.99 and 0.999, the worst |mean| over any 5 s
#    window (windows start every 0.1 s), and the gaps (runs of 64 or more
#    frames of exact silence between sounds: what an output queue that ran dry
#    leaves, so a short queue shows here if it starves).
#
# 2. Press to first audible sample, over the whole path: from the moment the
#    press reaches the X server to the moment the first sample of its sound
#    reaches the audio device. The game runs on the title screen with the music
#    off (so the screen is silent), and the recording goes into a named pipe
#    read by a small recorder that notes the time (CLOCK_MONOTONIC) at which
#    each block of samples arrives: the disk driver writes each device buffer
#    at the moment it plays it, so a sample's time is its block's arrival plus
#    its place in the block. A clicker (XTest) presses the "About" button at
#    irregular times (so presses land anywhere in a frame) and notes the time
#    each press was delivered (after XSync). Every control answers a press with
#    the click "ButtonClick"; the pointer then moves off the button before it is
#    released, so the button does nothing else. The latency of a press is the
#    time of the first sample after it with |x| >= 0.01 (-40 dBFS), minus the
#    time of the press. The two binaries run in turn, PRESS_RUNS runs of
#    PRESSES presses each (defaults 3 x 10). This works for any build: nothing
#    in the game is instrumented. A real sound card adds its own buffer, the
#    same for both builds; the disk driver has none beyond SDL's device buffer.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BASE_BIN NEW_BIN [SECONDS]" >&2
  exit 2
fi
BASE=$(realpath "$1")
NEW=$(realpath "$2")
SECONDS_PLAYED=${3:-180}
PRESS_RUNS=${PRESS_RUNS:-3}
PRESSES=${PRESSES:-10}
DISPLAY_NUM=${AUDIO_DISPLAY:-:91}

work=$(mktemp -d /tmp/tumbo-audio-measure.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# ---- helpers, compiled here so the script needs nothing but a C compiler

cat >"$work/rec.c" <<'EOF'
/* rec PIPE OUT LOG: copies PIPE to OUT, logging "seconds totalBytes" per read. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <fcntl.h>
#include <unistd.h>
int main(int argc, char **argv) {
  int in = open(argv[1], O_RDONLY);
  FILE *out = fopen(argv[2], "wb"), *log = fopen(argv[3], "w");
  if (in < 0 || !out || !log) return 1;
  static char buf[1 << 16];
  long long total = 0;
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n <= 0) break;
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    fwrite(buf, 1, (size_t)n, out);
    total += n;
    fprintf(log, "%.6f %lld\n", t.tv_sec + t.tv_nsec / 1e9, total);
  }
  fclose(out);
  fclose(log);
  return 0;
}
EOF

cat >"$work/clicker.c" <<'EOF'
/* clicker X Y AWAYX AWAYY COUNT: presses at (X, Y) COUNT times at irregular
   intervals, moving off to (AWAYX, AWAYY) before each release; prints the
   CLOCK_MONOTONIC time each press was delivered. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
int XTestFakeButtonEvent(Display *, unsigned int, int, unsigned long);
int XTestFakeMotionEvent(Display *, int, int, int, unsigned long);
static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}
static void pause_ms(double ms) {
  struct timespec t = {(time_t)(ms / 1000), (long)((ms - 1000 * (long)(ms / 1000)) * 1e6)};
  nanosleep(&t, NULL);
}
int main(int argc, char **argv) {
  Display *d = XOpenDisplay(NULL);
  if (!d || argc < 6) return 1;
  int x = atoi(argv[1]), y = atoi(argv[2]), ax = atoi(argv[3]), ay = atoi(argv[4]), n = atoi(argv[5]);
  srand(12345);
  for (int i = 0; i < n; ++i) {
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XSync(d, False);
    pause_ms(120 + rand() % 170);
    XTestFakeButtonEvent(d, 1, True, 0);
    XSync(d, False);
    printf("%.6f\n", now());
    fflush(stdout);
    pause_ms(40);
    XTestFakeMotionEvent(d, -1, ax, ay, 0);
    XSync(d, False);
    pause_ms(30);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    pause_ms(150 + rand() % 130);
  }
  XCloseDisplay(d);
  return 0;
}
EOF

cat >"$work/analyse.c" <<'EOF'
/* analyse peaks RAW: peak, frames >= 0.99 and >= 0.999, worst |mean| over 5 s.
   analyse onsets RAW LOG PRESSES: latency in ms of each press. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define RATE 44100
static float *load(const char *path, long *frames) {
  FILE *f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  long bytes = ftell(f);
  fseek(f, 0, SEEK_SET);
  float *s = malloc(bytes + 8);
  *frames = (long)fread(s, 8, (size_t)(bytes / 8), f);
  fclose(f);
  return s;
}
int main(int argc, char **argv) {
  long n = 0;
  float *s = load(argv[2], &n);
  if (!s) return 1;
  if (!strcmp(argv[1], "peaks")) {
    float peak = 0;
    long over99 = 0, over999 = 0;
    for (long i = 0; i < n; ++i) {
      float a = fmaxf(fabsf(s[2 * i]), fabsf(s[2 * i + 1]));
      if (a > peak) peak = a;
      over99 += a >= 0.99f;
      over999 += a >= 0.999f;
    }
    /* gaps: runs of 64 or more exactly silent frames between sound, which is
       what a queue that ran dry leaves (music and effects are never exactly 0
       for that long while they play) */
    long gaps = 0, run = 0, heard = 0;
    for (long i = 0; i < n; ++i) {
      if (s[2 * i] == 0.0f && s[2 * i + 1] == 0.0f) {
        ++run;
      } else {
        if (heard && run >= 64) ++gaps;
        heard = 1;
        run = 0;
      }
    }
    double worst = 0;
    const long win = 5 * RATE, step = RATE / 10;
    for (long at = 0; at + win <= n; at += step) {
      double sum = 0;
      for (long i = at; i < at + win; ++i) sum += 0.5 * (s[2 * i] + s[2 * i + 1]);
      if (fabs(sum / win) > fabs(worst)) worst = sum / win;
    }
    printf("%.2f %.4f %ld %ld %.4f %ld\n", n / (double)RATE, peak, over99, over999, worst, gaps);
    return 0;
  }
  /* onsets: block times from the recorder's log */
  FILE *lf = fopen(argv[3], "r"), *pf = fopen(argv[4], "r");
  if (!lf || !pf) return 1;
  static double t[1 << 20];
  static long long tot[1 << 20];
  int blocks = 0;
  while (blocks < (1 << 20) && fscanf(lf, "%lf %lld", &t[blocks], &tot[blocks]) == 2) ++blocks;
  double press;
  while (fscanf(pf, "%lf", &press) == 1) {
    /* the first block that arrived after the press */
    int b = 0;
    while (b < blocks && t[b] < press) ++b;
    if (b >= blocks) break;
    long first = (b > 0 ? tot[b - 1] : 0) / 8;
    double found = -1;
    for (int k = b; k < blocks && found < 0; ++k) {
      long from = (k > 0 ? tot[k - 1] : 0) / 8, to = tot[k] / 8;
      if (t[k] - press > 0.5) break;
      for (long i = from; i < to && i < n; ++i)
        if (fabsf(s[2 * i]) >= 0.01f) {
          found = t[k] + (double)(i - from) / RATE;
          break;
        }
    }
    (void)first;
    if (found >= 0) printf("%.1f\n", 1000 * (found - press));
    else printf("none\n");
  }
  return 0;
}
EOF

cc -O2 -o "$work/rec" "$work/rec.c"
cc -O2 -o "$work/analyse" "$work/analyse.c" -lm
cc -O2 -o "$work/clicker" "$work/clicker.c" /usr/lib/x86_64-linux-gnu/libX11.so.6 /usr/lib/x86_64-linux-gnu/libXtst.so.6

# ---- the display

export DISPLAY=$DISPLAY_NUM
if ! xdpyinfo >/dev/null 2>&1 && ! xdotool getmouselocation >/dev/null 2>&1; then
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi

run_game() {  # NAME BIN PREFS RECORDING ARGS...
  local name=$1 bin=$2 prefs=$3 rec=$4
  shift 4
  mkdir -p "$work/$name-cache"
  XDG_CACHE_HOME="$work/$name-cache" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$rec" \
    "$bin" --prefs "$prefs" --size 540x960 --seed 7 "$@" >"$work/$name.out" 2>"$work/$name.err"
}

# ---- 1. sound peaks (PRESSES_ONLY=1 skips them)

if [ "${PRESSES_ONLY:-0}" != 1 ]; then

echo "== Sound peaks: ${SECONDS_PLAYED} s of autoplay with music on, each build in a window (one after the other:"
echo "   a second window would take the focus, and the first would stand still)"
for name in base new; do
  bin=$BASE
  [ "$name" = new ] && bin=$NEW
  run_game "$name-play" "$bin" "$work/$name-play.json" "$work/$name-play.raw" --autoplay --seconds "$SECONDS_PLAYED" ||
    echo "$name run failed: $(tail -3 "$work/$name-play.err")"
done
printf '%-5s %9s %8s %10s %11s %14s %6s\n' build recorded peak ">=0.99" ">=0.999" "worst 5s mean" gaps
for name in base new; do
  read -r secs peak o99 o999 mean gaps < <("$work/analyse" peaks "$work/$name-play.raw")
  printf '%-5s %8ss %8s %10s %11s %14s %6s\n' "$name" "$secs" "$peak" "$o99" "$o999" "$mean" "$gaps"
done
echo "(counts are stereo frames with either channel at or above the level; gaps: runs of 64+ frames of"
echo " exact silence between sounds, as a queue that ran dry leaves them)"
rm -f "$work"/*-play.raw
fi

# ---- 2. press to first audible sample

press_run() {  # NAME BIN
  local name=$1 bin=$2 fifo="$work/$1.fifo"
  rm -f "$fifo" "$work/$name.raw" "$work/$name.log"
  mkfifo "$fifo"
  printf '{"format": "tumbo-prefs", "version": 1, "ints": {"Music": 1}, "reals": {}}\n' >"$work/$name.json"
  "$work/rec" "$fifo" "$work/$name.raw" "$work/$name.log" &
  local rec_pid=$!
  XDG_CACHE_HOME="$work/$name-cache" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo" \
    "$bin" --prefs "$work/$name.json" --size 540x960 >"$work/$name.out" 2>"$work/$name.err" &
  local game_pid=$!
  local wid=""
  for _ in $(seq 50); do
    wid=$(xdotool search --onlyvisible --name '^Tumbo$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    echo "no window for $name" >&2
    kill "$game_pid" 2>/dev/null || true
    wait "$rec_pid" 2>/dev/null || true
    return
  fi
  sleep 4  # the title settles: its start button breaks 1.5 s in, with a sound
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The "About" button sits at (394, 825) of the 540x960 screen; the pointer
  # is released at (270, 40), over the empty top of the screen.
  local bx=$((X + 394 * WIDTH / 540)) by=$((Y + 825 * HEIGHT / 960))
  local ax=$((X + 270 * WIDTH / 540)) ay=$((Y + 40 * HEIGHT / 960))
  "$work/clicker" "$bx" "$by" "$ax" "$ay" "$PRESSES" >"$work/$name.presses"
  sleep 0.5
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  wait "$rec_pid" 2>/dev/null || true
  "$work/analyse" onsets "$work/$name.raw" "$work/$name.log" "$work/$name.presses" >>"$work/$3.lat"
  rm -f "$fifo" "$work/$name.raw"
}

echo
echo "== Press to first audible sample: ${PRESS_RUNS} runs of ${PRESSES} presses per build, in turn"
: >"$work/base.lat"
: >"$work/new.lat"
for r in $(seq "$PRESS_RUNS"); do
  press_run "base-press-$r" "$BASE" base
  press_run "new-press-$r" "$NEW" new
done
summary() {
  grep -v none "$1" | sort -n | awk '{v[NR] = $1} END {
    if (NR == 0) { print "no presses heard"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "n=%d  min %.1f ms  median %.1f ms  max %.1f ms\n", NR, v[1], m, v[NR] }'
  local missed
  missed=$(grep -c none "$1" || true)
  [ "$missed" -gt 0 ] && echo "      ($missed presses with no sound within 0.5 s)"
  return 0
}
printf 'base  '
summary "$work/base.lat"
printf 'new   '
summary "$work/new.lat"
echo "every press (ms): base $(tr '\n' ' ' <"$work/base.lat")"
echo "                  new  $(tr '\n' ' ' <"$work/new.lat")"
