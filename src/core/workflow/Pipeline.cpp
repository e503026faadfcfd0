#include "Pipeline.h"

#include "extraction/FileText.h"

namespace tw {

AnalysisSession::AnalysisSession() : m_counter(m_countCtx)
{
    m_countCtx.globalStatistics = &GlobalStatistics;
}

CountResult AnalysisSession::Count(QString& text, TWordStats& stats, bool exportMode)
{
    CountOptions o = CountOptions::fromOptions(ctx.options);
    o.exportMode = exportMode;
    m_countCtx.officeCounts = ctx.OfficeCounts;
    m_countCtx.cancel = ctx.cancel;
    if (ctx.host && !ctx.OleProcessing) {
        IHost* host = ctx.host;
        m_countCtx.progressMessage = [host](const QString& m) { host->DoProgress(m, -1, -1); };
        m_countCtx.fileProgress = [host](qint64 p, qint64 m) { host->DoFileProgress(p, m); };
    } else {
        m_countCtx.progressMessage = nullptr;
        m_countCtx.fileProgress = nullptr;
    }
    return m_counter.CalculateTXTStats(text, stats, o);
}

ProcessOutcome AnalysisSession::ProcessFile(const QString& file, bool getFromFile, int index)
{
    TWordStats stats;
    int usefullChars = 0;
    if (!getFromFile) {
        if (index >= 0 && index < OldListRecords.size())
            stats = GetStatsFromRecord(OldListRecords.at(index).Values);
        SetItemValues(file, stats, false);
        return ProcessOutcome::Added;
    }
    QString text;
    if (ctx.options.checked("BoxAutoAnalyzeFiles")) {
        if (ctx.host && !ctx.OleProcessing)
            ctx.host->DoProgress(QStringLiteral("Getting content..."), -1, -1);
        if (GetFileText(file, text, usefullChars, ctx) == ExtractOutcome::Skipped)
            return ProcessOutcome::Skipped;
        if (ctx.host && !ctx.OleProcessing)
            ctx.host->DoProgress(QStringLiteral("Analysing content..."), -1, -1);
    }
    if (!text.isEmpty()) {
        const CountResult r = Count(text, stats);
        if (r == CountResult::Cancelled)
            return ProcessOutcome::Cancelled;
        if (r == CountResult::OutOfMemory) {
            lastError = kNotEnoughMemoryText;
            return ProcessOutcome::Failed;
        }
    }
    if (ctx.cancelRequested())
        return ProcessOutcome::Cancelled;
    stats.Spaces = stats.Spaces > usefullChars ? stats.Spaces - usefullChars : 0;
    SetItemValues(file, stats, true);
    return ProcessOutcome::Added;
}

void AnalysisSession::SetItemValues(const QString& path, const TWordStats& stats, bool isChecked)
{
    const int newIndex = int(ListRecords.size());
    const QString rate = newIndex < OldListRecords.size() ? OldListRecords.at(newIndex).Values[ColRate]
                                                          : FloatToStrMy(ctx.options.value("EditRate"));
    TListRecord row;
    row.Values = FormatListItem(path, stats, PricingOptions::fromOptions(ctx.options),
                                ctx.options.checked("BoxAnalyzeSentencesRepetitions"), rate);
    row.Checked = isChecked;
    if (ctx.OleProcessing)
        OLEStats = row;
    else
        ListRecords.push_back(row);
}

} // namespace tw
