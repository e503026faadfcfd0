// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathList.h"

#include "io/NativePath.h"

#include <QDir>
#include <QPair>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace tw {

// Add and Paste match a path against the rows' paths ignoring case; Add folder and Drop match it
// exactly.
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
    // Reached only for a value outside the enum's four commands, which is then matched exactly.
    return DuplicateTest::Exact;
}

namespace {

// One directory entry during a search: its full path, and the key it is sorted by.
struct Entry {
    QString path;
    QString key;  // the name lower-cased: the order of a folder's entries
};

// Entries are ordered by lower-cased name, and ties go to the exact path so the order never
// depends on readdir: "B.txt" and "b.txt" share the key "b.txt", and "B.txt" comes first because
// 'B' sorts before 'b'.
void sortEntries(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int r = a.key.compare(b.key);
        return r != 0 ? r < 0 : a.path < b.path;
    });
}

} // namespace

bool FindFiles(const QString& folder, bool withSubfolders, QStringList& files, QString* error)
{
    struct stat rootStat {};
    // The folder must exist, be a directory and open; only then is the search started, so an
    // unreadable root gives false while unreadable subfolders later are just skipped.
    DIR* probe = statNative(folder, &rootStat) && S_ISDIR(rootStat.st_mode)
                     ? ::opendir(encodeNativePath(folder).constData())
                     : nullptr;
    if (!probe) {
        if (error)
            *error = QStringLiteral("Cannot search folder %1").arg(displayPath(folder));
        return false;
    }
    ::closedir(probe);
    // Depth first without recursion; folders reached twice (bind mounts) are searched once.
    // The folder is read with readdir itself: Qt's listing leaves out names that are not valid
    // UTF-8, and such files must still be counted.
    QString root = QDir::isAbsolutePath(folder) ? folder : QDir::currentPath() + QLatin1Char('/') + folder;
    // The root is made absolute and cleaned, so every found path is a full path without "." or
    // ".." parts.
    root = QDir::cleanPath(root);
    QStringList stack{root};
    // Folders are identified by device and inode, not by path, so one folder reached under two
    // paths is listed once.
    QSet<QPair<quint64, quint64>> seen;
    while (!stack.isEmpty()) {
        const QString dirPath = stack.takeLast();
        struct stat dirStat {};
        // A folder that vanished or cannot be opened (next check) is skipped without an error.
        if (!statNative(dirPath, &dirStat))
            continue;
        const QPair<quint64, quint64> id(quint64(dirStat.st_dev), quint64(dirStat.st_ino));
        if (seen.contains(id))
            continue;
        seen.insert(id);
        DIR* dir = ::opendir(encodeNativePath(dirPath).constData());
        if (!dir)
            continue;
        // The root "/" already ends in a slash and must not get a second one.
        const QString prefix = dirPath.endsWith(QLatin1Char('/')) ? dirPath : dirPath + QLatin1Char('/');
        std::vector<Entry> found;
        std::vector<Entry> subdirs;
        while (const dirent* e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name.startsWith('.'))
                continue;  // hidden entries, "." and ".."
            const QString decoded = decodeNativeName(name);
            Entry entry{prefix + decoded, decoded.toLower()};
            struct stat st {};
            if (!statNative(entry.path, &st))
                continue;  // a broken link
            if (S_ISREG(st.st_mode)) {
                found.push_back(std::move(entry));
            } else if (S_ISDIR(st.st_mode) && withSubfolders) {
                // lstat looks at the entry itself: a linked folder is not descended into, while a
                // linked regular file is still added above.
                struct stat own {};
                if (::lstat(encodeNativePath(entry.path).constData(), &own) == 0 && !S_ISLNK(own.st_mode))
                    subdirs.push_back(std::move(entry));
            }
        }
        ::closedir(dir);
        // A folder's own files go into the list before anything from its subfolders.
        sortEntries(found);
        for (const Entry& f : found)
            files << f.path;
        sortEntries(subdirs);
        // Subfolders are pushed last-to-first so takeLast pops the first by name: with subfolders
        // a, b and c the stack gets c, b, a, and a is searched next, depth first.
        for (auto it = subdirs.crbegin(); it != subdirs.crend(); ++it)
            stack << it->path;
    }
    // True once the root was readable, even if some subfolders were skipped.
    return true;
}

PreparedPaths PreparePathList(const QStringList& paths, const QSet<QString>& listedKeys, DuplicateTest test,
                              bool withSubfolders)
{
    PreparedPaths out;
    QStringList list = paths;
    // i advances only past a kept file; a removed path leaves i on the element that slid into its
    // place.
    for (qsizetype i = 0; i < list.size();) {
        const QString p = list.at(i);
        struct stat st {};
        if (!statNative(p, &st)) {
            out.missing << p;
            list.removeAt(i);
        } else if (listedKeys.contains(duplicateKey(p, test))) {
            out.duplicates << p;
            list.removeAt(i);
        } else if (S_ISDIR(st.st_mode)) {
            // The folder's files are appended and later reach this loop themselves, each tested
            // against listedKeys like any other path.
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
