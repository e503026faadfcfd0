#!/usr/bin/env bash
# Times `tallywise-cli count --format json` (full statistics, repetitions on) on a generated
# plain-text corpus against `wc -w` on the same file, and reports peak memory.
# Usage: bench/count_text.sh [MEGABYTES] [BUILD_DIR]
set -euo pipefail
MB=${1:-100}
BUILD=${2:-build}
CLI="$BUILD/src/cli/tallywise-cli"
GEN="$BUILD/bench/tw-gen-corpus"
[ -x "$CLI" ] && [ -x "$GEN" ] || { echo "build first (scripts/setup)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus="$work/corpus.txt"
"$GEN" "$corpus" "$MB"
size=$(stat -c %s "$corpus")

measure() {  # prints: seconds peak_kib
  /usr/bin/time -f '%e %M' -o "$work/t" "$@" > /dev/null
  cat "$work/t"
}
cat "$corpus" > /dev/null  # warm the page cache for both
read -r wc_s wc_kib < <(measure wc -w "$corpus")
read -r tw_s tw_kib < <(measure "$CLI" count --quiet --format json "$corpus")
awk -v size="$size" -v wc="$wc_s" -v tw="$tw_s" -v twk="$tw_kib" -v wck="$wc_kib" 'BEGIN {
  mb = size / 1048576
  printf "corpus: %.1f MB\n", mb
  printf "wc -w:          %6.2f s  peak %7.1f MB\n", wc, wck / 1024
  printf "tallywise-cli:  %6.2f s  peak %7.1f MB  (%.1f MB/s)\n", tw, twk / 1024, (tw > 0 ? mb / tw : 0)
  printf "time ratio %.2fx (goal <= 3x), memory %.2fx file size (goal < 5x)\n", (wc > 0 ? tw / wc : 0), twk * 1024 / size
}'
