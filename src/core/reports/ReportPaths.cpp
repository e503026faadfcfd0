#include "ReportPaths.h"

#include "settings/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace tw {

QString DocumentsFolder() { return Paths::documentsFolder(); }
QString ProgramFolder() { return Paths::programFolder(); }
QString TallywiseDocumentsFolder() { return Paths::documentsFolder() + QStringLiteral("/Tallywise"); }
QString TemplatesFolder() { return Paths::templatesFolder(); }

QString ReportFilePath()
{
    // The per-user runtime folder (private, checked by Qt) rather than the shared /tmp, where
    // another user could hold the fixed name first.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/_report.htm");
}

bool EnsureFolder(const QString& folder, QString* error) { return Paths::ensureFolder(folder, error); }

} // namespace tw
