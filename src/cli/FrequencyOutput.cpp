// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyOutput.h"

#include "workflow/FrequencyLists.h"
#include "workflow/Pipeline.h"

namespace tw::cli {

namespace {
const QString kWords = QStringLiteral("words");
const QString kSentences = QStringLiteral("sentences");
} // namespace

QVector<NamedOutput> FrequencyOutput::outputs(const QCommandLineParser& p) const
{
    // Both outputs are returned, set or not; an unset flag gives an empty value.
    return {{kWords, p.value(kWords)}, {kSentences, p.value(kSentences)}};
}

bool FrequencyOutput::wanted(const QCommandLineParser& p) const { return p.isSet(kWords) || p.isSet(kSentences); }

void FrequencyOutput::ForceOptions(Options& o)
{
    // Sets these three boolean options to true in o, whatever the settings held.
    for (const BoolOption box : {opt::BoxAutoAnalyzeFiles, opt::BoxAnalyzeTextStatistics,
                                 opt::BoxAnalyzeSentencesRepetitions})
        o.set(QLatin1String(box.name), true);
}

bool FrequencyOutput::write(const QCommandLineParser& p, const AnalysisSession& session, TextEncoding encoding,
                            QTextStream& err) const
{
    struct List {
        const QString& option;
        IntOption view;
        const FrequencyTable& table;
    };
    // Each list ties its flag to the option that gives its sort tag and to the session's table.
    const List lists[] = {{kWords, opt::ListWords, session.GlobalStatistics.StatWords()},
                          {kSentences, opt::ListSentences, session.GlobalStatistics.StatSentences()}};
    bool ok = true;
    for (const List& l : lists) {
        if (!p.isSet(l.option))
            continue;
        FrequencyView view;
        view.setSortTag(session.ctx.options.tag(l.view));
        view.fill(FrequencyRecords(l.table));
        QString error;
        // Each requested list is saved in the run's encoding; a failure is reported and the other
        // list is still written, and the result is false if any save failed.
        if (!SaveTextFile(view.exportText(), p.value(l.option), encoding, &error)) {
            err << "tallywise-cli count: " << p.value(l.option) << ": " << error << "\n";
            ok = false;
        }
    }
    err.flush();
    return ok;
}

} // namespace tw::cli
