#!/usr/bin/env bash
# Rewrites the key screens' reference images (tests/screens/reference/) from
# what the game draws now, for the references that no longer match or are
# missing; --all rewrites every one. It prints each rewritten image with its
# sheet (reference | shot | differences): look at every sheet before
# committing an updated reference.
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
case "${1:-}" in
  --all) all=1 ;;
  "") ;;
  *) echo "usage: tools/update-screens.sh [--all]" >&2; exit 2 ;;
esac
cmake --preset release >/dev/null
cmake --build --preset release --target tumbo screen_compare
# Each screen's test plays its script and saves its shot (a failing one also its sheet).
ctest --preset release -R '^screens\.' -j "$(nproc)" >/dev/null 2>&1 || true
compare=build/release/tests/screen_compare
references=tests/screens/reference
changed=()
for script in tests/screens/*.tumbo; do
  name=$(basename "$script" .tumbo)
  for size in 1080x1920 1080x2280; do
    work=build/release/tests/screens/$size
    shot=$work/$name.png sheet=$work/diff-$name.png reference=$references/$name-$size.png
    if [ ! -f "$shot" ]; then
      echo "$script saved no shot at $size: ctest --preset release -R '^screens\\.$name\\.$size\$' --output-on-failure" >&2
      exit 1
    fi
    # A failing check leaves the sheet (reference | shot | differences).
    if ! "$compare" check "$shot" "$reference" "$sheet" >/dev/null; then
      "$compare" reduce "$shot" "$reference"
      changed+=("$reference  (look at $sheet)")
    elif [ "$all" = 1 ]; then
      "$compare" reduce "$shot" "$reference"
      changed+=("$reference  (within the tolerance)")
    fi
  done
done
for reference in "$references"/*.png; do
  name=$(basename "$reference" .png)
  [ -f "tests/screens/${name%-*}.tumbo" ] || echo "no script for $reference: remove it"
done
if [ ${#changed[@]} -eq 0 ]; then
  echo "every reference still matches"
else
  echo "rewritten (look at each before committing it):"
  printf '  %s\n' "${changed[@]}"
fi
count=$(find "$references" -name "*.png" | wc -l)
echo "references: $(du -cb "$references"/*.png | tail -1 | cut -f1) bytes in $count files"
