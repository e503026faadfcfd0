// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tw {

QString CreateTemporarySibling(const QString& target, QString* error, const QString& suffix)
{
    const QFileInfo fi(target);
    QString why;
    // Hidden, so a file manager open on the folder does not show a half-written file. Created
    // through QFile, the file gets the permissions of any new file (umask), unlike a
    // QTemporaryFile's owner-only ones, which the renamed invoice would keep.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // The random part is 40 bits written in base 36, so at most 8 digits, e.g.
        // ".invoice.pdf.k3x9q2ab" plus suffix, in the target's own folder.
        const QString name = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36) + suffix;
        QFile f(name);
        // NewOnly refuses an existing file, so a name clash can never overwrite one; the empty
        // file is closed when f goes out of scope and its name returned for the caller to fill.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        why = f.errorString();
        // Only a clash is worth a new name; any other failure (no permission, missing folder) ends
        // the attempts with its error text.
        if (f.exists())
            continue;
        break;
    }
    if (error)
        *error = QStringLiteral("Cannot create a file in %1: %2").arg(QDir::toNativeSeparators(fi.absolutePath()), why);
    return QString();
}

bool CommitTemporary(const QString& temp, const QString& target, QString* error)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    // The data is forced to disk before the rename, so the target name never points at a file
    // whose contents were not yet written.
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    // errno is taken before close, which could change it.
    int err = errno;
    if (fd >= 0)
        ::close(fd);
    if (ok) {
        // The temporary is a sibling, so the rename stays on one file system and replaces the
        // target in one step.
        ok = ::rename(from.constData(), to.constData()) == 0;
        err = errno;
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2")
                         .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(err)));
        // On any failure the temporary is removed and the target is left as it was.
        QFile::remove(temp);
    }
    return ok;
}

bool CopyFileCommitted(const QString& source, const QString& target, QString* error)
{
    const QString temp = CreateTemporarySibling(target, error);
    if (temp.isEmpty())
        return false;
    QFile in(source), out(temp);
    // Truncate empties the file CreateTemporarySibling just made.
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    char buffer[1 << 16];
    while (ok) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // Zero means end of file, a negative count a read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.write(buffer, n) == n;
    }
    ok = ok && out.flush();
    // The reader's error is preferred when it has one, else the writer's.
    const QString why = !in.errorString().isEmpty() && in.error() != QFileDevice::NoError ? in.errorString()
                                                                                          : out.errorString();
    out.close();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), why);
        QFile::remove(temp);
        return false;
    }
    // CommitTemporary syncs and renames, and removes the temporary itself if that fails.
    return CommitTemporary(temp, target, error);
}

} // namespace tw
