#include "ReportPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tw {

namespace {
QString homeOverride()
{
    const QString home = qEnvironmentVariable("TALLYWISE_HOME");
    return home.isEmpty() ? QString() : QDir::cleanPath(QDir(home).absolutePath());
}
} // namespace

QString DocumentsFolder()
{
    const QString home = homeOverride();
    if (!home.isEmpty())
        return home;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString ProgramFolder()
{
    const QString home = homeOverride();
    if (!home.isEmpty())
        return home;
    // The generic location plus our own name: independent of which executable asks.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tallywise");
}

QString TallywiseDocumentsFolder() { return DocumentsFolder() + QStringLiteral("/Tallywise"); }

QString TemplatesFolder() { return TallywiseDocumentsFolder() + QStringLiteral("/Templates"); }

QString ReportFilePath()
{
    // The per-user runtime folder (private, checked by Qt) rather than the shared /tmp, where
    // another user could hold the fixed name first.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/_report.htm");
}

bool EnsureFolder(const QString& folder, QString* error)
{
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder));
    return false;
}

} // namespace tw
