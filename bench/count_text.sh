#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Plain text: `tallywise-cli count --format json` (full statistics, repetitions on) against
# `LC_ALL=C.UTF-8 wc -w` on the same generated file, run in pairs in the same run, CPU time
# (user + sys) and peak memory; medians of the pairs. Three workloads of MEGABYTES each:
#   natural    words from a Zipf-like vocabulary of 50,000, sentences, numbers, a few non-ASCII
#   vocabulary 1.3 M distinct words drawn evenly (a word list, codes, names)
#   overflow   3 M distinct words: more than a tally holds (2,097,152), must fail with
#              "Not enough memory to process text"
# With GIGA=1 it also measures the peak memory of a 1 GiB text (the read limit).
# TW_CLI names another tallywise-cli to measure (for example the main branch's, for before and
# after figures).
# Usage: bench/count_text.sh [MEGABYTES] [BUILD_DIR] [RUNS]
set -euo pipefail
MB=${1:-100}
BUILD=${2:-build}
RUNS=${3:-5}
CLI="${TW_CLI:-$BUILD/src/cli/tallywise-cli}"
GEN="$BUILD/bench/tw-gen-corpus"
[ -x "$CLI" ] && [ -x "$GEN" ] || { echo "build first (scripts/setup tallywise-cli tw-gen-corpus)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TALLYWISE_HOME="$work/home"

# Runs a command once: prints cpu_seconds peak_kib exit_code.
measure() {
  local rc=0
  /usr/bin/time -f '%U %S %M' -o "$work/t" "$@" > "$work/out" 2> "$work/err" || rc=$?
  # A failing command has a first line of its own ("Command exited with non-zero status").
  tail -n 1 "$work/t" | awk -v rc="$rc" '{ printf "%.2f %d %d\n", $1 + $2, $3, rc }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start; $RUNS pairs per workload"
workload() {  # name distinct
  local name=$1 distinct=$2 file="$work/$1.txt"
  "$GEN" "$file" "$MB" 42 "$distinct"
  local size
  size=$(stat -c %s "$file")
  cat "$file" > /dev/null  # warm the page cache for both
  : > "$work/wc" ; : > "$work/tw" ; : > "$work/ratio"
  local tw_kib=0 tw_rc=0
  for _ in $(seq "$RUNS"); do
    read -r wc_s _ _ < <(measure env LC_ALL=C.UTF-8 wc -w "$file")
    read -r tw_s tw_kib tw_rc < <(measure "$CLI" count --quiet --format json "$file")
    echo "$wc_s" >> "$work/wc"
    echo "$tw_s" >> "$work/tw"
    awk -v a="$tw_s" -v b="$wc_s" 'BEGIN { print (b > 0 ? a / b : 0) }' >> "$work/ratio"
  done
  local outcome
  if [ "$tw_rc" -eq 0 ]; then
    outcome="counted, $(python3 -c 'import json,sys; f=json.load(open(sys.argv[1]))["files"][0]; print(f["Unique words"], "distinct words,", f["Unique sentences"], "distinct sentences")' "$work/out")"
  else
    outcome="failed: $(head -n 1 "$work/err")"
  fi
  printf '%-10s %6.1f MB  wc -w %5.2f s  tallywise %5.2f s  ratio %5.2fx (median of pairs)  peak %6.1f MB = %.2fx file  [%s]\n' \
    "$name" "$(awk -v s="$size" 'BEGIN { print s / 1048576 }')" "$(median < "$work/wc")" "$(median < "$work/tw")" \
    "$(median < "$work/ratio")" "$(awk -v k="$tw_kib" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$tw_kib" -v s="$size" 'BEGIN { print k * 1024 / s }')" "$outcome"
  rm -f "$file"
}
workload natural 0
workload vocabulary 1300000
workload overflow 3000000

if [ "${GIGA:-0}" = 1 ]; then
  # The largest text that is read: 1 GiB (the natural corpus, cut to the limit).
  "$GEN" "$work/giga.txt" 1024 42 0
  truncate -s 1073741824 "$work/giga.txt"
  read -r s kib rc < <(measure "$CLI" count --quiet --format json "$work/giga.txt")
  printf 'giga       1024.0 MB  tallywise %5.2f s  peak %6.1f MB  exit %s\n' "$s" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" "$rc"
fi
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
