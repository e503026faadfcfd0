#include "OfficeExtractors.h"

#include "office/word/WordExtractor.h"

namespace tw {

IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt)
{
    switch (family) {
    case OfficeFamily::Word:
        if (word::WordExtractor::handles(upperExt)) {
            static word::WordExtractor wordReader;
            return &wordReader;
        }
        break;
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
