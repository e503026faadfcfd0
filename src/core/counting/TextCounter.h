// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one extracted text into the counting fields of a TWordStats record.

#include "FrequencyTable.h"
#include "Records.h"
#include "Statistics.h"
#include "TextParts.h"
#include "io/TextFileReader.h"
#include "settings/Options.h"

#include <QString>
#include <atomic>
#include <functional>

namespace tw {


// The defaults are the option registry's.
struct CountOptions {
    QString sentenceDelimiters = Options().text(opt::EditSentenceDelimiters);
    QString wordConnectors = Options().text(opt::EditWordConnectors);
    bool countWordWithNumsAsNums = Options().checked(opt::BoxCountWordWithNumsAsNums);
    bool ignoreSentencesContainingNumbers = Options().checked(opt::BoxIgnoreSentencesContainingNumbers);
    bool countHanAsWords = Options().checked(opt::BoxCountHanAsWords);
    bool caseSensitive = Options().checked(opt::BoxCaseSensitiveStats);
    bool analyzeRepetitions = Options().checked(opt::BoxAnalyzeSentencesRepetitions);
    bool analyzeTextStatistics = Options().checked(opt::BoxAnalyzeTextStatistics);
    bool exportMode = false;            // number tokens are blanked in the text

    static CountOptions fromOptions(const Options& o);
};

// What one counting call may touch outside its own text.
struct CountContext {
    TStatistics* globalStatistics = nullptr;     // merged into when both statistics options are on
    TOfficeCounts officeCounts;                  // copied into the MS fields
    const std::atomic_bool* cancel = nullptr;    // honoured at token ends
    std::function<void(const QString&)> progressMessage;        // DoProgress with bar unchanged
    std::function<void(qint64 pos, qint64 max)> fileProgress;   // DoFileProgress
    int tallyCapacity = 2097152;
    // Code units asked of a TextSource at a time (a text read in pieces).
    qsizetype pieceUnits = qsizetype(1) << 18;
    // Without globalStatistics: keep the tallies of a text that would have been merged, for
    // the caller to take (files counted on several threads are merged later, in list order).
    bool keepTallies = false;
    // Each sentence as it closes, in the text's own case, before the tally sees it (the
    // segments of the translation analysis). A length of -1 forgets those given so far: the
    // text is read afresh.
    std::function<void(const char16_t* text, qsizetype length)> sentenceText;
    // Counting part by part (a whole text only): where each part begins, and the counts of
    // each (words, numbers, characters, spaces as counted) written there on success.
    const std::vector<PartMark>* partMarks = nullptr;
    TextPartCounts* partCounts = nullptr;
};

enum class CountResult {
    Ok,
    Cancelled,
    OutOfMemory,
    ReadFailed,  // a text read in pieces could not be read to its end (the source's error())
};

// The word processor's counts in the MS fields of a record.
void SetOfficeCounts(TWordStats& stats, const TOfficeCounts& counts);

extern const QString kNotEnoughMemoryText;  // "Not enough memory to process text"

class TextCounter {
public:
    explicit TextCounter(CountContext& ctx) : m_ctx(ctx) {}

    // Counts text (changed in place as the counting rules say) into stats.
    // On Cancelled and OutOfMemory stats is left as it was passed.
    CountResult CalculateTXTStats(QString& text, TWordStats& stats, const CountOptions& options);
    // The same for a text read piece by piece (a file decoded as it is read), which is never
    // held in memory as a whole: counts, tallies and failures are those of the whole text.
    // The changes the counting makes to the text are not kept. Progress is the source's.
    CountResult CalculateTXTStats(TextSource& source, TWordStats& stats, const CountOptions& options);

    // The per-text tallies; empty between calls except after OutOfMemory and when the
    // context keeps them.
    const FrequencyTable& WordTally() const { return m_words; }
    const FrequencyTable& SentenceTally() const { return m_sentences; }
    // Whether the last text counted from a TextSource had no code unit at all.
    bool lastTextWasEmpty() const { return m_lastTextEmpty; }
    // Moves the kept tallies out (both empty when nothing was kept).
    void takeTallies(FrequencyTable& words, FrequencyTable& sentences);

private:
    CountResult finish(const class CountRun& r, TWordStats& stats, const CountOptions& options);

    CountContext& m_ctx;
    FrequencyTable m_words;
    FrequencyTable m_sentences;
    bool m_lastTextEmpty = false;
};

} // namespace tw
