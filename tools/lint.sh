#!/usr/bin/env bash
# The code checks of the full test run, on the release build's compile commands:
#   - clang-tidy with the project's checks (.clang-tidy): any finding fails;
#   - clang-format (.clang-format): any file that is not formatted fails.
#   tools/lint.sh           both checks
#   tools/lint.sh --fix     reformat the sources in place instead of checking them
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TUMBO_JOBS:-$(nproc)}"

sources() {
  git ls-files '*.cpp' '*.h' | grep -E '^(platform|common|round|scoring|powerups|shop|menus|tutorial|sharing|app|server|tests|bench)/'
}

if [ "${1:-}" = "--fix" ]; then
  sources | xargs clang-format -i
  exit 0
fi

# A check that cannot run is a failure, never a pass.
for tool in clang-format run-clang-tidy-14 clang-tidy-14; do
  if ! command -v "$tool" >/dev/null; then
    echo "lint: $tool is not installed (tools/deps.sh --fuzz installs it)" >&2
    exit 1
  fi
done

status=0
unformatted=$(sources | xargs -P "$jobs" -I{} sh -c 'clang-format --dry-run -Werror "{}" >/dev/null 2>&1 || echo "{}"' | sort)
if [ -n "$unformatted" ]; then
  echo "not formatted (run tools/lint.sh --fix):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  status=1
fi

[ -f build/release/compile_commands.json ] || cmake --preset release >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
tidy_status=0
run-clang-tidy-14 -p build/release -j "$jobs" -quiet \
  "$(pwd)/(platform|common|round|scoring|powerups|shop|menus|tutorial|sharing|app|server)/" >"$log" 2>&1 || tidy_status=$?
# run-clang-tidy prints each file's clang-tidy command line before its output.
checked=$(grep -c '^clang-tidy-14 ' "$log" || true)
if grep -q "warning:\|error:" "$log"; then
  grep -E "warning:|error:" "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
  echo "clang-tidy: findings above" >&2
  status=1
elif [ "$tidy_status" -ne 0 ]; then
  tail -n 30 "$log" >&2
  echo "clang-tidy: stopped with exit status $tidy_status (its output above)" >&2
  status=1
elif [ "$checked" -eq 0 ]; then
  tail -n 30 "$log" >&2
  echo "clang-tidy: checked no file (is build/release/compile_commands.json the game's?)" >&2
  status=1
fi
exit $status
