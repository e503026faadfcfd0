#pragma once
// The office document families of the dispatch table and the readers behind them.

#include <QString>

namespace tw {

struct BatchContext;

enum class OfficeFamily { Word, Excel, Publisher, OpenOffice, PowerPoint };

class IOfficeExtractor {
public:
    virtual ~IOfficeExtractor() = default;
    // Appends the document's countable text to res and the separators it inserted to
    // usefullChars. Failures go through ctx.reportError with the family's messages.
    virtual void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) = 0;
};

// The reader for a file of the family with this upper-cased extension (".DOCX", ".DOC"...);
// null when there is none (dispatch then reports that the application could not be started).
IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt);

// The family's name as messages show it ("Word", "OpenOffice"...).
QString officeFamilyName(OfficeFamily family);
// "Cannot start Word application!\r\n..." (two lines; the second names what must be installed).
QString officeStartFailureMessage(OfficeFamily family);
// "Cannot open Word document!"
QString officeOpenFailureMessage(OfficeFamily family);

} // namespace tw
