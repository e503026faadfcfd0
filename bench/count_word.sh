#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `tallywise-cli count` on a generated Word document (default 300 pages) against
# `pandoc -t plain` and `docx2txt` on the same file in the same run, with peak memory; then
# a zip bomb (a part that inflates to 1.1 GiB), which must fail fast with a clear error.
# Usage: bench/count_word.sh [PAGES] [BUILD_DIR]
set -euo pipefail
PAGES=${1:-300}
BUILD=${2:-build}
here="$(cd "$(dirname "$0")" && pwd)"
CLI="$BUILD/src/cli/tallywise-cli"
[ -x "$CLI" ] || { echo "build first (scripts/setup)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc="$work/report.docx"
python3 "$here/gen_docx.py" "$doc" "$PAGES"

measure() {  # prints: seconds peak_kib (best of three runs)
  local best=""
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$work/t" "$@" > "$work/out" 2> /dev/null || true
    read -r s k < <(tail -n 1 "$work/t")
    if [ -z "$best" ] || awk -v a="$s" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$s $k"; fi
  done
  echo "$best"
}
cat "$doc" > /dev/null
read -r tw_s tw_kib < <(measure "$CLI" count --quiet --format json "$doc")
words=$("$CLI" count --quiet --format json "$doc" | python3 -c 'import json,sys; print(json.load(sys.stdin)["files"][0]["Words & numbers"])')
printf 'document: %s pages, %s KB, %s words and numbers\n' "$PAGES" "$(( $(stat -c %s "$doc") / 1024 ))" "$words"
printf 'tallywise-cli count: %6.2f s  peak %7.1f MB\n' "$tw_s" "$(awk -v k="$tw_kib" 'BEGIN { print k / 1024 }')"
for tool in pandoc docx2txt; do
  if ! command -v "$tool" > /dev/null; then
    printf '%-19s  (not installed)\n' "$tool:"
    continue
  fi
  if [ "$tool" = pandoc ]; then set -- pandoc -t plain "$doc"; else set -- docx2txt "$doc" -; fi
  read -r s k < <(measure "$@")
  printf '%-19s %6.2f s  peak %7.1f MB  (tallywise %.1fx faster)\n' "$tool:" "$s" "$(awk -v k="$k" 'BEGIN { print k / 1024 }')" \
    "$(awk -v a="$s" -v b="$tw_s" 'BEGIN { print (b > 0 ? a / b : 0) }')"
done

# Zip bomb: word/document.xml inflates to 1.1 GiB of zeros from a few MB.
python3 - "$work/bomb.docx" <<'PY'
import sys, zipfile, zlib
chunk = zlib.compressobj(9, zlib.DEFLATED, -15)
z = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
           '<Relationship Id="r" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
with z.open("word/document.xml", "w", force_zip64=True) as f:
    block = b"\0" * (1 << 20)
    for _ in range(1100):
        f.write(block)
z.close()
PY
/usr/bin/time -f '%e %M' -o "$work/t" "$CLI" count --quiet --format json "$work/bomb.docx" > /dev/null 2> "$work/err" || true
read -r s k < <(tail -n 1 "$work/t")
printf 'zip bomb (%s KB -> 1.1 GiB): %6.2f s  peak %7.1f MB  error: %s\n' "$(( $(stat -c %s "$work/bomb.docx") / 1024 ))" "$s" \
  "$(awk -v k="$k" 'BEGIN { print k / 1024 }')" "$(tr '\n' ' ' < "$work/err")"
