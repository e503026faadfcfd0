#include "OfficeExtractors.h"

namespace tw {

IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt)
{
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
