#!/usr/bin/env bash
# Plays the desktop game end to end with the keyboard alone, in a real window
# on a virtual X screen (Xvfb), as a player at a keyboard would: the title,
# the power-ups shop and a bomb bought there, back to the title, a round, its
# pause menu, the power button's menu and the bomb, the round lost (planets
# cannot be tapped by keys), its game-over screen and back to the title.
# Each step's screenshot goes to OUT (default build/keyboard-check/) to be
# looked at; the saved keys the steps change are checked, the play is
# recorded (OUT/keyboard-run.tumbo: the keys' presses are written as the taps
# they make) and played back headless, and the run exits 1 when a key is not
# what it should be or the replay does not end where the window did.
#   tools/keyboard-window-check.sh [OUT]
# Needs Xvfb, xdotool and ImageMagick's import (tools/deps.sh --window) and
# the release build (build/release/app/tumbo). Not part of the test run: it
# takes a few minutes, most of them waiting for the round to be lost.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/keyboard-check}
tumbo=build/release/app/tumbo
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: tools/deps.sh --window" >&2; exit 2; }
done
[ -x "$tumbo" ] || { echo "no $tumbo: build the release preset first" >&2; exit 2; }
mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d)
prefs=$work/prefs.json
# A returning player (the guided round done) with enough coins for a bomb.
cat >"$prefs" <<'EOF'
{
  "format": "tumbo-prefs",
  "version": 1,
  "ints": {
    "TumboCoins": 500,
    "TutorialCheck": 1
  }
}
EOF

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1200x2200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

recording=$out/keyboard-run.tumbo
SDL_AUDIODRIVER=dummy "$tumbo" --prefs "$prefs" --seed 7 --record "$recording" >"$work/game.log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --name '^Tumbo$' | head -1)
xdotool windowfocus --sync "$window"

failed=0
step=0
shot() {
  step=$((step + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
  import -window "$window" "$file"
  echo "  $file"
}
# Keys at a player's pace: each page slides in and its controls take presses
# only 0.3 s after they show.
keys() {
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.5
  done
}
# A saved key as the game's store file holds it (written 0.3 s after a change).
saved() { grep -o "\"$1\": -\\?[0-9.]*" "$prefs" | grep -o -- '-\?[0-9.]*$' || echo 0; }
# Waits up to `seconds` for a saved key to hold `value`, or, with "+", to exceed it.
wait_saved() {
  local key=$1 want=$2 seconds=$3 more=${4:-}
  for _ in $(seq $((seconds * 10))); do
    local got
    got=$(saved "$key")
    if [ "$more" = + ]; then awk "BEGIN { exit !($got > $want) }" && return 0; else [ "$got" = "$want" ] && return 0; fi
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAILED: $key is $(saved "$key"), not ${more:+more than }$want" >&2
  failed=1
}

echo "screenshots:"
sleep 2
shot title
keys Down
shot ring-on-start
# Ships, Power-Ups, then its page.
keys Down Right Return
sleep 0.5
shot items-page
# Up to the first row, the bomb; its panel; Down to its buy button.
keys Up Up Up Up Up Left
shot bomb-row
keys Return Down
shot bomb-panel
keys Return
wait_saved Bombs 1 5
wait_saved TumboCoins 400 5
shot bomb-bought
# The panel closed, then the page.
keys Escape Escape
sleep 0.5
shot back-on-title
# From Power-Ups up to Start.
keys Up Return
sleep 2
shot round
keys Escape
shot pause-menu
keys Escape
sleep 0.5
shot resumed
# The ring is back on the power button: its menu, the bomb at its left end.
keys Return Left Left Left
shot power-menu
keys Return
wait_saved Bombs 0 5
sleep 1
shot bomb-used
# Nobody taps the planets: the round is lost; the game-over screen stores the best score.
wait_saved HiScore 0 600 +
sleep 2
shot game-over
# Down to Play Again, Left to Menu, Enter: the title.
keys Down Down Left
shot game-over-menu
keys Return
sleep 1.5
shot title-again
kill -0 "$game" 2>/dev/null || { echo "FAILED: the game ended by itself" >&2; failed=1; }
echo "saved at the end: Bombs $(saved Bombs), TumboCoins $(saved TumboCoins), HiScore $(saved HiScore)"
# Closing the window ends the recording; its replay must end where the play did.
kill -TERM "$game"
wait "$game" || { echo "FAILED: the game did not close cleanly" >&2; failed=1; }
game=
if "$tumbo" --headless --script "$recording" >"$work/replay.log" 2>&1; then
  echo "the recording replays to the same end: $(tail -1 "$work/replay.log")"
else
  echo "FAILED: the recording's replay: $(tail -3 "$work/replay.log")" >&2
  failed=1
fi
[ "$failed" = 0 ] && echo "keyboard check: every step held; look at the screenshots in $out"
exit "$failed"
