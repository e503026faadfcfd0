// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop.h"

#include "settings/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

namespace tw::gui {

namespace {

bool (*g_opener)(const QString&) = nullptr;

QString absolutePath(const QString& path)
{
    return QDir::cleanPath(QDir::isRelativePath(path) ? QDir(tw::Paths::programFolder()).absoluteFilePath(path) : path);
}

QUrl targetUrl(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    // "C:" style names do not occur here; a scheme of two letters or more is an address.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(absolutePath(target));
}

bool open(const QUrl& url)
{
    if (g_opener)
        return g_opener(url.toString());
    return QDesktopServices::openUrl(url);
}

} // namespace

bool openInDesktop(const QString& target)
{
    return !target.isEmpty() && open(targetUrl(target));
}

bool openFolderWindow(const QString& folder)
{
    return !folder.isEmpty() && open(targetUrl(folder));
}

bool editInDesktop(const QString& file)
{
    if (file.isEmpty())
        return false;
    const QString path = absolutePath(file);
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        // "code --wait" or "emacsclient -n": the command's own words, then the file.
        QStringList words = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (words.isEmpty())
            continue;
        const QString program = words.takeFirst();
        if (QProcess::startDetached(program, words << path))
            return true;
    }
    return open(QUrl::fromLocalFile(path));
}

void setDesktopOpener(bool (*opener)(const QString& url)) { g_opener = opener; }

} // namespace tw::gui
