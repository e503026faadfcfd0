#include "OfficeExtractors.h"

#include "office/LegacyExtractors.h"

namespace tw {

IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt)
{
    if (IOfficeExtractor* legacy = legacyExtractorFor(family, upperExt))
        return legacy;
    switch (family) {
    case OfficeFamily::Word:
    case OfficeFamily::Excel:
    case OfficeFamily::Publisher:
    case OfficeFamily::OpenOffice:
    case OfficeFamily::PowerPoint:
        break;
    }
    Q_UNUSED(upperExt);
    return nullptr;
}

} // namespace tw
