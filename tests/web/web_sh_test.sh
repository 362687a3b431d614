#!/usr/bin/env bash
# tools/web.sh as a newcomer meets it, the parts that need no build:
#   - a port in use stops it at once with a message naming the port;
#   - the site's .br and .gz copies are kept only where smaller than the file.
#   tests/web/web_sh_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
ok() { echo "web.sh: ok   $1"; }
fail() { echo "web.sh: FAIL $1"; failures=$((failures + 1)); }

# ---- a busy port: a server of our own holds one
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$tmp" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port)).close()" 2>/dev/null && break
  sleep 0.1
done
# The bound only keeps a broken script from building for minutes.
status=0
timeout 300 tools/web.sh --port "$port" >"$tmp/out" 2>"$tmp/err" || status=$?
if [ "$status" -eq 2 ] && grep -q "port $port is in use" "$tmp/err" && ! grep -q "^web: " "$tmp/out"; then
  ok "a busy port $port stops tools/web.sh before it builds, with a message"
else
  fail "a busy port $port: exit $status, said: $(cat "$tmp/err" "$tmp/out" | tail -5)"
fi

# ---- compressed copies only where smaller
site="$tmp/site"
mkdir -p "$site/sub"
for _ in $(seq 400); do echo "the same line of text again"; done >"$site/page.html"
head -c 64 /dev/urandom >"$site/sub/icon.png"
echo "stale" >"$site/sub/icon.png.gz"  # a copy an older build left
tools/web/compress.sh "$site"
if [ -f "$site/page.html.br" ] && [ -f "$site/page.html.gz" ] &&
   [ "$(stat -c %s "$site/page.html.br")" -lt "$(stat -c %s "$site/page.html")" ]; then
  ok "a text file gets its smaller .br and .gz copies"
else
  fail "a text file's copies: $(ls -l "$site")"
fi
if [ ! -e "$site/sub/icon.png.br" ] && [ ! -e "$site/sub/icon.png.gz" ]; then
  ok "a file that does not shrink gets no copies (and an old one is removed)"
else
  fail "64 random bytes got copies: $(ls -l "$site/sub")"
fi

[ "$failures" -eq 0 ] || { echo "web.sh: $failures failed"; exit 1; }
echo "web.sh: all passed"
