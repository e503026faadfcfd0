// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frequency lists of "count": --words FILE and --sentences FILE write the word and sentence
// lists as their views export them (count, tab, text, CR LF; UTF-16 with a byte-order mark
// unless --encoding says otherwise), in the view's sort state (ListWords.Tag / ListSentences.Tag,
// by count descending unless the settings say otherwise).

#include "OutputFiles.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace tw {
class AnalysisSession;
class Options;
}

namespace tw::cli {

class FrequencyOutput {
public:
    // The files asked for, to be checked with the other outputs before counting.
    QVector<NamedOutput> outputs(const QCommandLineParser& p) const;
    bool wanted(const QCommandLineParser& p) const;
    // The lists need text statistics with repetitions, and files to be analysed: switched on
    // as "Show words" and "Show sentences" do.
    static void ForceOptions(Options& o);
    // Writes the lists asked for; false (message on err) when one could not be written.
    bool write(const QCommandLineParser& p, const AnalysisSession& session, TextEncoding encoding,
               QTextStream& err) const;
};

} // namespace tw::cli
