#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A large HTML page (generated from the plain-text corpus by tw-gen-markup) counted by
# `tallywise-cli count` against `sed 's/<[^>]*>//g'` on the same file, in turns in one run
# (tw-bench-paired): medians of CPU time (user + system) and their ratio. Counted without the
# repetition tallies (--no-repetitions) and with them; sed runs in the C locale (bytes, its
# fastest) and in the environment's UTF-8 locale. With the tallies, a page this large holds more
# distinct sentences than the tally's 2,097,152 entries: the run ends with "Not enough memory to
# process text", and what is measured is the work up to there. So the tallies are also measured
# on a page of REP_MB (about 1.5 M distinct sentences at 100 MB), which is counted to its end.
#
# usage: bench/html_vs_sed.sh [BUILD_DIR] [HTML_MB] [RUNS] [REP_MB]    (defaults: build 150 5 100)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
MB=${2:-150}
RUNS=${3:-5}
REP_MB=${4:-100}
CLI=$BUILD/src/cli/tallywise-cli
for tool in "$CLI" "$BUILD/bench/tw-bench-paired" "$BUILD/bench/tw-gen-corpus" "$BUILD/bench/tw-gen-markup"; do
  [ -x "$tool" ] || { echo "missing $tool: build tallywise-cli tw-bench-paired tw-gen-corpus tw-gen-markup" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The markup adds about 40% to the text.
page() {  # MEGABYTES FILE
  "$BUILD/bench/tw-gen-corpus" "$work/text.txt" "$(($1 * 72 / 100))" 1
  "$BUILD/bench/tw-gen-markup" html "$work/text.txt" "$2"
  rm "$work/text.txt"
}
page "$MB" "$work/big.html"
printf 'HTML page: %s MB; load average %s\n' "$(($(stat -c %s "$work/big.html") / 1000000))" "$(cut -d' ' -f1-3 /proc/loadavg)"
cat "$work/big.html" >/dev/null
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise --no-repetitions" "$CLI" count --quiet --no-repetitions --format json "$work/big.html" \
  --cmd "sed (LC_ALL=C)" env LC_ALL=C sed 's/<[^>]*>//g' "$work/big.html" \
  --cmd "sed (LC_ALL=C.UTF-8)" env LC_ALL=C.UTF-8 sed 's/<[^>]*>//g' "$work/big.html"
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise (repetitions)" "$CLI" count --quiet --format json "$work/big.html" \
  --cmd "sed (LC_ALL=C)" env LC_ALL=C sed 's/<[^>]*>//g' "$work/big.html"
rm "$work/big.html"
page "$REP_MB" "$work/rep.html"
printf 'HTML page: %s MB, counted to its end with the tallies: %s\n' "$(($(stat -c %s "$work/rep.html") / 1000000))" \
  "$("$CLI" count --quiet --format json "$work/rep.html" | python3 -c 'import json,sys; f=json.load(sys.stdin)["files"][0]; print(f["Unique words"], "distinct words,", f["Unique sentences"], "distinct sentences")')"
cat "$work/rep.html" >/dev/null
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise (repetitions)" "$CLI" count --quiet --format json "$work/rep.html" \
  --cmd "sed (LC_ALL=C)" env LC_ALL=C sed 's/<[^>]*>//g' "$work/rep.html"
