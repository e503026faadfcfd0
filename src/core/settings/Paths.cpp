// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace tw {

namespace {
QString join(const QString& folder, const char* rel)
{
    return QDir(folder).filePath(QLatin1String(rel));
}

// The standard location, or the home folder when the platform has none.
QString standard(QStandardPaths::StandardLocation loc)
{
    const QString p = QStandardPaths::writableLocation(loc);
    return p.isEmpty() ? QDir::homePath() : p;
}
} // namespace

QString Paths::homeOverride()
{
    const QString h = qEnvironmentVariable("TALLYWISE_HOME");
    return h.isEmpty() ? QString() : QDir::cleanPath(QDir(h).absolutePath());
}

QString Paths::documentsFolder()
{
    const QString h = homeOverride();
    return h.isEmpty() ? standard(QStandardPaths::DocumentsLocation) : h;
}

QString Paths::programFolder()
{
    const QString h = homeOverride();
    // Not AppDataLocation: that one depends on the running program's name (the CLI and the
    // GUI must share one folder).
    return h.isEmpty() ? join(standard(QStandardPaths::GenericDataLocation), "Tallywise") : h;
}

QString Paths::settingsFolder()
{
    const QString h = homeOverride();
    return h.isEmpty() ? join(standard(QStandardPaths::GenericConfigLocation), "Tallywise") : h;
}

QString Paths::settingsFilePath() { return join(settingsFolder(), "Tallywise.ini"); }
QString Paths::logFilePath() { return join(documentsFolder(), "Tallywise.log"); }
QString Paths::contentTmpFolder() { return join(documentsFolder(), "Tallywise/Tmp"); }
QString Paths::tallywiseDocumentsFolder() { return join(documentsFolder(), "Tallywise"); }
QString Paths::templatesFolder() { return join(documentsFolder(), "Tallywise/Templates"); }
QString Paths::programTmpFolder() { return join(programFolder(), "Tmp"); }
QString Paths::scriptsFolder() { return join(programFolder(), "Scripts"); }
QString Paths::systemTempFolder() { return QDir::tempPath(); }

QString Paths::reportFilePath()
{
    // The per-user runtime folder (private, checked by Qt) rather than the shared /tmp, where
    // another user could hold the fixed name first.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/_report.htm");
}

bool Paths::ensureFolder(const QString& folder, QString* error)
{
    if (QDir(folder).exists() || QDir().mkpath(folder))
        return true;
    if (error)
        *error = QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder));
    return false;
}

} // namespace tw
