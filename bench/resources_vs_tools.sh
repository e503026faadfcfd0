#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Markdown, JSON and YAML resources of tens of MB (made from the plain-text corpus) counted by
# `tallywise-cli count` against a standard tool reading the same file, in turns in one run
# (tw-bench-paired: medians of CPU time and their ratio): Markdown against `cmark-gfm -t plaintext`
# (the GitHub CommonMark renderer), JSON against `jq -r '.. | strings'` (every string value),
# YAML against Python's yaml.load with the libyaml loader (CSafeLoader). Then the peak memory of
# one run of each (GNU time), beside the file's size.
#
# usage: bench/resources_vs_tools.sh [BUILD_DIR] [MB] [RUNS]    (defaults: build 30 5)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
MB=${2:-30}
RUNS=${3:-5}
CLI=$BUILD/src/cli/tallywise-cli
for tool in "$CLI" "$BUILD/bench/tw-bench-paired" "$BUILD/bench/tw-gen-corpus"; do
  [ -x "$tool" ] || { echo "missing $tool: build tallywise-cli tw-bench-paired tw-gen-corpus" >&2; exit 2; }
done
for tool in cmark-gfm jq python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (Debian packages cmark-gfm, jq, python3-yaml, time)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$BUILD/bench/tw-gen-corpus" "$work/text.txt" "$MB" 1
# The corpus's lines become Markdown blocks (headings, paragraphs with emphasis and links, list
# items, table rows, code) and the string values of a nested resource tree (groups of 50 keys).
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
lines = [l.rstrip('\n') for l in open(f"{work}/text.txt", encoding="utf-8") if l.strip()]
with open(f"{work}/big.md", "w", encoding="utf-8") as md:
    for i, l in enumerate(lines):
        k = i % 10
        w = l.split(' ')
        if k == 0:
            md.write(f"## {l}\n\n")
        elif k in (1, 2, 3):
            if len(w) > 3:
                w[1] = f"**{w[1]}**"
                w[3] = f"[{w[3]}](https://example.org/{i})"
            md.write(' '.join(w) + "\n\n")
        elif k in (4, 5):
            md.write(f"- {l}\n" + ("\n" if k == 5 else ""))
        elif k == 6:
            md.write(f"| a | b |\n|---|---|\n| {l} | `{i}` |\n\n")
        elif k == 7:
            md.write(f"> {l}\n\n")
        elif k == 8:
            md.write(f"```\n{l}\n```\n\n")
        else:
            md.write(f"{l}\n\n")
tree = {}
for i, l in enumerate(lines):
    tree.setdefault(f"group_{i // 50}", {})[f"key_{i}"] = l
with open(f"{work}/big.json", "w", encoding="utf-8") as f:
    json.dump(tree, f, ensure_ascii=False, indent=2)
with open(f"{work}/big.yaml", "w", encoding="utf-8") as f:
    for g, items in tree.items():
        f.write(f"{g}:\n")
        for k, v in items.items():
            f.write(f"  {k}: {json.dumps(v, ensure_ascii=False)}\n")
PY
rm "$work/text.txt"
for f in big.md big.json big.yaml; do
  printf '%s: %s MB\n' "$f" "$(($(stat -c %s "$work/$f") / 1000000))"
  cat "$work/$f" >/dev/null
done
printf 'load average %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise (Markdown)" "$CLI" count --quiet --no-repetitions --format json "$work/big.md" \
  --cmd "cmark-gfm -t plaintext" cmark-gfm -e table -e autolink -t plaintext "$work/big.md"
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise (JSON)" "$CLI" count --quiet --no-repetitions --format json "$work/big.json" \
  --cmd "jq -r '.. | strings'" jq -r '.. | strings' "$work/big.json"
"$BUILD/bench/tw-bench-paired" --runs "$RUNS" \
  --cmd "tallywise (YAML)" "$CLI" count --quiet --no-repetitions --format json "$work/big.yaml" \
  --cmd "python3 yaml CSafeLoader" /usr/bin/python3 -c 'import sys, yaml; yaml.load(open(sys.argv[1], "rb"), Loader=yaml.CSafeLoader)' "$work/big.yaml"
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
for f in big.md big.json big.yaml; do
  printf '%s (%s MB): tallywise peak %s MB' "$f" "$(($(stat -c %s "$work/$f") / 1000000))" \
    "$(($(peak "$CLI" count --quiet --no-repetitions --format json "$work/$f") / 1024))"
  case $f in
    big.md) printf ', cmark-gfm %s MB\n' "$(($(peak cmark-gfm -e table -t plaintext "$work/$f") / 1024))" ;;
    big.json) printf ', jq %s MB\n' "$(($(peak jq -r '.. | strings' "$work/$f") / 1024))" ;;
    big.yaml) printf ', python3 yaml %s MB\n' "$(($(peak /usr/bin/python3 -c 'import sys, yaml; yaml.load(open(sys.argv[1], "rb"), Loader=yaml.CSafeLoader)' "$work/$f") / 1024))" ;;
  esac
done
