// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What LibreOffice costs a batch: the first legacy file (LibreOffice starts) and each further
// file (one conversion in the running LibreOffice), measured through the readers' own path
// (private copy, conversion, reading). Usage: tw-bench-libreoffice [FILES] [SHARED_FIXTURES_DIR]
#include "extraction/OfficeExtractors.h"
#include "extraction/office/CloseServers.h"
#include "extraction/office/libreoffice/LibreOfficeServer.h"
#include "batch/BatchContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tw;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Clamped to at least two files, because the report splits off the first file and reads the
    // median, mean and maximum of the rest. A zero or non-numeric argument (atoi gives 0) becomes
    // 2, and no argument gives 20.
    const int files = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const QString fixtures = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // Exit code 2 tells a machine without LibreOffice apart from a failure to build the sample,
    // which returns 1.
    if (LibreOfficeServer::findOffice().isEmpty()) {
        std::fprintf(stderr, "LibreOffice is not installed\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("sample.txt"));
    QFile t(text);
    if (!t.open(QIODevice::WriteOnly))
        return 1;
    // Forty lines of plain text become the source that the fallback converts to RTF.
    for (int i = 0; i < 40; ++i)
        t.write("The quick brown fox jumps over the lazy dog, again and again.\n");
    t.close();

    // A StarOffice document when the shared fixtures are there, else one made here (.doc -> .odt).
    QString sample = fixtures + QStringLiteral("/legacy/echo.sdw");
    QString ext = QStringLiteral(".SDW");
    OfficeFamily family = OfficeFamily::OpenOffice;
    // The fallback converts the text with a separate LibreOfficeServer of its own. The result is
    // then read as a Word-family ".RTF" file, so family and extension always match the sample.
    if (fixtures.isEmpty() || !QFile::exists(sample)) {
        LibreOfficeServer maker;
        sample = dir.filePath(QStringLiteral("sample.rtf"));
        if (!maker.convert(text, sample, QStringLiteral("Rich Text Format")).ok())
            return 1;
        ext = QStringLiteral(".RTF");
        family = OfficeFamily::Word;
    }
    IOfficeExtractor* reader = officeExtractorFor(family, ext);

    // One context serves every file, so the conversion server it holds carries over from file to
    // file. Only ms[0] then includes starting LibreOffice.
    BatchContext ctx;
    std::vector<double> ms;
    for (int i = 0; i < files; ++i) {
        QElapsedTimer clock;
        clock.start();
        QString res;
        int usefullChars = 0;
        // Reset before each file, so a failure is reported only for the file that raised the flag.
        ctx.ExtractionFailed = false;
        reader->Extract(sample, res, usefullChars, ctx);
        // Nanoseconds divided by 1e6 give fractional milliseconds, e.g. 1234567 ns becomes
        // 1.234567 ms.
        ms.push_back(clock.nsecsElapsed() / 1e6);
        if (ctx.ExtractionFailed)
            std::fprintf(stderr, "file %d failed: %s\n", i + 1, qPrintable(ctx.PendingErrorText));
    }
    // Read before CloseServers empties the context. If the context holds no server, or a server of
    // another kind, the start time prints as -1.
    auto* server = dynamic_cast<LibreOfficeServer*>(ctx.conversionServer.get());
    const qint64 startMs = server ? server->lastStartMs() : -1;
    QElapsedTimer closing;
    // This clock times only CloseServers, not the report that follows.
    closing.start();
    CloseServers(ctx);
    // Drops the first file. Since files >= 2, this vector holds at least one value, so front, back
    // and the median index are valid.
    std::vector<double> further(ms.begin() + 1, ms.end());
    std::sort(further.begin(), further.end());
    double sum = 0;
    for (double v : further)
        sum += v;
    std::printf("file: %s\n", qPrintable(sample));
    std::printf("LibreOffice start: %lld ms\n", static_cast<long long>(startMs));
    std::printf("first file (start, conversion, reading): %.0f ms\n", ms.front());
    std::printf("further files (%zu): median %.0f ms, mean %.0f ms, max %.0f ms\n", further.size(),
                further[further.size() / 2], sum / double(further.size()), further.back());
    std::printf("closing LibreOffice: %lld ms\n", static_cast<long long>(closing.elapsed()));
    return 0;
}
