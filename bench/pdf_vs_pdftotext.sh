#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A PDF of about PAGES pages (the plain-text corpus converted by LibreOffice) counted by
# `tallywise-cli count` against `pdftotext F /dev/null`, in turns in one run (tw-bench-paired):
# medians of CPU time (user + system) and their ratio, with the repetition tallies and without
# them (--no-repetitions: extraction and the other counts). Needs LibreOffice and poppler-utils.
#
# usage: bench/pdf_vs_pdftotext.sh [BUILD_DIR] [PAGES] [RUNS]    (defaults: build 1000 9)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
PAGES=${2:-1000}
RUNS=${3:-9}
CLI=$BUILD/src/cli/tallywise-cli
for tool in "$CLI" "$BUILD/bench/tw-bench-paired" "$BUILD/bench/tw-gen-corpus"; do
  [ -x "$tool" ] || { echo "missing $tool: build tallywise-cli tw-bench-paired tw-gen-corpus" >&2; exit 2; }
done
for tool in soffice pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool (see scripts/setup)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LibreOffice sets about 4,370 bytes of this corpus on a page.
"$BUILD/bench/tw-gen-corpus" "$work/corpus.txt" "$((PAGES * 4370 / 1048576 + 1))" 3
head -c "$((PAGES * 4370))" "$work/corpus.txt" | sed '$d' >"$work/big.txt"
soffice -env:UserInstallation="file://$work/lo-profile" --headless --convert-to pdf --outdir "$work" \
  "$work/big.txt" >/dev/null 2>&1
printf 'PDF: %s pages, %s bytes; load average %s\n' "$(pdfinfo "$work/big.pdf" | awk '/^Pages:/ { print $2 }')" \
  "$(stat -c %s "$work/big.pdf")" "$(cut -d' ' -f1-3 /proc/loadavg)"
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise" "$CLI" count --quiet --format json "$work/big.pdf" \
  --cmd "pdftotext" pdftotext "$work/big.pdf" /dev/null
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise --no-repetitions" "$CLI" count --quiet --no-repetitions --format json "$work/big.pdf" \
  --cmd "pdftotext" pdftotext "$work/big.pdf" /dev/null
