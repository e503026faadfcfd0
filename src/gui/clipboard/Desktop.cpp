#include "Desktop.h"

#include "settings/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace tw::gui {

namespace {

bool (*g_opener)(const QString&) = nullptr;

QUrl targetUrl(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    // "C:" style names do not occur here; a scheme of two letters or more is an address.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    QString path = target;
    if (QDir::isRelativePath(path))
        path = QDir(tw::Paths::programFolder()).absoluteFilePath(path);
    return QUrl::fromLocalFile(QDir::cleanPath(path));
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

void setDesktopOpener(bool (*opener)(const QString& url)) { g_opener = opener; }

} // namespace tw::gui
