// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TranslationFileReader.h"

#include "PlainText.h"
#include "batch/BatchContext.h"
#include "io/TextFile.h"
#include "settings/Options.h"

#include <QFile>

#include <new>

namespace tw {

namespace {

// Ends a paragraph: U+2029 closes the sentence, the line feed keeps exported text in lines (one
// redundant space per unit, as the line break after each XML value).
const QString kParagraphEnd = QStringLiteral("\u2029\n");

// The lines of one paragraph (a text and its plural forms); empty lines are left out, and
// nothing is appended when all are empty.
void appendParagraph(QString& res, int& usefullChars, const QString& first, const QString& second,
                     const QStringList& more = {})
{
    // any records whether a line has been written, so '\n' goes only between non-empty lines and
    // each one adds 1 to usefullChars. Example: "cat", "", {"cats"} gives "cat\ncats" plus
    // kParagraphEnd, and usefullChars grows by 3.
    bool any = false;
    const auto line = [&](const QString& s) {
        if (s.isEmpty())
            return;
        if (any) {
            res += QLatin1Char('\n');
            ++usefullChars;
        }
        res += s;
        any = true;
    };
    line(first);
    line(second);
    for (const QString& s : more)
        line(s);
    if (any) {
        res += kParagraphEnd;
        usefullChars += int(kParagraphEnd.size());
    }
}

bool isCompoundFile(QIODevice& device)
{
    // The eight-byte signature of a compound file. peek leaves the read position unchanged, so the
    // same device can still be parsed as a translation file.
    return device.peek(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

}  // namespace

TranslationCountOptions TranslationCountOptions::fromOptions(const Options& o)
{
    TranslationCountOptions t;
    // Source is the default. Target is tested before Both.
    if (o.checked(opt::RadioTranslationTarget))
        t.text = TranslationText::Target;
    else if (o.checked(opt::RadioTranslationBoth))
        t.text = TranslationText::Both;
    t.pendingOnly = o.checked(opt::BoxTranslationPendingOnly);
    return t;
}

bool GetTranslationText(QIODevice& device, TranslationFormat format, const TranslationCountOptions& options,
                        QString& res, int& usefullChars, QString* error)
{
    // The length of res and the separator count before this file. On failure they are restored, so
    // units handed on before the damage are dropped again.
    const qsizetype before = res.size();
    const int separatorsBefore = usefullChars;
    const bool source = options.text != TranslationText::Target;
    const bool target = options.text != TranslationText::Source;
    // The handler always returns true, so reading runs to the end of the file. It skips units that
    // are untranslatable or obsolete, and, with pendingOnly, units not marked toTranslate.
    const auto count = [&](const TranslationUnit& u) {
        if (!u.translate || u.obsolete || (options.pendingOnly && !u.toTranslate))
            return true;
        if (source)
            appendParagraph(res, usefullChars, u.source, u.sourcePlural);
        // With Both, each unit gives two paragraphs: its source with its plural, then its target
        // with its plural forms.
        if (target)
            appendParagraph(res, usefullChars, u.target, QString(), u.targetPlurals);
        return true;
    };
    // Tells the parser which texts it must fill in. The TMX languages are passed empty ({}), so
    // the source is the srclang and the target the first other <tuv>.
    const TranslationParts parts = !target ? TranslationParts::Source
        : !source                          ? TranslationParts::Target
                                           : TranslationParts::All;
    if (readTranslationUnits(device, format, count, error, {}, parts))
        return true;
    res.truncate(before);
    usefullChars = separatorsBefore;
    return false;
}

void TranslationFileReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    const QLatin1String cannotRead("Cannot read translation file!");
    QFile f(path);
    QString error;
    if (!f.open(QIODevice::ReadOnly))
        error = f.errorString();
    else if (f.size() > kMaxTextFileBytes)
        error = fileTooLargeText();
    if (!error.isEmpty()) {
        ctx.reportError(cannotRead, error);
        return;
    }
    // Two formats share an extension with another: .pot with PowerPoint templates (compound
    // files), .ts with TypeScript sources.
    if (m_otherwise && isCompoundFile(f)) {
        f.close();
        m_otherwise->Extract(path, res, usefullChars, ctx);
        return;
    }
    // Only the first 4096 bytes are examined. A .ts file without a <TS> root is read as plain text
    // under custom analysis, and otherwise as a program source under the .JS rules.
    if (m_format == TranslationFormat::Ts && !looksLikeLinguistFile(f.peek(4096))) {
        f.close();
        if (ctx.CustomAnalysisOn)
            TextReader(false).Extract(path, res, usefullChars, ctx);
        else
            ReadProgramSource(path, QStringLiteral(".JS"), res, usefullChars, ctx);
        return;
    }
    const qsizetype before = res.size();
    const int separatorsBefore = usefullChars;
    try {
        if (!GetTranslationText(f, m_format, TranslationCountOptions::fromOptions(ctx.options), res, usefullChars,
                                &error))
            ctx.reportError(cannotRead, error);
    } catch (const std::bad_alloc&) {
        // GetTranslationText restores res and usefullChars only when it returns false, so an
        // exception thrown while parsing needs the same rollback here.
        res.truncate(before);
        usefullChars = separatorsBefore;
        ctx.reportError(cannotRead, notEnoughMemoryReason());
    }
}

}  // namespace tw
