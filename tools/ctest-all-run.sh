#!/usr/bin/env bash
# Runs ctest with the given arguments and fails when a test was skipped that
# tests/expected-skips.txt does not list (one test name a line, # comments):
# a check that quietly stops running is a check that quietly stops catching.
#   tools/ctest-all-run.sh --preset release
set -uo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || exit "$status"
expected=$(grep -v '^[[:space:]]*\(#\|$\)' tests/expected-skips.txt 2>/dev/null || true)
unexpected=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log" | grep -vxF -f <(printf '%s\n' "$expected") || true)
if [ -n "$unexpected" ]; then
  echo "ctest: these tests were skipped, and tests/expected-skips.txt does not expect it:" >&2
  printf '  %s\n' $unexpected >&2
  exit 1
fi
