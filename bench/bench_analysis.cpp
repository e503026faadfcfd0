// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The translation analysis alone, for the figures of bench/analysis.sh: the job's sentences as
// the counter closes them, the memory read, then the analysis with the cost of its index.
//
// usage: tw-bench-analysis JOB_FOLDER [MEMORY.tmx]
// Prints one line: units, segments, seconds to read the memory, seconds to analyse, the
// candidates met and the distances computed, the index's bytes and the process's peak.
#include "analysis/MemoryFiles.h"
#include "analysis/TranslationAnalysis.h"
#include "io/TextFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

using namespace tw;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tw-bench-analysis JOB_FOLDER [MEMORY.tmx]\n");
        return 2;
    }
    QVector<AnalysisFile> files;
    const QDir job(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : job.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QString text;
        QString error;
        if (!LoadWideStringFromFile(job.filePath(name), text, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        AnalysisFile f{name, {}};
        CountContext ctx;
        ctx.sentenceText = [&f](const char16_t* t, qsizetype n) {
            if (n >= 0)
                f.sentences << QString::fromUtf16(t, n);
        };
        TextCounter counter(ctx);
        TWordStats stats;
        counter.CalculateTXTStats(text, stats, CountOptions());
        files.push_back(f);
    }
    qint64 segments = 0;
    for (const AnalysisFile& f : files)
        segments += f.sentences.size();
    QElapsedTimer timer;
    timer.start();
    QVector<MemoryFile> memory;
    if (argc > 2) {
        QString error;
        if (!LoadMemoryFiles({QString::fromLocal8Bit(argv[2])}, memory, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    AnalysisCost cost;
    const AnalysisResult r = AnalyzeTranslation(memory, files, CountOptions(), false, &cost);
    const double analyseSeconds = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("units %lld  segments %lld  read %.2f s  analyse %.2f s  candidates %lld  distances %lld  "
                "index %.1f MB  peak %.1f MB  new words %lld\n",
                static_cast<long long>(cost.memoryUnits), static_cast<long long>(segments), readSeconds, analyseSeconds,
                static_cast<long long>(cost.candidates), static_cast<long long>(cost.comparisons),
                double(cost.indexBytes) / 1048576.0, double(usage.ru_maxrss) / 1024.0,
                static_cast<long long>(r.totals[size_t(Band::New)].words));
    return 0;
}
