// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Extracts one spreadsheet or presentation with the office readers and reports the size of
// the text and the time taken (the benchmark counterpart of a conversion to text).
#include "extraction/FileText.h"
#include "extraction/OfficeExtractors.h"
#include "batch/BatchContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [TEXT_OUT]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString ext = tw::upperExtension(path);
    tw::IOfficeExtractor* reader = tw::officeExtractorFor(ext.startsWith(QLatin1String(".XL")) ? tw::OfficeFamily::Excel
                                                                                                 : tw::OfficeFamily::PowerPoint, ext);
    if (!reader) {
        std::fprintf(stderr, "no reader for %s\n", argv[1]);
        return 2;
    }
    tw::BatchContext ctx;
    QString text;
    int usefull = 0;
    QElapsedTimer timer;
    timer.start();
    reader->Extract(path, text, usefull, ctx);
    const qint64 ms = timer.elapsed();
    std::printf("%s: %lld chars, %d separator chars, %lld ms%s\n", argv[1], static_cast<long long>(text.size()), usefull,
                static_cast<long long>(ms), ctx.ExtractionFailed ? " (failed)" : "");
    if (argc > 2) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (out.open(QIODevice::WriteOnly))
            out.write(text.toUtf8());
    }
    return ctx.ExtractionFailed ? 1 : 0;
}
