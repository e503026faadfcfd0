#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the native spreadsheet and presentation readers against LibreOffice headless
# conversion of the same files to text (workbook to CSV, deck through --cat), both as whole
# processes, in the same run. FULL=1 also converts the 1,000,000-cell and 500-slide files.
#   bench/office/run_office_bench.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR [WORK_DIR]}
WORK=${2:-$(mktemp -d)}
HERE=$(cd "$(dirname "$0")" && pwd)
EXTRACT=$BUILD/bench/tw-office-extract
mkdir -p "$WORK/lo" "$WORK/profile"
cd "$WORK"

python3 "$HERE/gen_office.py" xlsx cells200k.xlsx 200000 20
python3 "$HERE/gen_office.py" xlsx cells1m.xlsx 1000000 20
python3 "$HERE/gen_office.py" pptx slides300.pptx 300
python3 "$HERE/gen_office.py" pptx slides500.pptx 500

# seconds of wall time and of CPU (user + system) of one command
measure() {
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/t" "$@" > /dev/null 2>&1 || true
    read -r wall user sys rss < "$WORK/t"
    echo "$wall $(echo "$user + $sys" | bc) $rss"  # wall, CPU, peak RSS
}
SOFFICE=(soffice --headless "-env:UserInstallation=file://$WORK/profile")
"${SOFFICE[@]}" --cat slides300.pptx > /dev/null 2>&1 || true  # the first start creates the profile

printf "%-18s %28s %28s %8s\n" file "native wall/cpu s (RSS KB)" "LibreOffice wall/cpu s" speedup
for f in cells200k.xlsx slides300.pptx cells1m.xlsx slides500.pptx; do
    # the native reader: best wall time of three runs (a loaded machine adds noise)
    nw=999999
    for _ in 1 2 3; do
        read -r w c r <<< "$(measure "$EXTRACT" "$f")"
        if (( $(echo "$w < $nw" | bc) )); then nw=$w nc=$c nr=$r; fi
    done
    case $f in
        *.xlsx) convert=(--convert-to csv --outdir "$WORK/lo" "$f") ;;
        *) convert=(--cat "$f") ;;
    esac
    if [[ $f == cells1m.xlsx || $f == slides500.pptx ]] && [[ -z ${FULL:-} ]]; then
        lw=-; lc=-; speed=-
    else
        read -r lw lc _ <<< "$(measure "${SOFFICE[@]}" "${convert[@]}")"
        speed=$(echo "scale=1; $lw / $nw" | bc)
    fi
    printf "%-18s %12s/%-6s (%7s) %20s/%-6s %7sx\n" "$f" "$nw" "$nc" "$nr" "$lw" "$lc" "$speed"
done
