#include "FileText.h"

#include "HtmlExtractor.h"
#include "OfficeExtractors.h"
#include "PdfText.h"
#include "ProgramSource.h"
#include "TextFile.h"
#include "XmlText.h"
#include "workflow/BatchContext.h"

#include <QFileInfo>

#include <initializer_list>
#include <new>

namespace tw {

namespace {

const QLatin1String kNotEnoughMemory("Not enough memory");

bool isOneOf(const QString& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

void readPlainText(const QString& path, QString& res, BatchContext& ctx)
{
    QString error;
    if (!LoadWideStringFromFile(path, res, &error))
        ctx.failSilently(error);
}

void readProgramSource(const QString& path, const QString& ext, QString& res, int& usefullChars, BatchContext& ctx)
{
    QString source;
    QString error;
    if (!LoadWideStringFromFile(path, source, &error)) {
        ctx.failSilently(error);
        return;
    }
    SourceTextOptions options;
    options.strings = ctx.options.checked("BoxSourcesCountStrings");
    options.comments = ctx.options.checked("BoxSourcesCountComments");
    ExtractTextFromProgramSource(res, source, ext, usefullChars, options);
}

void readHtml(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    try {
        QString markup;
        QString error;
        if (!LoadWideStringFromFile(path, markup, &error)) {
            res.clear();
            ctx.failSilently(QStringLiteral("Failed to open HTML file. ") + error);
            return;
        }
        // The separator goes in front of the text, which is then moved (not copied) into an
        // empty res.
        QString text = HtmlToPlainText(std::move(markup));
        text.prepend(QStringView(u"\0 ", 2));
        usefullChars += 2;
        res += text;
    } catch (const std::bad_alloc&) {
        res.clear();
        ctx.failSilently(kNotEnoughMemory);
    }
}

void readPdf(const QString& path, QString& res, BatchContext& ctx)
{
    PdfTextResult pdf = GetPdfText(path, ctx.cancel);
    if (!pdf.ok) {
        ctx.failSilently(pdf.error);
        return;
    }
    res = std::move(pdf.text);
    if (pdf.noText && ctx.host && !ctx.OleProcessing)
        ctx.host->Notice(MessageKind::Warning,
                         QStringLiteral("No text found: the pages of this PDF document have no text layer "
                                        "(scanned images?)."));
}

void readOffice(OfficeFamily family, const QString& path, const QString& ext, QString& res, int& usefullChars,
                BatchContext& ctx)
{
    if (IOfficeExtractor* reader = officeExtractorFor(family, ext)) {
        try {
            reader->Extract(path, res, usefullChars, ctx);
        } catch (const std::bad_alloc&) {
            ctx.reportError(officeOpenFailureMessage(family), kNotEnoughMemory);
        } catch (const std::exception& e) {
            ctx.reportError(officeOpenFailureMessage(family), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ctx.reportError(officeOpenFailureMessage(family));
        }
    } else {
        ctx.reportError(officeStartFailureMessage(family));
    }
    // A cancelled batch keeps no half-read document; Excel text is kept as far as it was read.
    if (family != OfficeFamily::Excel && ctx.cancelRequested())
        res.clear();
}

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
    case FileFormatChoice::NormalText: readPlainText(path, res, ctx); break;  // never as a source
    case FileFormatChoice::Html: readHtml(path, res, usefullChars, ctx); break;
    case FileFormatChoice::Xml: GetXmlFileText(path, res, usefullChars, ctx); break;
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
    const bool source = IsProgramSourceExtension(ext) > 0;
    // "Begins with" looks at the first four characters, dot included: .DOCX, .XLSM, .PPSX...
    const QStringView head = QStringView(ext).left(4);
    auto begins = [&head](const char* prefix) { return head == QLatin1String(prefix); };

    if (isOneOf(ext, {".HTML", ".HTM", ".SHTM", ".SHTML"}))
        return ExtractionMethod::Html;
    if (begins(".DOC") || isOneOf(ext, {".RTF", ".WRI", ".WPS"}) || begins(".DOT"))
        return ExtractionMethod::Word;
    if (begins(".XLS") || begins(".XLT"))
        return ExtractionMethod::Excel;
    if (ext == QLatin1String(".PUB"))
        return ExtractionMethod::Publisher;
    if (isOneOf(ext, {".SXW", ".ODT", ".OTT", ".STW", ".SDW", ".VOR"}))
        return ExtractionMethod::OpenOffice;
    if (begins(".PPT") || begins(".POT") || begins(".PPS"))
        return ExtractionMethod::PowerPoint;
    if (isOneOf(ext, {".TXT", ".INI", ".LOG"}) || source)
        return ExtractionMethod::PlainText;
    if (ext == QLatin1String(".XML"))
        return ExtractionMethod::Xml;
    if (ext == QLatin1String(".PDF"))
        return ExtractionMethod::Pdf;
    return ExtractionMethod::Unknown;
}

ExtractOutcome GetFileText(const QString& filePath, QString& res, int& usefullChars, BatchContext& ctx)
{
    res.clear();
    usefullChars = 0;
    ctx.ExtractionFailureReason.clear();
    try {
        const QString ext = upperExtension(filePath);
        switch (extractionMethodFor(ext)) {
        case ExtractionMethod::Html: readHtml(filePath, res, usefullChars, ctx); break;
        case ExtractionMethod::Word: readOffice(OfficeFamily::Word, filePath, ext, res, usefullChars, ctx); break;
        case ExtractionMethod::Excel: readOffice(OfficeFamily::Excel, filePath, ext, res, usefullChars, ctx); break;
        case ExtractionMethod::Publisher:
            readOffice(OfficeFamily::Publisher, filePath, ext, res, usefullChars, ctx);
            break;
        case ExtractionMethod::OpenOffice:
            readOffice(OfficeFamily::OpenOffice, filePath, ext, res, usefullChars, ctx);
            break;
        case ExtractionMethod::PowerPoint:
            readOffice(OfficeFamily::PowerPoint, filePath, ext, res, usefullChars, ctx);
            break;
        case ExtractionMethod::PlainText:
            if (IsProgramSourceExtension(ext) > 0 && !ctx.CustomAnalysisOn)
                readProgramSource(filePath, ext, res, usefullChars, ctx);
            else
                readPlainText(filePath, res, ctx);
            break;
        case ExtractionMethod::Xml: GetXmlFileText(filePath, res, usefullChars, ctx); break;
        case ExtractionMethod::Pdf: readPdf(filePath, res, ctx); break;
        case ExtractionMethod::Unknown: return readUnknown(filePath, res, usefullChars, ctx);
        }
    } catch (const std::bad_alloc&) {
        res.clear();
        ctx.failSilently(kNotEnoughMemory);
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
