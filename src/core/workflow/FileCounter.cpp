// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCounter.h"

#include "extraction/FileText.h"
#include "io/NativePath.h"
#include "io/TextFile.h"
#include "settings/Paths.h"
#include "workflow/ExportedText.h"
#include "workflow/Progress.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <new>
#include <optional>

namespace tw {

void AppendExportedText(QString& all, const QString& next)
{
    if (!all.isEmpty() && !next.isEmpty() && !all.endsWith(QLatin1Char('\n')) && !all.endsWith(QLatin1Char('\r')))
        all += QLatin1Char('\n');
    all += next;
}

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

CountOptions FileCounter::prepare(BatchContext& ctx)
{
    const CountOptions o = CountOptions::fromOptions(ctx.options);
    m_countCtx.officeCounts = ctx.OfficeCounts;
    m_countCtx.cancel = ctx.cancel;
    if (ctx.CollectSentences) {
        m_countCtx.sentenceText = [this](const char16_t* text, qsizetype n) {
            if (n < 0)
                m_sentences.clear();
            else
                m_sentences.push_back(QString::fromUtf16(text, n));
        };
    } else {
        m_countCtx.sentenceText = nullptr;
    }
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
    return o;
}

void FileCounter::countChanged(BatchContext& ctx, CountResult r, const CountOptions& o)
{
    if (r == CountResult::Ok && o.analyzeTextStatistics && o.analyzeRepetitions && ctx.host
        && m_countCtx.globalStatistics)
        ctx.host->StatisticsChanged();
}

CountResult FileCounter::Count(BatchContext& ctx, QString& text, TWordStats& stats, bool exportMode)
{
    CountOptions o = prepare(ctx);
    o.exportMode = exportMode;
    const CountResult r = m_counter.CalculateTXTStats(text, stats, o);
    countChanged(ctx, r, o);
    return r;
}

CountResult FileCounter::Count(BatchContext& ctx, TextFileReader& text, TWordStats& stats)
{
    const CountOptions o = prepare(ctx);
    // The counter's buffer of two pieces is zeroed whole when it is made: a short file asks for
    // pieces no longer than itself (a one-line file otherwise pages in a megabyte, a sixth of a start).
    m_countCtx.pieceUnits = std::min(CountContext().pieceUnits, text.maxUnits() + 4);
    const CountResult r = m_counter.CalculateTXTStats(text, stats, o);
    countChanged(ctx, r, o);
    return r;
}

ProcessOutcome FileCounter::ReadFile(const QString& file, BatchContext& ctx, TWordStats& stats, QString* error)
{
    m_counted = false;
    m_sentences.clear();
    m_parts.reset();
    // Counting part by part, the readers note where each part of the text begins.
    std::optional<TextPartMarks> marks;
    if (ctx.CountParts) {
        marks.emplace();
        m_parts = std::make_shared<TextPartCounts>();
    }
    QString text;  // the file's text while it is processed
    int usefullChars = 0;
    if (ctx.host && !ctx.OleProcessing)
        ctx.host->ShowFileName(file);
    // An automation client's results do not depend on the keyboard.
    const bool analyse = autoAnalyze(ctx) && !(ctx.host && !ctx.OleProcessing && ctx.host->LeftAltIsPressed());
    // A plain text that is only counted is read in pieces as it is counted.
    std::shared_ptr<TextFileReader> streamed;
    if (analyse) {
        DoBatchProgress(ctx, kGettingContentText, -1, -1);
        ctx.StreamPlainText = !ctx.CustomAnalysisOn && !ctx.ExportingText
            && !ctx.options.checked(opt::BoxAutoSaveContent);
        const ExtractOutcome got = GetFileText(file, text, usefullChars, ctx);
        ctx.StreamPlainText = false;
        streamed = std::move(ctx.StreamedText);
        ctx.StreamedText.reset();
        if (got == ExtractOutcome::Skipped)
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
    if (streamed || !text.isEmpty() || exportMode) {
        const TWordStats before = stats;
        // Custom blocks leave no part where it was: their text is all the body's.
        m_countCtx.partMarks = marks && !ctx.CustomAnalysisOn ? &marks->marks() : nullptr;
        m_countCtx.partCounts = m_parts.get();
        const CountResult r = streamed ? Count(ctx, *streamed, stats) : Count(ctx, text, stats, exportMode);
        m_countCtx.partMarks = nullptr;
        m_countCtx.partCounts = nullptr;
        if (r == CountResult::Cancelled)
            return ProcessOutcome::Cancelled;
        if (r == CountResult::OutOfMemory) {
            if (error)
                *error = kNotEnoughMemoryText;
            return ProcessOutcome::Failed;
        }
        if (r == CountResult::ReadFailed) {
            // As a text file that cannot be read at all: nothing counted, the failure noted.
            stats = before;
            ctx.failSilently(streamed->error());
        } else if (streamed && m_counter.lastTextWasEmpty()) {
            stats = before;  // an empty text is not counted, as when it is read whole
        } else {
            m_counted = true;
        }
    }
    if (ctx.processMetaFile)
        ctx.processMetaFile(file);
    if (ctx.cancelRequested())
        return ProcessOutcome::Cancelled;
    // Separators inserted by extraction were counted as spaces.
    stats.Spaces = stats.Spaces > usefullChars ? stats.Spaces - usefullChars : 0;
    if (m_parts) {
        if (m_counted)
            SettlePartSpaces(*m_parts, ctx.CustomAnalysisOn ? std::vector<PartMark>() : marks->marks(), usefullChars,
                             stats.Spaces);
        else
            *m_parts = TextPartCounts();
    }
    if (ctx.ExportingText) {
        try {
            AppendExportedText(ctx.ExportedText, text);
        } catch (const std::bad_alloc&) {
            ctx.ExtractionFailed = true;
            return ProcessOutcome::ExportFailed;
        }
        return ProcessOutcome::Exported;
    }
    return ProcessOutcome::Added;
}

} // namespace tw
