#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Wraps a plain-text corpus (tw-gen-corpus) into a translation file of about the same size:
each line becomes a unit whose source is the line and whose target is the next line.

usage: gen_translation.py xliff|tmx|po CORPUS OUTPUT

XLIFF 1.2 units carry an inline code, a state and a note; TMX units two variants with an inline
code; PO entries a reference, a flag every tenth entry, and strings wrapped at 76 columns as
gettext writes them, with escapes."""
import sys


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def po_string(keyword, s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if len(s) <= 70:
        return f'{keyword} "{s}"\n'
    out = [f'{keyword} ""']
    while s:
        cut = s.rfind(" ", 0, 70) + 1 if len(s) > 70 else len(s)
        if cut <= 0:
            cut = min(len(s), 70)
        out.append(f'"{s[:cut]}"')
        s = s[cut:]
    return "\n".join(out) + "\n"


def main():
    kind, corpus, output = sys.argv[1:4]
    with open(corpus, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    with open(output, "w", encoding="utf-8") as out:
        if kind == "xliff":
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n<xliff version="1.2" '
                      'xmlns="urn:oasis:names:tc:xliff:document:1.2">\n<file source-language="en" '
                      'target-language="de" datatype="plaintext" original="corpus.txt">\n<body>\n')
        elif kind == "tmx":
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n<tmx version="1.4">\n<header srclang="en" '
                      'datatype="plaintext" segtype="sentence" adminlang="en" o-tmf="corpus" '
                      'creationtool="gen_translation.py" creationtoolversion="1"/>\n<body>\n')
        else:
            out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for i, source in enumerate(lines):
            target = lines[(i + 1) % len(lines)]
            if kind == "xliff":
                s, t = xml_escape(source), xml_escape(target)
                out.write(f'<trans-unit id="{i}">\n<source>{s} <x id="1"/></source>\n'
                          f'<target state="{"new" if i % 10 == 0 else "translated"}">{t} <x id="1"/></target>\n'
                          f'<note>line {i}</note>\n</trans-unit>\n')
            elif kind == "tmx":
                s, t = xml_escape(source), xml_escape(target)
                out.write(f'<tu tuid="{i}">\n<tuv xml:lang="en-US"><seg>{s}<ph x="1">&lt;br/&gt;</ph></seg></tuv>\n'
                          f'<tuv xml:lang="de-DE"><seg>{t}</seg></tuv>\n</tu>\n')
            else:
                out.write(f"#: corpus.txt:{i}\n")
                if i % 10 == 0:
                    out.write("#, fuzzy\n")
                out.write(po_string("msgid", source))
                out.write(po_string("msgstr", target))
                out.write("\n")
        if kind == "xliff":
            out.write("</body>\n</file>\n</xliff>\n")
        elif kind == "tmx":
            out.write("</body>\n</tmx>\n")


if __name__ == "__main__":
    main()
