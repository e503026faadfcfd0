#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up: `tallywise-cli count` on a one-line .txt against `wc -w`, in turns in one run
# (tw-bench-paired): medians of CPU time (user + system) and their ratio. A third command is the
# floor of any Qt program: tw-bench-startup-floor links QtCore only, makes its QCoreApplication
# and counts the file's words. Also shows what each loads at start: the shared libraries ldd
# lists, the dynamic loader's statistics and the page faults of one run.
#
# usage: bench/startup_vs_wc.sh [BUILD_DIR] [RUNS]    (defaults: build 101)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-101}
CLI=$BUILD/src/cli/tallywise-cli
FLOOR=$BUILD/bench/tw-bench-startup-floor
for tool in "$CLI" "$BUILD/bench/tw-bench-paired" "$FLOOR"; do
  [ -x "$tool" ] || { echo "missing $tool: build tallywise-cli tw-bench-paired tw-bench-startup-floor" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "one line of text" >"$work/one.txt"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
show() {  # label, command...
  local label=$1
  shift
  local faults=unknown
  [ -x /usr/bin/time ] && faults=$(TALLYWISE_HOME=$work/home /usr/bin/time -f %R "$@" 2>&1 >/dev/null | tail -n 1)
  printf '%s: shared libraries at start: %s; page faults: %s\n' "$label" "$(ldd "$1" | grep -c '=>')" "$faults"
  TALLYWISE_HOME=$work/home LD_DEBUG=statistics "$@" 2>&1 >/dev/null |
    sed -n 's/^[[:space:]]*[0-9]*:[[:space:]]*\(total startup time in dynamic loader\|number of relocations\|time needed to load objects\)/  \1/p'
}
show tallywise "$CLI" count --quiet "$work/one.txt"
show floor "$FLOOR" "$work/one.txt"
TALLYWISE_HOME=$work/home "$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise" "$CLI" count --quiet "$work/one.txt" \
  --cmd "wc -w" wc -w "$work/one.txt" \
  --cmd "QtCore floor" "$FLOOR" "$work/one.txt"
