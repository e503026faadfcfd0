#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Translation files: a generated XLIFF 1.2 and TMX file read by their reader against the XML
# reader on the very same bytes (the file copied to .xml), and a PO file against
# `LC_ALL=C.UTF-8 wc -w`, each pair run in turns (tw-bench-paired): medians of CPU time and of
# the per-round ratio. "extract" is tw-bench-extract (the reader alone); the peak memory of the
# reader and of `tallywise-cli count` (reader, counting and tallies) is shown against the file
# size. Needs python3 and /usr/bin/time.
#
# usage: bench/translation_files.sh [BUILD_DIR] [MEGABYTES] [RUNS]   (defaults: build 100 5)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
MB=${2:-100}
RUNS=${3:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$BUILD/src/cli/tallywise-cli
EXTRACT=$BUILD/bench/tw-bench-extract
PAIRED=$BUILD/bench/tw-bench-paired
for tool in "$CLI" "$EXTRACT" "$PAIRED" "$BUILD/bench/tw-gen-corpus"; do
  [ -x "$tool" ] || { echo "missing $tool: build tallywise-cli tw-bench-extract tw-bench-paired tw-gen-corpus" >&2; exit 2; }
done
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "files in $work" >&2 || trap 'rm -rf "$work"' EXIT
export TALLYWISE_HOME="$work/home"

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at start; $RUNS rounds per pair"
echo "generating..." >&2
# The units hold about 40% of the corpus' bytes again as markup.
"$BUILD/bench/tw-gen-corpus" "$work/corpus.txt" "$((MB * 45 / 100))" 7
for kind in xliff tmx po; do
  python3 "$HERE/gen_translation.py" "$kind" "$work/corpus.txt" "$work/big.$kind"
done
rm -f "$work/corpus.txt"
mv "$work/big.xliff" "$work/big.xlf"
cp "$work/big.xlf" "$work/xlf-as.xml"
cp "$work/big.tmx" "$work/tmx-as.xml"

peak() {  # command...: peak resident memory in MB
  /usr/bin/time -f '%M' -o "$work/t" "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.1f", $1 / 1024 }' "$work/t" | tail -n 1
}
size_mb() { awk -v s="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", s / 1048576 }'; }

for f in big.xlf big.tmx big.po; do
  file=$work/$f
  echo
  echo "== $f: $(size_mb "$file") MB; extract: $("$EXTRACT" "$file" 1 | sed 's/.* seconds=/seconds=/')"
  case $f in
    big.xlf) peer=(--cmd "xml reader" "$EXTRACT" "$work/xlf-as.xml" 1) ;;
    big.tmx) peer=(--cmd "xml reader" "$EXTRACT" "$work/tmx-as.xml" 1) ;;
    big.po) peer=(--cmd "wc -w" env LC_ALL=C.UTF-8 wc -w "$file") ;;
  esac
  "$PAIRED" --runs "$RUNS" --cmd "$f reader" "$EXTRACT" "$file" 1 "${peer[@]}"
  reader=$(peak "$EXTRACT" "$file" 1)
  count=$(peak "$CLI" count --quiet --format json "$file")
  printf 'peak memory: reader %s MB = %.2fx file; tallywise-cli count %s MB = %.2fx file\n' \
    "$reader" "$(awk -v a="$reader" -v b="$(size_mb "$file")" 'BEGIN { print a / b }')" \
    "$count" "$(awk -v a="$count" -v b="$(size_mb "$file")" 'BEGIN { print a / b }')"
done
echo
echo "xml reader on the same XLIFF: peak $(peak "$EXTRACT" "$work/xlf-as.xml" 1) MB"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
