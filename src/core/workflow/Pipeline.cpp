// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pipeline.h"

#include "settings/Logger.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

namespace tw {

namespace {

// The class name of an error, for log lines.
QString errorClassName(const std::exception& e)
{
    // __cxa_demangle allocates the name with malloc, hence std::free as deleter; status 0 means it
    // succeeded.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails the raw name from typeid is logged instead.
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

} // namespace

// The file counter is given the address of GlobalStatistics.
AnalysisSession::AnalysisSession() : m_files(&GlobalStatistics)
{
    // Code that holds only the context sees RequestCancel through this pointer to the session's
    // flag.
    ctx.cancel = &m_cancel;
}

bool AnalysisSession::autoAnalyze() const
{
    return ctx.options.checked(opt::BoxAutoAnalyzeFiles);
}

void AnalysisSession::DoProgress(const QString& message, qint64 position, qint64 maximum)
{
    DoBatchProgress(ctx, message, position, maximum);
}

CountResult AnalysisSession::Count(QString& text, TWordStats& stats, bool exportMode)
{
    return m_files.Count(ctx, text, stats, exportMode);
}

ProcessOutcome AnalysisSession::ProcessFile(const QString& file, bool getFromFile, int index, bool /*isOle*/)
{
    TWordStats stats;
    if (getFromFile) {
        // ReadFile writes the reason of a failure into lastError; any outcome other than Added
        // returns here without a row.
        const ProcessOutcome outcome = m_files.ReadFile(file, ctx, stats, &lastError);
        if (outcome != ProcessOutcome::Added)
            return outcome;
    } else {
        // Without reading, the stats come from the stored record at index.
        stats = List.GetStatsFromRecord(index);
    }
    SetItemValues(file, stats, getFromFile);
    return ProcessOutcome::Added;
}

void AnalysisSession::SetItemValues(const QString& path, const TWordStats& stats, bool isChecked)
{
    // While serving automation the result replaces OLEStats (rate index -1) and the list and host
    // are left alone.
    if (ctx.OleProcessing) {
        OLEStats = List.MakeRecord(path, stats, isChecked, ctx.options, -1);
        return;
    }
    // Outside a refresh the rate index is the one the new row is about to get: with 3 rows it is
    // 3.
    const int rateIndex = m_rateSourceRow >= 0 ? m_rateSourceRow : List.size();
    List.ListRecords.push_back(List.MakeRecord(path, stats, isChecked, ctx.options, rateIndex));
    // A path without a translation analysis gets 0 weighted words.
    List.ListRecords.last().WeightedWords = WeightedWords.value(path, 0.0);
    const int index = List.size() - 1;
    if (ctx.host)
        ctx.host->RowAdded(index);
}

const TotalsDisplay& AnalysisSession::RefreshOveralStats()
{
    // The totals are stored in Totals before the host is told, so a host reading the session sees
    // the new values.
    Totals = tw::RefreshOveralStats(List.ListRecords, GlobalStatistics, PricingOptions::fromOptions(ctx.options));
    if (ctx.host)
        ctx.host->TotalsChanged(Totals);
    return Totals;
}

void AnalysisSession::AnalyzeFile(const QString& file)
{
    lastError.clear();
    // The previous flag is restored at the end, so a call made while a batch runs leaves the
    // batch's mode as it was.
    const bool wasOle = ctx.OleProcessing;
    ctx.OleProcessing = true;
    // A cancel left over from an earlier batch must not stop this analysis.
    if (!ControlsLocked)
        m_cancel.store(false, std::memory_order_relaxed);
    ctx.LastFileFormatResult = {};
    // lastError keeps what ended the analysis, for a caller that answers with it.
    auto log = [this](const QString& cls, const QString& message) {
        lastError = message.isEmpty() ? cls : message;
        Logger::Error(QStringLiteral("OLE.AnalyzeFile->%1(%2)").arg(cls, message));
    };
    try {
        ctx.ExtractionFailed = false;
        // Only a Failed outcome is logged, under the class EOutOfMemory with ReadFile's reason;
        // other outcomes that added no row are not.
        if (ProcessFile(file, true, 0, true) == ProcessOutcome::Failed)
            log(QStringLiteral("EOutOfMemory"), lastError);
    } catch (const std::exception& e) {
        log(errorClassName(e), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        lastError = QStringLiteral("Unknown error");
        Logger::Error(QStringLiteral("OLE.AnalyzeFile->Unknown error"));
    }
    ctx.OleProcessing = wasOle;
}

QString AnalysisSession::GetFileStatistic(int index) const
{
    // Valid indexes are 0 to kListColumnCount - 1; anything else gives kNotAvailable.
    if (index < 0 || index >= kListColumnCount)
        return kNotAvailable;
    return OLEStats.Values[index];
}

} // namespace tw
