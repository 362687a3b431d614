#!/usr/bin/env bash
# Installs the game from a build into a scratch prefix and checks it as a desktop
# would see it: every file in place, the desktop entry and the AppStream metainfo
# valid, and the installed binary playing headless on its install's data, from
# another folder, with no $TUMBO_ROOT and after the prefix was moved.
#   tests/install_check.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
id=org.tumbo.Tumbo
fail() { echo "install check: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli; do
  command -v $tool >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
done

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null

p=$work/prefix
for f in bin/tumbo share/tumbo/data/scenes/title.json share/tumbo/data/sounds.json \
         share/tumbo/assets/pictures/PurplePlanet.svg share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg; do
  [ -f "$p/$f" ] || fail "$f is not installed"
done
[ -x "$p/bin/tumbo" ] || fail "bin/tumbo is not executable"
# Each PNG icon is a PNG of its folder's size (width and height from the IHDR chunk).
for size in 16 22 24 32 48 64 128 256 512; do
  png=$p/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "the ${size}x${size} icon is not installed"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
done

desktop-file-validate "$p/share/applications/$id.desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Game;ArcadeGame;' "$p/share/applications/$id.desktop" || fail "the desktop entry's categories"
appstreamcli validate --no-net --strict "$p/share/metainfo/$id.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net --strict "$p/share/metainfo/$id.metainfo.xml"; fail "the metainfo is not valid"; }

# The prefix moved as a whole still plays: the data is found relative to the
# binary, and neither the source tree nor the build is needed.
mv "$p" "$work/moved"
p=$work/moved
mkdir -p "$work/elsewhere" "$work/path"
ln -s "$p/bin/tumbo" "$work/path/tumbo"
cd "$work/elsewhere"
unset TUMBO_ROOT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Started through PATH (argv[0] is a bare name) and through a symlink.
out=$(PATH="$work/path:$PATH" tumbo --headless --autoplay --seconds 5 --seed 3 --report) ||
  fail "the installed binary failed: $out"
echo "$out" | grep -q '"frames": [1-9]' || fail "the installed binary's autoplay report has no frames: $out"

# It really reads its install's data: with the installed game scene damaged it
# stops and names that file (a fallback to the source tree would play on).
echo '{ broken' > "$p/share/tumbo/data/scenes/game.json"
if err=$("$p/bin/tumbo" --headless --autoplay --seconds 1 2>&1); then
  fail "the installed binary played on with its own data damaged (did it read another data folder?): $err"
fi
echo "$err" | grep -qF "data/scenes/game.json" || fail "the message does not name the damaged file: $err"
cd /
rm -rf "$work"
echo "install check: passed"
