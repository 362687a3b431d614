#!/usr/bin/env bash
# Runs a command with a PostgreSQL of its own: Debian's server, a cluster
# made in a temporary folder, listening on a free loopback port, as an
# unprivileged user when run as root (PostgreSQL refuses to run as root).
# TUMBO_TEST_POSTGRES holds its address for the command. The cluster is
# stopped and removed at the end, whatever the command did.
#   tests/server/with-postgres.sh COMMAND [ARGS...]
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "with-postgres.sh: Debian's postgresql is not installed (tools/deps.sh --server)" >&2
  exit 2
fi
dir=$(mktemp -d /tmp/tumbo-postgres.XXXXXX)
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$dir"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
stop() {
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT
"${as[@]}" "$bin/initdb" -D "$dir/data" -U tumbo --auth=trust --no-sync >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 2; }
# A free port from the system; should another take it first, the start fails and says so.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# -w waits until the server takes connections.
"${as[@]}" "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" \
  -o "-p $port -h 127.0.0.1 -k $dir -F" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 2; }
export TUMBO_TEST_POSTGRES="postgresql://tumbo@127.0.0.1:$port/postgres"
"$@"
