#include "Pipeline.h"

#include "extraction/FileText.h"
#include "extraction/TextFile.h"
#include "settings/Logger.h"
#include "settings/Paths.h"
#include "workflow/Progress.h"

#include <QDir>
#include <QFileInfo>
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
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

} // namespace

AnalysisSession::AnalysisSession() : m_counter(m_countCtx)
{
    m_countCtx.globalStatistics = &GlobalStatistics;
    ctx.cancel = &m_cancel;
}

bool AnalysisSession::autoAnalyze() const
{
    return ctx.options.checked("BoxAutoAnalyzeFiles");
}

void AnalysisSession::DoProgress(const QString& message, qint64 position, qint64 maximum)
{
    if (ctx.host && autoAnalyze() && !ctx.OleProcessing)
        ctx.host->DoProgress(message, position, maximum);
}

CountResult AnalysisSession::Count(QString& text, TWordStats& stats, bool exportMode)
{
    CountOptions o = CountOptions::fromOptions(ctx.options);
    o.exportMode = exportMode;
    m_countCtx.officeCounts = ctx.OfficeCounts;
    m_countCtx.cancel = ctx.cancel;
    if (ctx.host && !ctx.OleProcessing) {
        IHost* host = ctx.host;
        m_countCtx.progressMessage = [this](const QString& m) { DoProgress(m, -1, -1); };
        if (autoAnalyze())
            m_countCtx.fileProgress = [host](qint64 p, qint64 m) { host->DoFileProgress(p, m); };
        else
            m_countCtx.fileProgress = nullptr;
    } else {
        m_countCtx.progressMessage = nullptr;
        m_countCtx.fileProgress = nullptr;
    }
    const CountResult r = m_counter.CalculateTXTStats(text, stats, o);
    if (r == CountResult::Ok && o.analyzeTextStatistics && o.analyzeRepetitions && ctx.host)
        ctx.host->StatisticsChanged();
    return r;
}

ProcessOutcome AnalysisSession::ProcessFile(const QString& file, bool getFromFile, int index, bool /*isOle*/)
{
    TWordStats stats;
    int usefullChars = 0;
    if (getFromFile) {
        QString text;  // the file's text while it is processed
        if (ctx.host && !ctx.OleProcessing)
            ctx.host->ShowFileName(file);
        // An automation client's results do not depend on the keyboard.
        const bool analyse = autoAnalyze() && !(ctx.host && !ctx.OleProcessing && ctx.host->LeftAltIsPressed());
        if (analyse) {
            DoProgress(kGettingContentText, -1, -1);
            if (GetFileText(file, text, usefullChars, ctx) == ExtractOutcome::Skipped)
                return ProcessOutcome::Skipped;
            if (ctx.CustomAnalysisOn)
                ProcessCustomBlocks(text, usefullChars, ctx.customBlocks);
            if (ctx.options.checked("BoxAutoSaveContent")) {
                // A copy of what is counted, for the user to check; failing it loses no count.
                const QString folder = Paths::contentTmpFolder();
                const QString copy = QDir(folder).filePath(QFileInfo(file).fileName() + QLatin1String("[TW].txt"));
                QString error;
                if (!Paths::ensureFolder(folder, &error) || !SaveWideStringToFile(text, copy, &error)) {
                    if (ctx.host && !ctx.OleProcessing)
                        ctx.host->Notice(MessageKind::Warning, error);
                }
            }
        }
        if (ctx.ExportingText && ctx.ExtractionFailed)
            return ProcessOutcome::ExportFailed;
        if (analyse)
            DoProgress(kAnalysingContentText, -1, -1);
        const bool exportMode = ctx.ExportingText && ctx.ExportWithoutNumbers;
        if (!text.isEmpty() || exportMode) {
            const CountResult r = Count(text, stats, exportMode);
            if (r == CountResult::Cancelled)
                return ProcessOutcome::Cancelled;
            if (r == CountResult::OutOfMemory) {
                lastError = kNotEnoughMemoryText;
                return ProcessOutcome::Failed;
            }
        }
        if (ctx.processMetaFile)
            ctx.processMetaFile(file);
        if (ctx.cancelRequested())
            return ProcessOutcome::Cancelled;
        // Separators inserted by extraction were counted as spaces.
        stats.Spaces = stats.Spaces > usefullChars ? stats.Spaces - usefullChars : 0;
        if (ctx.ExportingText) {
            try {
                ctx.ExportedText += text;
            } catch (const std::bad_alloc&) {
                ctx.ExtractionFailed = true;
                return ProcessOutcome::ExportFailed;
            }
            return ProcessOutcome::Exported;
        }
    } else {
        stats = List.GetStatsFromRecord(index);
    }
    SetItemValues(file, stats, getFromFile);
    return ProcessOutcome::Added;
}

void AnalysisSession::SetItemValues(const QString& path, const TWordStats& stats, bool isChecked)
{
    if (ctx.OleProcessing) {
        OLEStats = List.MakeRecord(path, stats, isChecked, ctx.options, -1);
        return;
    }
    const int rateIndex = m_rateSourceRow >= 0 ? m_rateSourceRow : List.size();
    List.ListRecords.push_back(List.MakeRecord(path, stats, isChecked, ctx.options, rateIndex));
    const int index = List.size() - 1;
    if (ctx.host)
        ctx.host->RowAdded(index);
}

const TotalsDisplay& AnalysisSession::RefreshOveralStats()
{
    Totals = tw::RefreshOveralStats(List.ListRecords, GlobalStatistics, PricingOptions::fromOptions(ctx.options));
    if (ctx.host)
        ctx.host->TotalsChanged(Totals);
    return Totals;
}

QString AnalysisSession::GetTotalStatsToString() const
{
    return tw::GetTotalStatsToString(Totals, PricingOptions::fromOptions(ctx.options));
}

void AnalysisSession::AnalyzeFile(const QString& file)
{
    const bool wasOle = ctx.OleProcessing;
    ctx.OleProcessing = true;
    // A cancel left over from an earlier batch must not stop this analysis.
    if (!ControlsLocked)
        m_cancel.store(false, std::memory_order_relaxed);
    ctx.LastFileFormatResult = {};
    auto log = [](const QString& cls, const QString& message) {
        Logger::Error(QStringLiteral("OLE.AnalyzeFile->%1(%2)").arg(cls, message));
    };
    try {
        ctx.ExtractionFailed = false;
        if (ProcessFile(file, true, 0, true) == ProcessOutcome::Failed)
            log(QStringLiteral("EOutOfMemory"), lastError);
    } catch (const std::exception& e) {
        log(errorClassName(e), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Logger::Error(QStringLiteral("OLE.AnalyzeFile->Unknown error"));
    }
    ctx.OleProcessing = wasOle;
}

QString AnalysisSession::GetFileStatistic(int index) const
{
    if (index < 0 || index >= kListColumnCount)
        return kNotAvailable;
    return OLEStats.Values[index];
}

} // namespace tw
