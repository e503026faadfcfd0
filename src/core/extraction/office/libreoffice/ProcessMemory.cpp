// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessMemory.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QVector>

#include <unistd.h>

namespace tw {

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened (for example a process
// that has exited meanwhile), so the caller finds no fields and adds nothing.
QByteArray readProc(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

qint64 ResidentBytesOfTree(qint64 pid)
{
    if (pid <= 0)
        return 0;
    // statm counts in pages, so the resident field is multiplied by the page size: 2500 pages at
    // 4096 bytes are 10240000 bytes.
    const qint64 page = sysconf(_SC_PAGESIZE);
    qint64 total = 0;
    QVector<qint64> todo{pid};
    QSet<qint64> seen;
    // Depth-first over the tree. seen skips a pid that is met twice, and once more than 4096
    // processes are counted, the pids still queued are dropped.
    while (!todo.isEmpty()) {
        const qint64 p = todo.takeLast();
        if (seen.contains(p) || seen.size() > 4096)
            continue;
        seen.insert(p);
        const QString proc = QStringLiteral("/proc/%1").arg(p);
        // statm: size resident shared ... in pages.
        const QList<QByteArray> statm = readProc(proc + QStringLiteral("/statm")).split(' ');
        if (statm.size() > 1)
            total += statm.at(1).toLongLong() * page;
        // Children are listed per thread in task/<tid>/children, so every thread of the process is
        // read, not only its main one.
        const QStringList tasks = QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& t : tasks) {
            for (const QByteArray& c : readProc(proc + QStringLiteral("/task/") + t + QStringLiteral("/children")).split(' ')) {
                const qint64 child = c.trimmed().toLongLong();
                if (child > 0)
                    todo.push_back(child);
            }
        }
    }
    return total;
}

} // namespace tw
