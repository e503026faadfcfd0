/*
 * Maps an office family and an upper-cased extension to one of six shared reader objects. Binary
 * and older Word, Excel and PowerPoint files, and .SDW/.VOR text, go to converting readers.
 * Publisher files go to the Publisher reader, and other OpenOffice files go to the OpenDocument
 * reader. Anything else gets null.
 */
#include "LegacyExtractors.h"

#include "libreoffice/ConvertingExtractor.h"
#include "odf/OpenOfficeContent.h"
#include "publisher/PublisherContent.h"

#include <QStringList>

namespace tw {

namespace {

// The match is exact and case-sensitive, so a lower-case ".doc" matches nothing.
bool oneOf(const QString& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == QLatin1String(e))
            return true;
    return false;
}

} // namespace

IOfficeExtractor* legacyExtractorFor(OfficeFamily family, const QString& upperExt)
{
    // The readers keep no state of their own (that lives in the batch context).
    static OpenOfficeExtractor openDocument;
    static PublisherExtractor publisher;
    static ConvertingExtractor word(OfficeFamily::Word, ".docx", "MS Word 2007 XML", ".DOCX");
    static ConvertingExtractor excel(OfficeFamily::Excel, ".xlsx", "Calc MS Excel 2007 XML", ".XLSX");
    static ConvertingExtractor powerPoint(OfficeFamily::PowerPoint, ".pptx", "Impress MS PowerPoint 2007 XML", ".PPTX");
    static ConvertingExtractor starOffice(OfficeFamily::OpenOffice, ".odt", "writer8", ".ODT");

    switch (family) {
    case OfficeFamily::Word:
        // An extension not in the list, such as ".DOCX", gives null.
        return oneOf(upperExt, {".DOC", ".DOT", ".RTF", ".WRI", ".WPS"}) ? &word : nullptr;
    case OfficeFamily::Excel:
        return oneOf(upperExt, {".XLS", ".XLT", ".XLSB"}) ? &excel : nullptr;
    case OfficeFamily::PowerPoint:
        return oneOf(upperExt, {".PPT", ".POT", ".PPS"}) ? &powerPoint : nullptr;
    case OfficeFamily::Publisher:
        return &publisher;
    case OfficeFamily::OpenOffice:
        // Every OpenOffice extension other than these two, unlisted ones included, goes to the
        // OpenDocument reader.
        if (oneOf(upperExt, {".SDW", ".VOR"}))
            return &starOffice;
        return &openDocument;
    }
    return nullptr;
}

} // namespace tw
