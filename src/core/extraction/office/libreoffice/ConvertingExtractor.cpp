#include "ConvertingExtractor.h"

#include "ConvertedDocument.h"
#include "batch/BatchContext.h"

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
    if (converted.convert(path, m_suffix, m_exportFilter, m_family, ctx))
        reader->Extract(converted.path(), res, usefullChars, ctx);
}

} // namespace tw
