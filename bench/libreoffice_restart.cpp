// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of legacy presentations through one LibreOffice: total time, LibreOffice starts and
// its peak resident memory, without restarts and with the restart limits (files, memory mark).
// Usage: tw-bench-libreoffice-restart [FILES] [SAMPLE.ppt]
#include "extraction/OfficeExtractors.h"
#include "extraction/office/CloseServers.h"
#include "extraction/office/libreoffice/LibreOfficeServer.h"
#include "extraction/office/libreoffice/ProcessMemory.h"
#include "batch/BatchContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tw;

namespace {

// A presentation of a few slides made by LibreOffice itself from a flat OpenDocument file.
QString makeSample(const QString& dir)
{
    // Twelve slides, numbered 0 to 11 by %1 in both the page name and the text, each holding a
    // single text frame with one paragraph.
    QString slides;
    for (int i = 0; i < 12; ++i)
        slides += QStringLiteral("<draw:page draw:name=\"p%1\"><draw:frame svg:width=\"20cm\" svg:height=\"10cm\" svg:x=\"1cm\" "
                                 "svg:y=\"1cm\"><draw:text-box><text:p>Slide %1: the quick brown fox jumps over the lazy dog, "
                                 "again and again, in a sentence long enough to wrap.</text:p></draw:text-box></draw:frame>"
                                 "</draw:page>").arg(i);
    // A flat OpenDocument file is one plain XML file, so it needs no packaging before LibreOffice
    // converts it.
    const QString fodp = dir + QStringLiteral("/sample.fodp");
    QFile f(fodp);
    // An empty path signals failure; main reports it and exits with 1.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
                           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
                           "office:mimetype=\"application/vnd.oasis.opendocument.presentation\"><office:body>"
                           "<office:presentation>%1</office:presentation></office:body></office:document>")
                .arg(slides)
                .toUtf8());
    f.close();
    // The sample is made by its own LibreOffice, closed before any measured batch, so its process
    // adds neither to their start counts nor to their memory.
    LibreOfficeServer maker;
    const QString ppt = dir + QStringLiteral("/sample.ppt");
    const bool ok = maker.convert(fodp, ppt, QStringLiteral("MS PowerPoint 97")).ok();
    maker.close();
    return ok ? ppt : QString();
}

// Totals of one batch: wall seconds for the files, LibreOffice starts as counted by the server,
// the largest resident size sampled for the office process tree, and the number of failed
// extractions.
struct Run {
    double seconds = 0;
    int starts = 0;
    qint64 peakBytes = 0;
    int failed = 0;
};

// Each call builds a fresh server with the given file and memory limits and places it in the
// context before any extraction. The reader then finds this server rather than starting one of its
// own, and no configuration inherits another's LibreOffice.
Run batch(const QString& sample, int files, int restartAfter, qint64 restartAbove)
{
    LibreOfficeServer::Settings s;
    s.restartAfterFiles = restartAfter;
    s.restartAboveBytes = restartAbove;
    auto server = std::make_shared<LibreOfficeServer>(s);
    BatchContext ctx;
    ctx.conversionServer = server;
    IOfficeExtractor* reader = officeExtractorFor(OfficeFamily::PowerPoint, QStringLiteral(".PPT"));
    Run r;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < files; ++i) {
        QString res;
        int usefullChars = 0;
        ctx.ExtractionFailed = false;
        reader->Extract(sample, res, usefullChars, ctx);
        r.failed += ctx.ExtractionFailed ? 1 : 0;
        // Sampled once after each file, so the peak is the largest of these samples, not of every
        // moment of a conversion.
        r.peakBytes = std::max(r.peakBytes, ResidentBytesOfTree(server->officePid()));
    }
    // Taken before CloseServers, so closing LibreOffice is not part of the batch time.
    r.seconds = double(clock.nsecsElapsed()) / 1e9;
    // The start count is read while the server is still open.
    r.starts = server->startCount();
    CloseServers(ctx);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least two conversions; 120 when no count is given.
    const int files = argc > 1 ? std::max(2, std::atoi(argv[1])) : 120;
    if (LibreOfficeServer::findOffice().isEmpty()) {
        std::fprintf(stderr, "LibreOffice is not installed\n");
        return 2;
    }
    QTemporaryDir dir;
    // A given SAMPLE is used as it stands. Otherwise it is made inside the temporary directory,
    // which lives until main returns and so outlasts every batch.
    const QString sample = argc > 2 ? QString::fromLocal8Bit(argv[2]) : makeSample(dir.path());
    if (sample.isEmpty()) {
        std::fprintf(stderr, "cannot make the sample presentation\n");
        return 1;
    }
    // Default-constructed settings supply the program's own restart limits for the middle
    // configuration.
    const LibreOfficeServer::Settings defaults;
    // 1 << 30 files and 2^50 bytes are limits that no batch of this benchmark reaches, so those
    // configurations never restart on that limit.
    struct Config {
        const char* name;
        int files;
        qint64 bytes;
    } configs[] = {
        {"never restarted", 1 << 30, qint64(1) << 50},
        {"default limits", defaults.restartAfterFiles, defaults.restartAboveBytes},
        {"every 40 files", 40, qint64(1) << 50},
    };
    std::printf("%d conversions of %s\n", files, qPrintable(sample));
    for (const Config& c : configs) {
        const Run r = batch(sample, files, c.files, c.bytes);
        // Bytes divided by 1048576 give mebibytes, printed under the label MB.
        std::printf("%-16s %7.2f s  %2d starts  LibreOffice peak %7.1f MB  failed %d\n", c.name, r.seconds, r.starts,
                    double(r.peakBytes) / 1048576.0, r.failed);
    }
    return 0;
}
