#!/usr/bin/env bash
# The code checks of the full test run, on the release build's compile commands:
#   - clang-tidy with the project's checks (.clang-tidy): any finding fails;
#   - clang-format (.clang-format): any file that is not formatted fails.
#   tools/lint.sh           both checks
#   tools/lint.sh --fix     reformat the sources in place instead of checking them
set -euo pipefail
cd "$(dirname "$0")/.."

sources() {
  git ls-files '*.cpp' '*.h' | grep -E '^(platform|round|scoring|powerups|shop|menus|tutorial|app|tests|bench)/'
}

if [ "${1:-}" = "--fix" ]; then
  sources | xargs clang-format -i
  exit 0
fi

status=0
unformatted=$(sources | xargs -P "$(nproc)" -I{} sh -c 'clang-format --dry-run -Werror "{}" >/dev/null 2>&1 || echo "{}"' | sort)
if [ -n "$unformatted" ]; then
  echo "not formatted (run tools/lint.sh --fix):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  status=1
fi

[ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy-14 -p build/release -j "$(nproc)" -quiet \
  "$(pwd)/(platform|round|scoring|powerups|shop|menus|tutorial|app)/" >"$log" 2>&1 || true
if grep -q "warning:\|error:" "$log"; then
  grep -E "warning:|error:" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
  echo "clang-tidy: findings above" >&2
  status=1
fi
exit $status
