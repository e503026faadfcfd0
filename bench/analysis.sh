#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The translation analysis, whole-process runs of tallywise-cli on a generated job
# (gen_analysis.py: Zipf-like words, a tenth repeated, a tenth changed slightly) and a TMX:
#   1. SEGMENTS segments against a TMX of UNITS units: `analyze --tm` CPU time (user + sys)
#      and peak memory (the bar: 100,000 against 500,000 in at most 20 s and under 2 GB);
#   2. the same job without memory, `analyze` paired with `count` of the same files
#      (tw-bench-paired, medians; the bar: at most 1.5x);
#   3. the index as the memory grows: 1 k, 10 k, 100 k, 1 M units against a job of 10,000
#      segments (tw-bench-analysis: candidates met, distances computed, index size).
# Usage: bench/analysis.sh [SEGMENTS] [UNITS] [BUILD_DIR] [RUNS]
set -euo pipefail
SEGMENTS=${1:-100000}
UNITS=${2:-500000}
BUILD=${3:-build}
RUNS=${4:-3}
CLI="${TW_CLI:-$BUILD/src/cli/tallywise-cli}"
PAIRED="$BUILD/bench/tw-bench-paired"
ALONE="$BUILD/bench/tw-bench-analysis"
HERE=$(dirname "$0")
[ -x "$CLI" ] && [ -x "$PAIRED" ] && [ -x "$ALONE" ] \
  || { echo "build first (scripts/setup tallywise-cli tw-bench-paired tw-bench-analysis)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TALLYWISE_HOME="$work/home"

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start"
python3 "$HERE/gen_analysis.py" "$work/big" "$SEGMENTS" "$UNITS"
echo "job: $SEGMENTS segments in $(ls "$work/big/job" | wc -l) files, $(du -sh "$work/big/job" | cut -f1); memory: $UNITS units, $(du -h "$work/big/memory.tmx" | cut -f1)"

/usr/bin/time -f '%U %S %M' -o "$work/t" "$CLI" analyze --quiet -j 1 --format json --tm "$work/big/memory.tmx" "$work/big/job" > "$work/out"
read -r user sys kib < "$work/t"
printf 'analyze with the memory: %.2f s CPU (user %.2f, sys %.2f), peak %.1f MB\n' \
  "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$user" "$sys" "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')"
python3 -c 'import json,sys; t=json.load(open(sys.argv[1]))["totals"]; print("  bands (words):", ", ".join("%s %d" % (k, v["words"]) for k, v in t["bands"].items()), "; weighted", round(t["weighted_words"], 2))' "$work/out"

echo "without memory, paired with count (-j 1 both):"
"$PAIRED" --runs "$RUNS" --cmd analyze "$CLI" analyze --quiet -j 1 --format json "$work/big/job" \
  --cmd count "$CLI" count --quiet -j 1 --format json "$work/big/job"

echo "the index as the memory grows (a job of 10,000 segments against it):"
for units in 1000 10000 100000 1000000; do
  python3 "$HERE/gen_analysis.py" "$work/m$units" 10000 "$units" 2 7
  printf '%8d units: ' "$units"
  "$ALONE" "$work/m$units/job" "$work/m$units/memory.tmx"
  rm -rf "$work/m$units"
done
