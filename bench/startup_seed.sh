#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What filling the user's folders from the installed share folder costs a start of
# tallywise-cli: a start without a share folder, a first start (everything copied) and a later
# start (nothing changed since), each the median of RUNS runs of 'tallywise-cli --version'.
# Usage: bench/startup_seed.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-41}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >/dev/null
cli=$tmp/root/usr/bin/tallywise-cli

median_ms() {  # mode
    local i start end times=()
    for ((i = 0; i < runs; i++)); do
        [ "$1" = first ] && rm -rf "$tmp/home"
        start=$(date +%s%N)
        case $1 in
        none) TALLYWISE_HOME=$tmp/home TALLYWISE_SHARE=$tmp/none "$cli" --version >/dev/null ;;
        *) TALLYWISE_HOME=$tmp/home "$cli" --version >/dev/null ;;
        esac
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2) { printf "%.2f", $1 / 1000 }'
}

printf 'start without a share folder: %s ms\n' "$(median_ms none)"
printf 'first start (copies %s files): %s ms\n' "$(find "$tmp/root/usr/share/tallywise" -type f | wc -l)" "$(median_ms first)"
printf 'later start (nothing to do):  %s ms\n' "$(median_ms later)"
