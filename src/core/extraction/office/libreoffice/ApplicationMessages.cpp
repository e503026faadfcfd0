/*
 * Builds the two messages shown when an office application cannot be started or a document cannot
 * be opened, naming the application after the document family; OpenOffice is also the name given
 * to any value outside the enum.
 */
#include "ApplicationMessages.h"

namespace tw {

namespace {

const char* applicationName(OfficeFamily family)
{
    switch (family) {
    case OfficeFamily::Word:
        return "Word";
    case OfficeFamily::Excel:
        return "Excel";
    case OfficeFamily::PowerPoint:
        return "PowerPoint";
    case OfficeFamily::Publisher:
        return "Publisher";
    case OfficeFamily::OpenOffice:
        break;
    }
    return "OpenOffice";
}

} // namespace

// Example: Excel gives "Cannot start Excel application!", then CR LF, then the line that names
// LibreOffice as needed for Excel files.
QString startFailureText(OfficeFamily family)
{
    // Documents of these applications are read here with the help of LibreOffice.
    return QStringLiteral("Cannot start %1 application!\r\nLibreOffice must be installed to analyze %1 files!")
        .arg(QLatin1String(applicationName(family)));
}

QString openFailureText(OfficeFamily family)
{
    return QStringLiteral("Cannot open %1 document!").arg(QLatin1String(applicationName(family)));
}

} // namespace tw
