#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory and time of `tallywise-cli count` on packages whose parts inflate to hundreds of
# megabytes from a few (bench/gen_bigparts.py), next to a real-looking 100 MB document.xml
# (bench/gen_docx.py). No input may take more than 1.5 GB; refused ones must say why.
# Usage: bench/package_memory.sh [BUILD_DIR]
set -euo pipefail
BUILD=${1:-build}
here="$(cd "$(dirname "$0")" && pwd)"
CLI="$BUILD/src/cli/tallywise-cli"
[ -x "$CLI" ] || { echo "build first (scripts/setup)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/gen_docx.py" "$work/real100.docx" 38500 > /dev/null
python3 "$here/gen_bigparts.py" dense-docx "$work/dense250.docx" 250
python3 "$here/gen_bigparts.py" text-docx "$work/text250.docx" 250
python3 "$here/gen_bigparts.py" text-docx "$work/text1000.docx" 1000
python3 "$here/gen_bigparts.py" headers-docx "$work/headers3x250.docx" 250
python3 "$here/gen_bigparts.py" sheet-xlsx "$work/sheet2x120.xlsx" 120
python3 "$here/gen_bigparts.py" odt "$work/content250.odt" 250

printf '%-20s %8s %8s %9s  %s\n' file "zip MB" seconds "peak MB" "words / message"
for f in real100.docx dense250.docx text250.docx text1000.docx headers3x250.docx sheet2x120.xlsx content250.odt; do
  /usr/bin/time -f '%e %M' -o "$work/t" "$CLI" count --quiet --format json "$work/$f" > "$work/out" 2> "$work/err" || true
  read -r s k < <(tail -n 1 "$work/t")
  words=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["files"][0]["Words & numbers"])' "$work/out" 2> /dev/null || echo "?")
  msg=$( (grep -v '^\s*$' "$work/err" || true) | head -n 1 | sed 's/^.*: \([A-Z]\)/\1/' | cut -c1-90)
  printf '%-20s %8.1f %8.2f %9.1f  %s %s\n' "$f" "$(awk -v b="$(stat -c %s "$work/$f")" 'BEGIN { print b / 1048576 }')" "$s" \
    "$(awk -v k="$k" 'BEGIN { print k / 1024 }')" "$words" "$msg"
done
