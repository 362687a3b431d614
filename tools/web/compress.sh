#!/usr/bin/env bash
# Writes a brotli (.br) and a gzip (.gz) copy beside each file of the site,
# each only when it is smaller than the file itself (a PNG icon gains nothing):
# the server sends the file as it is when it has no smaller copy.
#   tools/web/compress.sh SITE
set -euo pipefail
site=${1:?usage: tools/web/compress.sh SITE}
find "$site" -type f ! -name '*.br' ! -name '*.gz' ! -name '*.new' | while read -r f; do
  rm -f "$f.br" "$f.gz"
  brotli -f -q 11 -o "$f.br.new" "$f"
  gzip -9 -n -c "$f" >"$f.gz.new"
  for copy in "$f.br" "$f.gz"; do
    if [ "$(stat -c %s "$copy.new")" -lt "$(stat -c %s "$f")" ]; then
      mv -f "$copy.new" "$copy"
    else
      rm -f "$copy.new"
    fi
  done
done
