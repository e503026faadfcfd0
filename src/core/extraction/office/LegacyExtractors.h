#pragma once
// The readers of OpenOffice and StarOffice text documents, Publisher documents and the binary
// and older formats of Word, Excel and PowerPoint (read after LibreOffice converts them).

#include "extraction/OfficeExtractors.h"

namespace tw {

// The reader for this family and upper-cased extension, or null when it is not one of these.
IOfficeExtractor* legacyExtractorFor(OfficeFamily family, const QString& upperExt);

} // namespace tw
