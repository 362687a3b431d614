#!/usr/bin/env bash
# Draws every page the labels' check plays (tests/screens/ and
# tests/text-pages/) in one language at both screen shapes and writes one sheet
# a shape, docs/languages/LANG-SIZE.jpg, to look at by eye.
#   tools/language-sheets.sh [LANG...]     (default: de ru, the longest texts)
set -euo pipefail
cd "$(dirname "$0")/.."
langs=("$@")
[ ${#langs[@]} -gt 0 ] || langs=(de ru)
cmake --preset release >/dev/null
cmake --build --preset release --target tumbo screen_compare >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/languages
for lang in "${langs[@]}"; do
  for size in 1080x1920 1080x2280; do
    out=$work/$lang-$size
    mkdir -p "$out"
    shots=()
    for script in tests/screens/*.tumbo tests/text-pages/*.tumbo; do
      (cd "$out" && "$OLDPWD/build/release/app/tumbo" --headless --size "$size" --language "$lang" \
        --script "$OLDPWD/$script" >/dev/null)
    done
    mapfile -t shots < <(ls "$out"/*.png)
    build/release/tests/screen_compare tile "docs/languages/$lang-$size.jpg" 8 "${shots[@]}"
    echo "docs/languages/$lang-$size.jpg: ${#shots[@]} pages"
  done
done
