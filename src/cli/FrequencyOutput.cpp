#include "FrequencyOutput.h"

#include "io/TextFile.h"
#include "workflow/FrequencyLists.h"
#include "workflow/Pipeline.h"

namespace tw::cli {

FrequencyOutput::FrequencyOutput()
    : m_words(QStringLiteral("words"),
              QStringLiteral("Write the word frequency list to FILE (count, tab, word; most frequent first)."),
              QStringLiteral("FILE")),
      m_sentences(QStringLiteral("sentences"),
                  QStringLiteral("Write the sentence frequency list to FILE (count, tab, sentence)."),
                  QStringLiteral("FILE"))
{
}

void FrequencyOutput::addOptions(QCommandLineParser& p) const { p.addOptions({m_words, m_sentences}); }

QVector<NamedOutput> FrequencyOutput::outputs(const QCommandLineParser& p) const
{
    return {{QStringLiteral("words"), p.value(m_words)}, {QStringLiteral("sentences"), p.value(m_sentences)}};
}

void FrequencyOutput::ForceOptions(Options& o)
{
    for (const char* box : {"BoxAutoAnalyzeFiles.Checked", "BoxAnalyzeTextStatistics.Checked",
                            "BoxAnalyzeSentencesRepetitions.Checked"})
        o.set(QLatin1String(box), true);
}

bool FrequencyOutput::write(const QCommandLineParser& p, const AnalysisSession& session, QTextStream& err) const
{
    struct List {
        const QCommandLineOption& option;
        const char* view;
        const FrequencyTable& table;
    };
    const List lists[] = {{m_words, "ListWords", session.GlobalStatistics.StatWords()},
                          {m_sentences, "ListSentences", session.GlobalStatistics.StatSentences()}};
    bool ok = true;
    for (const List& l : lists) {
        if (!p.isSet(l.option))
            continue;
        FrequencyView view;
        view.setSortTag(session.ctx.options.tag(l.view));
        view.fill(FrequencyRecords(l.table));
        QString error;
        if (!SaveWideStringToFile(view.exportText(), p.value(l.option), &error)) {
            err << "tallywise-cli count: " << p.value(l.option) << ": " << error << "\n";
            ok = false;
        }
    }
    err.flush();
    return ok;
}

} // namespace tw::cli
