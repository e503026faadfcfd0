#include "OfficeExtractors.h"

#include "office/excel/ExcelExtractor.h"
#include "office/powerpoint/PowerPointExtractor.h"

namespace tw {

IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt)
{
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
    case OfficeFamily::Excel:
        return isOneOf({".XLSX", ".XLSM", ".XLTX", ".XLTM"}) ? &excel : nullptr;
    case OfficeFamily::PowerPoint:
        return isOneOf({".PPTX", ".PPTM", ".PPSX", ".PPSM", ".POTX", ".POTM"}) ? &powerPoint : nullptr;
    case OfficeFamily::Word:
    case OfficeFamily::Publisher:
    case OfficeFamily::OpenOffice:
        break;
    }
    return nullptr;
}

} // namespace tw
