#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tallywise-cli count` on a generated folder of small mixed documents (text in three
# encodings, HTML, XML, PDF, .docx, .odt, .xlsx) with one job against two (or the jobs given), and
# checks that both give the same output.
# Usage: bench/parallel_count.sh [FILES] [BUILD_DIR] [JOBS...]   (defaults: 2000 build 1 2)
set -euo pipefail
FILES=${1:-2000}
BUILD=${2:-build}
shift $(( $# > 2 ? 2 : $# ))
JOBS=("$@")
[ ${#JOBS[@]} -gt 0 ] || JOBS=(1 2)
CLI="$BUILD/src/cli/tallywise-cli"
GEN="$BUILD/bench/tw-gen-mixed"
[ -x "$CLI" ] && [ -x "$GEN" ] || { echo "build first (scripts/setup)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$GEN" "$work/docs" "$FILES"
export TALLYWISE_HOME="$work/home"
echo "corpus: $FILES files, $(du -sh "$work/docs" | cut -f1), $(nproc) cores"
run() { "$CLI" count --quiet --format json -j "$1" "$work/docs" > "$work/out-$1.json" 2> "$work/err-$1.txt" || true; }
cat "$work"/docs/* > /dev/null  # warm the page cache
if command -v hyperfine > /dev/null; then
  cmds=()
  for j in "${JOBS[@]}"; do cmds+=("$CLI count --quiet --format json -j $j $work/docs"); done
  hyperfine --warmup 1 --runs 5 --ignore-failure "${cmds[@]}"
  for j in "${JOBS[@]}"; do run "$j"; done
else
  for j in "${JOBS[@]}"; do
    best=""
    for _ in 1 2 3 4 5; do
      /usr/bin/time -f '%e %M' -o "$work/t" "$CLI" count --quiet --format json -j "$j" "$work/docs" \
        > "$work/out-$j.json" 2> "$work/err-$j.txt" || true
      read -r s kib < <(tail -n 1 "$work/t")  # after "Command exited with non-zero status" if any
      if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; bestkib=$kib; fi
    done
    printf -- "-j %-3s best of 5: %6.2f s  peak %6.1f MB\n" "$j" "$best" "$(awk -v k="$bestkib" 'BEGIN { print k / 1024 }')"
  done
fi
for j in "${JOBS[@]:1}"; do
  if cmp -s "$work/out-${JOBS[0]}.json" "$work/out-$j.json" && cmp -s "$work/err-${JOBS[0]}.txt" "$work/err-$j.txt"; then
    echo "-j $j: same output as -j ${JOBS[0]}"
  else
    echo "-j $j: OUTPUT DIFFERS from -j ${JOBS[0]}" >&2
    exit 1
  fi
done
