#include "OfficeExtractors.h"

namespace tw {

IOfficeExtractor* officeExtractorFor(OfficeFamily family)
{
    switch (family) {
    case OfficeFamily::Word:
    case OfficeFamily::Excel:
    case OfficeFamily::Publisher:
    case OfficeFamily::OpenOffice:
    case OfficeFamily::PowerPoint:
        break;
    }
    return nullptr;
}

} // namespace tw
