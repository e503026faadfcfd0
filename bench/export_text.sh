#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tallywise-cli export` against `tallywise-cli count` on the same generated folder of small
# mixed documents (bench/gen_mixed.cpp), in one run: exporting the text of a batch should take no
# longer than counting it. Both with the default number of jobs; export to standard output (UTF-8)
# and to a file (UTF-16). Best of RUNS each, interleaved so that a busy machine hurts both alike.
# Usage: bench/export_text.sh [FILES] [BUILD_DIR] [RUNS]   (defaults: 2000 build 5)
set -euo pipefail
FILES=${1:-2000}
BUILD=${2:-build}
RUNS=${3:-5}
CLI="$BUILD/src/cli/tallywise-cli"
GEN="$BUILD/bench/tw-gen-mixed"
[ -x "$CLI" ] && [ -x "$GEN" ] || { echo "build first (cmake --build $BUILD --target tallywise-cli tw-gen-mixed)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$GEN" "$work/docs" "$FILES" > /dev/null
export TALLYWISE_HOME="$work/home"
echo "corpus: $FILES files, $(du -sh "$work/docs" | cut -f1), $(nproc) cores"
cat "$work"/docs/* > /dev/null  # warm the page cache
"$CLI" --version > /dev/null     # the first start fills the home folder

declare -A cmd=(
  [count]="$CLI count --quiet --format json $work/docs"
  [export]="$CLI export --quiet $work/docs"
  [export-o]="$CLI export --quiet --force -o $work/export.txt $work/docs"
)
order=(count export export-o)
declare -A best mem
for ((r = 0; r < RUNS; r++)); do
  for name in "${order[@]}"; do
    /usr/bin/time -f '%e %M' -o "$work/t" ${cmd[$name]} > "$work/out-$name" 2> "$work/err-$name" || true
    read -r s kib < <(tail -n 1 "$work/t")
    if [ -z "${best[$name]:-}" ] || awk -v a="$s" -v b="${best[$name]}" 'BEGIN { exit !(a < b) }'; then
      best[$name]=$s; mem[$name]=$kib
    fi
  done
done
for name in "${order[@]}"; do
  printf -- "%-9s best of %d: %6.2f s  peak %6.1f MB\n" "$name" "$RUNS" "${best[$name]}" \
    "$(awk -v k="${mem[$name]}" 'BEGIN { print k / 1024 }')"
done
printf "exported text: %s bytes UTF-8, %s bytes UTF-16\n" "$(wc -c < "$work/out-export")" "$(wc -c < "$work/export.txt")"
# The two exports hold the same text.
iconv -f UTF-16 -t UTF-8 "$work/export.txt" | cmp -s - "$work/out-export" || { echo "export -o and export differ" >&2; exit 1; }
for name in export export-o; do
  if awk -v a="${best[$name]}" -v b="${best[count]}" 'BEGIN { exit !(a <= b * 1.05) }'; then
    echo "$name: no slower than count"
  else
    echo "$name: SLOWER than count (${best[$name]} s against ${best[count]} s)" >&2
  fi
done
