#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Extraction throughput in one run: a generated HTML page, XML document and multi-page PDF, read
# by Tallywise and by standard tools (pdftotext, xmllint). Every figure is the best of RUNS
# whole-process runs; MB/s is input size over wall time, and over user + system CPU time (the
# steadier figure on a busy machine). "extract" is tw-bench-extract (our
# extraction alone, no counting); "cli count" is tallywise-cli count --format json --no-repetitions
# (extraction and counting; the frequency tallies hold 2,097,152 entries, which a corpus this
# large overflows). Needs poppler-utils, libxml2-utils, time and LibreOffice (for the PDF).
#
# usage: bench/extraction.sh [BUILD_DIR] [HTML_MB] [XML_MB] [PDF_TEXT_MB]
#        (defaults: build 200 100 2; RUNS=3; KEEP=1 keeps the generated files)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
HTML_MB=${2:-200}
XML_MB=${3:-100}
PDF_MB=${4:-2}
RUNS=${RUNS:-3}
CLI=$BUILD/src/cli/tallywise-cli
EXTRACT=$BUILD/bench/tw-bench-extract
for tool in "$CLI" "$EXTRACT" "$BUILD/bench/tw-gen-corpus" "$BUILD/bench/tw-gen-markup"; do
  [ -x "$tool" ] || { echo "missing $tool: build the project (targets tallywise-cli tw-bench-extract tw-gen-corpus tw-gen-markup)" >&2; exit 2; }
done
for tool in pdftotext xmllint soffice /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/setup)" >&2; exit 2; }
done

work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "files in $work" >&2 || trap 'rm -rf "$work"' EXIT

echo "generating corpora..." >&2
"$BUILD/bench/tw-gen-corpus" "$work/html.txt" "$((HTML_MB * 72 / 100))" 1
"$BUILD/bench/tw-gen-markup" html "$work/html.txt" "$work/big.html"
"$BUILD/bench/tw-gen-corpus" "$work/xml.txt" "$((XML_MB * 74 / 100))" 2
"$BUILD/bench/tw-gen-markup" xml "$work/xml.txt" "$work/big.xml"
"$BUILD/bench/tw-gen-corpus" "$work/pdf.txt" "$PDF_MB" 3
soffice -env:UserInstallation="file://$work/lo-profile" --headless --convert-to pdf --outdir "$work" \
  "$work/pdf.txt" >/dev/null 2>&1
mv "$work/pdf.pdf" "$work/big.pdf"
rm -f "$work"/*.txt

# best_of LABEL FILE COMMAND...: best wall time of RUNS runs, with its CPU time.
best_of() {
  local label=$1 file=$2
  shift 2
  local best="" line
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
      echo "$label failed: $(tail -3 "$work/err")" >&2
      return 0
    }
    line=$(tail -1 "$work/time")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  local bytes
  bytes=$(stat -c %s "$file")
  awk -v label="$label" -v bytes="$bytes" -v t="$best" 'BEGIN {
    split(t, f, " "); wall = f[1] + 0; cpu = f[2] + f[3]
    printf "%-26s %9.1f MB %8.2f s %9.1f MB/s %8.2f s %9.1f MB/s\n", label, bytes / 1e6, wall, \
      (wall > 0 ? bytes / 1e6 / wall : 0), cpu, (cpu > 0 ? bytes / 1e6 / cpu : 0) }'
}

pages=$(pdfinfo "$work/big.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
printf "%-26s %12s %10s %14s %10s %14s\n" "reader" "input" "wall" "wall MB/s" "cpu" "cpu MB/s"
best_of "html extract" "$work/big.html" "$EXTRACT" "$work/big.html" 1
best_of "html cli count" "$work/big.html" "$CLI" count --quiet --no-repetitions --format json "$work/big.html"
best_of "xml extract" "$work/big.xml" "$EXTRACT" "$work/big.xml" 1
best_of "xml cli count" "$work/big.xml" "$CLI" count --quiet --no-repetitions --format json "$work/big.xml"
best_of "xml xmllint string(/)" "$work/big.xml" xmllint --xpath 'string(/)' "$work/big.xml"
best_of "pdf extract (${pages:-?} pages)" "$work/big.pdf" "$EXTRACT" "$work/big.pdf" 1
best_of "pdf cli count" "$work/big.pdf" "$CLI" count --quiet --no-repetitions --format json "$work/big.pdf"
best_of "pdf pdftotext" "$work/big.pdf" pdftotext "$work/big.pdf" -
