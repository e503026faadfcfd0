// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConvertingExtractor.h"

#include "ConvertedDocument.h"
#include "batch/BatchContext.h"
#include "extraction/office/CompoundFile.h"
#include "extraction/office/OfficeNotice.h"

#include <QFileInfo>

namespace tw {

ConvertingExtractor::ConvertingExtractor(OfficeFamily family, const char* suffix, const char* exportFilter,
                                         const char* readerExt)
    : m_family(family),
      m_suffix(QLatin1String(suffix)),
      m_exportFilter(QLatin1String(exportFilter)),
      m_readerExt(QLatin1String(readerExt))
{
}

void ConvertingExtractor::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // No counts of an earlier document may stay attached to this one (the reader sets them).
    if (m_family == OfficeFamily::Word)
        ctx.OfficeCounts = TOfficeCounts();
    IOfficeExtractor* reader = officeExtractorFor(m_family, m_readerExt);
    if (!reader || reader == this) {
        ctx.reportError(officeStartFailureMessage(m_family),
                        QStringLiteral("No reader for %1 documents is built into this program.").arg(m_readerExt));
        return;
    }
    ConvertedDocument converted;
    if (!converted.convert(path, m_suffix, m_exportFilter, m_family, ctx))
        return;
    const qsizetype start = res.size();
    reader->Extract(converted.path(), res, usefullChars, ctx);
    // What LibreOffice writes out of a binary document may leave its objects out: the source
    // says whether it held any, as the package readers say it for theirs.
    bool warned = false;
    if (!ctx.ExtractionFailed && HoldsEmbeddedObjects(path))
        WarnOnce(ctx, warned, EmbeddedObjectWarning());
    // LibreOffice imports some damaged files as empty documents without a word of complaint;
    // a file of some size that gives no text at all is worth a word to the user.
    constexpr qint64 kNotTiny = 32 * 1024;
    const qint64 size = QFileInfo(path).size();
    if (!ctx.ExtractionFailed && !ctx.cancelRequested() && size > kNotTiny) {
        bool anyText = false;
        for (qsizetype i = start; i < res.size() && !anyText; ++i)
            anyText = res.at(i).unicode() > 0x20 && !res.at(i).isSpace();
        bool shown = false;
        if (!anyText)
            WarnOnce(ctx, shown,
                     QStringLiteral("LibreOffice found no text in this file of %1 KB: it may be damaged, or hold only pictures.")
                         .arg(size / 1024));
    }
}

} // namespace tw
