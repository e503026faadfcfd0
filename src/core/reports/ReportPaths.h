#pragma once
// Folders the reports live in. The documents folder and the program's data folder follow
// the platform (Documents, ~/.local/share/Tallywise); TALLYWISE_HOME, when set, replaces
// both (portable mode, tests).

#include <QString>

namespace tw {

// The user's documents folder, or $TALLYWISE_HOME.
QString DocumentsFolder();
// The program's data folder (Statistics.txt, Statistics.htm, invoice template), or $TALLYWISE_HOME.
QString ProgramFolder();
// <documents>/Tallywise: where the tag help page is written.
QString TallywiseDocumentsFolder();
// <documents>/Tallywise/Templates.
QString TemplatesFolder();
// The generated report "_report.htm" in the user's private temporary folder.
QString ReportFilePath();

// Creates folder with all missing parents; false with a reason when that fails.
bool EnsureFolder(const QString& folder, QString* error = nullptr);

} // namespace tw
