#!/usr/bin/env bash
# Start-up: `tallywise-cli count` on a one-line .txt against `wc -w`, in turns in one run
# (tw-bench-paired): medians of CPU time (user + system) and their ratio. Also shows what the
# program loads at start: the shared libraries ldd lists and the dynamic loader's statistics.
#
# usage: bench/startup_vs_wc.sh [BUILD_DIR] [RUNS]    (defaults: build 101)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-101}
CLI=$BUILD/src/cli/tallywise-cli
for tool in "$CLI" "$BUILD/bench/tw-bench-paired"; do
  [ -x "$tool" ] || { echo "missing $tool: build tallywise-cli tw-bench-paired" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "one line of text" >"$work/one.txt"
printf 'shared libraries at start: %s; load average %s\n' "$(ldd "$CLI" | grep -c '=>')" "$(cut -d' ' -f1-3 /proc/loadavg)"
LD_DEBUG=statistics "$CLI" count --quiet "$work/one.txt" 2>&1 >/dev/null |
  sed -n 's/^[[:space:]]*[0-9]*:[[:space:]]*\(total startup time in dynamic loader\|number of relocations\|time needed to load objects\)/  \1/p'
TALLYWISE_HOME=$work/home "$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise" "$CLI" count --quiet "$work/one.txt" \
  --cmd "wc -w" wc -w "$work/one.txt"
