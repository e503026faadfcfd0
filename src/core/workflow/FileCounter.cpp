#include "FileCounter.h"

#include "extraction/FileText.h"
#include "io/TextFile.h"
#include "io/NativePath.h"
#include "settings/Paths.h"
#include "workflow/Progress.h"

#include <QDir>
#include <QFileInfo>
#include <new>

namespace tw {

namespace {
bool autoAnalyze(const BatchContext& ctx) { return ctx.options.checked(opt::BoxAutoAnalyzeFiles); }
} // namespace

void DoBatchProgress(const BatchContext& ctx, const QString& message, qint64 position, qint64 maximum)
{
    if (ctx.host && autoAnalyze(ctx) && !ctx.OleProcessing)
        ctx.host->DoProgress(message, position, maximum);
}

FileCounter::FileCounter(TStatistics* globalStatistics) : m_counter(m_countCtx)
{
    m_countCtx.globalStatistics = globalStatistics;
    m_countCtx.keepTallies = globalStatistics == nullptr;
}

CountResult FileCounter::Count(BatchContext& ctx, QString& text, TWordStats& stats, bool exportMode)
{
    CountOptions o = CountOptions::fromOptions(ctx.options);
    o.exportMode = exportMode;
    m_countCtx.officeCounts = ctx.OfficeCounts;
    m_countCtx.cancel = ctx.cancel;
    if (ctx.host && !ctx.OleProcessing) {
        IHost* host = ctx.host;
        const BatchContext* c = &ctx;
        m_countCtx.progressMessage = [c](const QString& m) { DoBatchProgress(*c, m, -1, -1); };
        if (autoAnalyze(ctx))
            m_countCtx.fileProgress = [host](qint64 p, qint64 m) { host->DoFileProgress(p, m); };
        else
            m_countCtx.fileProgress = nullptr;
    } else {
        m_countCtx.progressMessage = nullptr;
        m_countCtx.fileProgress = nullptr;
    }
    const CountResult r = m_counter.CalculateTXTStats(text, stats, o);
    if (r == CountResult::Ok && o.analyzeTextStatistics && o.analyzeRepetitions && ctx.host
        && m_countCtx.globalStatistics)
        ctx.host->StatisticsChanged();
    return r;
}

ProcessOutcome FileCounter::ReadFile(const QString& file, BatchContext& ctx, TWordStats& stats, QString* error)
{
    m_counted = false;
    QString text;  // the file's text while it is processed
    int usefullChars = 0;
    if (ctx.host && !ctx.OleProcessing)
        ctx.host->ShowFileName(file);
    // An automation client's results do not depend on the keyboard.
    const bool analyse = autoAnalyze(ctx) && !(ctx.host && !ctx.OleProcessing && ctx.host->LeftAltIsPressed());
    if (analyse) {
        DoBatchProgress(ctx, kGettingContentText, -1, -1);
        if (GetFileText(file, text, usefullChars, ctx) == ExtractOutcome::Skipped)
            return ProcessOutcome::Skipped;
        if (ctx.CustomAnalysisOn)
            ProcessCustomBlocks(text, usefullChars, ctx.customBlocks);
        if (ctx.options.checked(opt::BoxAutoSaveContent)) {
            // A copy of what is counted, for the user to check; failing it loses no count.
            const QString folder = Paths::contentTmpFolder();
            const QString copy = QDir(folder).filePath(displayPath(QFileInfo(file).fileName()) + QLatin1String("[TW].txt"));
            QString why;
            if (!Paths::ensureFolder(folder, &why) || !SaveWideStringToFile(text, copy, &why)) {
                if (ctx.host && !ctx.OleProcessing)
                    ctx.host->Notice(MessageKind::Warning, why);
            }
        }
    }
    if (ctx.ExportingText && ctx.ExtractionFailed)
        return ProcessOutcome::ExportFailed;
    if (analyse)
        DoBatchProgress(ctx, kAnalysingContentText, -1, -1);
    const bool exportMode = ctx.ExportingText && ctx.ExportWithoutNumbers;
    if (!text.isEmpty() || exportMode) {
        const CountResult r = Count(ctx, text, stats, exportMode);
        if (r == CountResult::Cancelled)
            return ProcessOutcome::Cancelled;
        if (r == CountResult::OutOfMemory) {
            if (error)
                *error = kNotEnoughMemoryText;
            return ProcessOutcome::Failed;
        }
        m_counted = true;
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
    return ProcessOutcome::Added;
}

} // namespace tw
