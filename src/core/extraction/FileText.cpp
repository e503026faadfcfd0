// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileText.h"

#include "Formats.h"
#include "HtmlExtractor.h"
#include "PlainText.h"
#include "XmlText.h"
#include "batch/BatchContext.h"
#include "io/NativePath.h"

#include <QFileInfo>

#include <new>

namespace tw {

namespace {

// The unknown-format question: asked unless an answer for all files holds for this batch.
ExtractOutcome readUnknown(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    FileFormatDecision& last = ctx.LastFileFormatResult;
    FileFormatDecision decision = last;
    if (last.answer != FileFormatAnswer::ForAllFiles && last.answer != FileFormatAnswer::SkipAllFiles) {
        // Nobody to ask (automation, or no face at all) counts as no answer.
        decision = ctx.host && !ctx.OleProcessing ? ctx.host->AskFileFormat(QFileInfo(path).fileName())
                                                  : FileFormatDecision();
        if (!ctx.OleProcessing)
            last = decision;
    }
    switch (decision.answer) {
    case FileFormatAnswer::SkipFile:
    case FileFormatAnswer::SkipAllFiles:
        return ExtractOutcome::Skipped;
    case FileFormatAnswer::None:
        return ExtractOutcome::Extracted;  // nothing read; the file is still listed
    case FileFormatAnswer::ForThisFile:
    case FileFormatAnswer::ForAllFiles:
        break;
    }
    switch (decision.format) {
    case FileFormatChoice::NormalText: TextReader(false).Extract(path, res, usefullChars, ctx); break;  // never as a source
    case FileFormatChoice::Html: HtmlReader().Extract(path, res, usefullChars, ctx); break;
    case FileFormatChoice::Xml: XmlReader().Extract(path, res, usefullChars, ctx); break;
    }
    return ExtractOutcome::Extracted;
}

} // namespace

QString upperExtension(const QString& filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

ExtractionMethod extractionMethodFor(const QString& ext)
{
    const FileFormat* format = fileFormatFor(ext);
    return format ? format->method : ExtractionMethod::Unknown;
}

ExtractOutcome GetFileText(const QString& filePath, QString& res, int& usefullChars, BatchContext& ctx)
{
    res.clear();
    usefullChars = 0;
    ctx.ExtractionFailureReason.clear();
    try {
        // A name that is not valid UTF-8 is read through a link with a plain name.
        QString why;
        const QString openPath = openablePath(filePath, &why);
        if (openPath.isEmpty()) {
            ctx.failSilently(why);
            return ExtractOutcome::Extracted;
        }
        // The extension is the name's: the path opened may be a link without one.
        const FileFormat* format = fileFormatForFile(openPath, upperExtension(filePath));
        if (!format)
            return readUnknown(openPath, res, usefullChars, ctx);
        format->extractor->Extract(openPath, res, usefullChars, ctx);
    } catch (const std::bad_alloc&) {
        res.clear();
        ctx.failSilently(notEnoughMemoryReason());
    } catch (const std::exception& e) {
        res.clear();
        ctx.failSilently(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        res.clear();
        ctx.failSilently(QStringLiteral("Unexpected error"));
    }
    return ExtractOutcome::Extracted;
}

} // namespace tw
