#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a translation job and a translation memory for bench/analysis.sh.

usage: gen_analysis.py OUT_DIR SEGMENTS UNITS [FILES] [SEED]
  OUT_DIR/job/part-NN.txt  SEGMENTS sentences over FILES files (default 20): words of a
                           Zipf-like vocabulary of 30,000, 4 to 24 words, a comma now and
                           then; a tenth repeat an earlier sentence, a tenth an earlier one
                           with one to three words changed
  OUT_DIR/memory.tmx       UNITS units (none when 0): a fifth are sentences of the job, as
                           they stand or changed, the others sentences of their own
"""
import os
import random
import sys
from xml.sax.saxutils import escape


def main():
    out, segments, units = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    files = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 42)
    vocabulary = ["w%x" % i for i in range(30000)]
    weights = [1.0 / (i + 1) for i in range(len(vocabulary))]
    cum = []
    total = 0.0
    for w in weights:
        total += w
        cum.append(total)

    def sentence():
        words = rng.choices(vocabulary, cum_weights=cum, k=rng.randint(4, 24))
        if len(words) > 6 and rng.random() < 0.3:
            words[rng.randint(1, len(words) - 2)] += ","
        words[0] = words[0].capitalize()
        return words

    def changed(words):
        words = list(words)
        for _ in range(rng.randint(1, 3)):
            words[rng.randrange(len(words))] = rng.choices(vocabulary, cum_weights=cum, k=1)[0]
        return words

    job = []
    for i in range(segments):
        r = rng.random()
        if job and r < 0.1:
            job.append(rng.choice(job))
        elif job and r < 0.2:
            job.append(changed(rng.choice(job)))
        else:
            job.append(sentence())
    os.makedirs(os.path.join(out, "job"), exist_ok=True)
    per = (segments + files - 1) // files
    for f in range(files):
        part = job[f * per:(f + 1) * per]
        if not part:
            break
        with open(os.path.join(out, "job", "part-%02d.txt" % f), "w", encoding="utf-8") as fh:
            for k, words in enumerate(part):
                fh.write(" ".join(words) + (".\n" if k % 5 == 4 else ". "))
    if units <= 0:
        return
    with open(os.path.join(out, "memory.tmx"), "w", encoding="utf-8") as fh:
        fh.write('<?xml version="1.0" encoding="UTF-8"?>\n<tmx version="1.4">\n'
                 '<header creationtool="gen" creationtoolversion="1" datatype="plaintext" segtype="sentence" '
                 'adminlang="en" srclang="en" o-tmf="gen"/>\n<body>\n')
        for i in range(units):
            r = rng.random()
            if job and r < 0.1:
                words = rng.choice(job)
            elif job and r < 0.2:
                words = changed(rng.choice(job))
            else:
                words = sentence()
            src = escape(" ".join(words) + ".")
            fh.write('<tu><tuv xml:lang="en"><seg>%s</seg></tuv><tuv xml:lang="de"><seg>T %s</seg></tuv></tu>\n'
                     % (src, src))
        fh.write("</body>\n</tmx>\n")


if __name__ == "__main__":
    main()
