// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Times GetFileText on one file (the extraction alone, without counting) and prints one line:
// file, bytes, seconds, MB/s, characters of text. The best of N runs is taken.
#include "extraction/FileText.h"
#include "batch/BatchContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [RUNS]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? qMax(1, std::atoi(argv[2])) : 3;
    const double bytes = double(QFileInfo(path).size());
    double best = 1e30;
    qsizetype chars = 0;
    for (int i = 0; i < runs; ++i) {
        tw::BatchContext ctx;
        QString text;
        int usefullChars = 0;
        QElapsedTimer t;
        t.start();
        tw::GetFileText(path, text, usefullChars, ctx);
        const double s = double(t.nsecsElapsed()) / 1e9;
        if (ctx.ExtractionFailed) {
            std::fprintf(stderr, "%s: extraction failed: %s\n", argv[1], qPrintable(ctx.ExtractionFailureReason));
            return 1;
        }
        best = qMin(best, s);
        chars = text.size();
    }
    std::printf("%s bytes=%.0f seconds=%.3f MB/s=%.1f chars=%lld\n", argv[1], bytes, best, bytes / 1e6 / best,
                static_cast<long long>(chars));
    return 0;
}
