// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation analysis of a batch: each segment of each file, in list order, falls in the
// first band that applies (context, exact, repetition, cross-file, fuzzy 95/85/75/50, new);
// fuzzy matches are the best similarity against the memory and every earlier segment.

#include "PriceGrid.h"
#include "counting/TextCounter.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tw {

// The units of a memory file that have a target: their source texts, in file order.
struct MemoryFile {
    QString path;
    QStringList sources;
};

// A file of the batch: the sentences the counter closed in it, as it closed them.
struct AnalysisFile {
    QString name;
    QStringList sentences;
};

struct SegmentResult {
    QString text;  // normalized
    int words = 0;
    Band band = Band::New;
    int score = -1;  // 101 context, 100 exact and repetitions, the fuzzy score, -1 new
    QString match;   // the memory unit or earlier segment matched; empty for new
};

struct FileAnalysis {
    QString name;
    BandTallies bands;
    QVector<SegmentResult> segments;  // when asked for
};

struct AnalysisResult {
    QVector<FileAnalysis> files;
    BandTallies totals;
};

// The figures of an analysis run, for the benchmark.
struct AnalysisCost {
    qint64 memoryUnits = 0;
    qint64 indexedTexts = 0;
    qint64 candidates = 0;   // candidates met in the probed lists
    qint64 comparisons = 0;  // edit distances computed
    size_t indexBytes = 0;
};

// options: the counter's (connectors and delimiters make the tokens).
AnalysisResult AnalyzeTranslation(const QVector<MemoryFile>& memory, const QVector<AnalysisFile>& files,
                                  const CountOptions& options, bool keepSegments, AnalysisCost* cost = nullptr);

}  // namespace tw
