#pragma once
// The two failures of a document read through an office application, in the user's words:
// the application could not be started, the document could not be opened.

#include "extraction/OfficeExtractors.h"

#include <QString>

namespace tw {

// "Cannot start Word application!" and the line that names what must be installed.
QString startFailureText(OfficeFamily family);
// "Cannot open Word document!" and the like.
QString openFailureText(OfficeFamily family);

} // namespace tw
