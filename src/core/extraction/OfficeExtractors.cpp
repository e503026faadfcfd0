#include "OfficeExtractors.h"

#include "office/LegacyExtractors.h"
#include "office/word/WordExtractor.h"
#include "office/excel/ExcelExtractor.h"
#include "office/powerpoint/PowerPointExtractor.h"

namespace tw {

IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt)
{
    if (IOfficeExtractor* legacy = legacyExtractorFor(family, upperExt))
        return legacy;
    // The readers keep no state of their own: one instance serves every file.
    static ExcelExtractor excel;
    static PowerPointExtractor powerPoint;
    const auto isOneOf = [&](std::initializer_list<const char*> exts) {
        for (const char* e : exts)
            if (upperExt == QLatin1String(e))
                return true;
        return false;
    };
    switch (family) {
    case OfficeFamily::Word:
        if (word::WordExtractor::handles(upperExt)) {
            static word::WordExtractor wordReader;
            return &wordReader;
        }
        break;
    case OfficeFamily::Excel:
        return isOneOf({".XLSX", ".XLSM", ".XLTX", ".XLTM"}) ? &excel : nullptr;
    case OfficeFamily::PowerPoint:
        return isOneOf({".PPTX", ".PPTM", ".PPSX", ".PPSM", ".POTX", ".POTM"}) ? &powerPoint : nullptr;
    case OfficeFamily::Publisher:
    case OfficeFamily::OpenOffice:
        break;
    }
    return nullptr;
}

QString officeFamilyName(OfficeFamily family)
{
    switch (family) {
    case OfficeFamily::Word: return QStringLiteral("Word");
    case OfficeFamily::Excel: return QStringLiteral("Excel");
    case OfficeFamily::Publisher: return QStringLiteral("Publisher");
    case OfficeFamily::OpenOffice: return QStringLiteral("OpenOffice");
    case OfficeFamily::PowerPoint: return QStringLiteral("PowerPoint");
    }
    return QString();
}

QString officeStartFailureMessage(OfficeFamily family)
{
    // Documents are read by our own readers; what has to be installed is LibreOffice, which
    // converts the formats those readers do not take.
    const QString name = officeFamilyName(family);
    return QStringLiteral("Cannot start %1 application!\r\nLibreOffice must be installed to analyze %1 files!").arg(name);
}

QString officeOpenFailureMessage(OfficeFamily family)
{
    return QStringLiteral("Cannot open %1 document!").arg(officeFamilyName(family));
}

} // namespace tw
