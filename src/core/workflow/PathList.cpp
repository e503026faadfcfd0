#include "PathList.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

DuplicateTest duplicateTestFor(AddCommand command)
{
    switch (command) {
    case AddCommand::AddFiles:
    case AddCommand::PasteFiles:
        return DuplicateTest::IgnoreCase;
    case AddCommand::AddFolder:
    case AddCommand::Drop:
        return DuplicateTest::Exact;
    }
    return DuplicateTest::Exact;
}

bool FindFiles(const QString& folder, bool withSubfolders, QStringList& files, QString* error)
{
    const QFileInfo root(folder);
    if (!root.isDir() || !QDir(folder).isReadable()) {
        if (error)
            *error = QStringLiteral("Cannot search folder %1").arg(folder);
        return false;
    }
    // Depth first without recursion; folders reached twice (bind mounts) are searched once.
    QStringList stack{root.absoluteFilePath()};
    QSet<QString> seen;
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    while (!stack.isEmpty()) {
        const QString dirPath = stack.takeLast();
        const QString canonical = QFileInfo(dirPath).canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        const QDir dir(dirPath);
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files, order))
            files << f.absoluteFilePath();
        if (!withSubfolders)
            continue;
        const QFileInfoList subdirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, order);
        for (auto it = subdirs.crbegin(); it != subdirs.crend(); ++it)
            if (!it->isSymLink())
                stack << it->absoluteFilePath();
    }
    return true;
}

PreparedPaths PreparePathList(const QStringList& paths, const QSet<QString>& listedKeys, DuplicateTest test,
                              bool withSubfolders)
{
    PreparedPaths out;
    QStringList list = paths;
    for (qsizetype i = 0; i < list.size();) {
        const QString p = list.at(i);
        const QFileInfo fi(p);
        if (!fi.exists()) {
            out.missing << p;
            list.removeAt(i);
        } else if (listedKeys.contains(duplicateKey(p, test))) {
            out.duplicates << p;
            list.removeAt(i);
        } else if (fi.isDir()) {
            list.removeAt(i);
            QStringList found;
            if (FindFiles(p, withSubfolders, found))
                list << found;
            else
                out.unsearchable << p;  // not kept: a folder cannot be read as a file
        } else {
            ++i;
        }
    }
    out.files = list;
    return out;
}

} // namespace tw
