#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The automation round trip (AnalyzeFile + 24 GetFileStatistic) on a one-page .docx against a
# running Tallywise on a bus of its own, next to the same analysis in process and to the whole
# `tallywise-cli count` run for that file.
# Usage: bench/automation_roundtrip.sh [BUILD_DIR] [SERVER_PROGRAM]
set -euo pipefail
BUILD=${1:-build}
SERVER=${2:-$BUILD/src/gui/tallywise}
here="$(cd "$(dirname "$0")" && pwd)"
CLI="$BUILD/src/cli/tallywise-cli"
BENCH="$BUILD/bench/tw-bench-automation"
for f in "$CLI" "$BENCH" "$SERVER"; do [ -x "$f" ] || { echo "build first: $f" >&2; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc="$work/page.docx"
python3 "$here/gen_docx.py" "$doc" 1
export TALLYWISE_HOME="$work/home" QT_QPA_PLATFORM=offscreen

best=""
for _ in 1 2 3 4 5; do
  /usr/bin/time -f '%e' -o "$work/t" "$CLI" count --quiet --format json "$doc" > /dev/null
  s=$(tail -n 1 "$work/t")
  if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$s"; fi
done
printf 'tallywise-cli count, whole process (best of 5):   %7.2f ms\n' "$(awk -v s="$best" 'BEGIN { print s * 1000 }')"
dbus-run-session -- "$BENCH" "$SERVER" "$doc" 50 2> /dev/null
