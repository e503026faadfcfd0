// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShippedFiles.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSaveFile>

#ifndef TALLYWISE_SHARE_FROM_BIN
// Where the share folder is looked for, relative to the running program's folder, unless the build
// defines another path.
#define TALLYWISE_SHARE_FROM_BIN "../share/tallywise"
#endif

namespace tw {

namespace {

using Record = QMap<QString, QByteArray>;  // "area/relative/path" -> SHA-256 (hex) of the copy we wrote

// The record's key for the installation stamp. File keys are "area/relative path" and always hold
// a '/', so they never clash with it.
const QLatin1String kStampKey("stamp");

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result().toHex();
}

struct ShippedFile {
    QString key;       // area/relative path
    QString source;
    QString target;
};

QList<ShippedFile> shippedFiles(const QString& share, const QList<SeedArea>& areas)
{
    QList<ShippedFile> files;
    for (const SeedArea& area : areas) {
        const QDir root(QDir(share).filePath(area.name));
        if (!root.exists())
            continue;
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString rel = root.relativeFilePath(source);
            files.append({area.name + QLatin1Char('/') + rel, source, QDir(area.target).filePath(rel)});
        }
    }
    std::sort(files.begin(), files.end(), [](const ShippedFile& a, const ShippedFile& b) { return a.key < b.key; });
    return files;
}

// Changes when the installed files or the folders they go to change; an equal stamp means
// the last seeding already saw this installation.
QByteArray stampOf(const QString& share, const QList<SeedArea>& areas, const QList<ShippedFile>& files)
{
    // Reads no file content, only the share path, each area's name and target, and each file's
    // key, size and modification time.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QDir(share).absolutePath().toUtf8());
    for (const SeedArea& area : areas)
        h.addData(QByteArray('\n' + area.name.toUtf8() + '=' + QDir(area.target).absolutePath().toUtf8()));
    for (const ShippedFile& f : files) {
        const QFileInfo info(f.source);
        h.addData(QByteArray('\n' + f.key.toUtf8() + ' ' + QByteArray::number(info.size()) + ' '
                             + QByteArray::number(info.lastModified().toMSecsSinceEpoch())));
    }
    return h.result().toHex();
}

// A missing record reads as empty, so every shipped file counts as never seeded. Each line is
// split at its first tab; '#' lines and lines without a key are ignored.
Record readRecord(const QString& path)
{
    Record r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        const qsizetype tab = line.indexOf('\t');
        if (line.startsWith('#') || tab <= 0)
            continue;
        r.insert(QString::fromUtf8(line.left(tab)), line.mid(tab + 1));
    }
    return r;
}

// QMap iterates in key order, so the record is written sorted, with the stamp among the file keys.
// error must be non-null.
bool writeRecord(const QString& path, const Record& r, QString* error)
{
    QByteArray text("# Files Tallywise copied from its installation, with the SHA-256 of each copy.\n"
                    "# A file whose content still has this hash is updated by newer versions.\n");
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        text += it.key().toUtf8() + '\t' + it.value() + '\n';
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit())
        return true;
    *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
    return false;
}

// Reads the whole source into memory, creates the target's folder when it is missing, and replaces
// the target through QSaveFile, so a failed copy leaves no half-written file. error must be
// non-null.
bool copyShipped(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(source), in.errorString());
        return false;
    }
    if (!Paths::ensureFolder(QFileInfo(target).absolutePath(), error))
        return false;
    const QByteArray bytes = in.readAll();
    QSaveFile out(target);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString());
    return false;
}

} // namespace

QString RunningProgramFolder()
{
    // Before an application object exists, /proc/self/exe is resolved and its last path component
    // dropped, which leaves the executable's folder.
    return QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString ShippedDataFolder()
{
    // A set TALLYWISE_SHARE wins outright. If its folder does not exist the result is empty, with
    // no fallback to the folder beside the program.
    const QString env = qEnvironmentVariable("TALLYWISE_SHARE");
    if (!env.isEmpty())
        return QDir(env).exists() ? QDir::cleanPath(QDir(env).absolutePath()) : QString();
    const QString beside = QDir::cleanPath(QDir(RunningProgramFolder()).filePath(QLatin1String(TALLYWISE_SHARE_FROM_BIN)));
    return QDir(beside).exists() ? beside : QString();
}

QList<SeedArea> UserSeedAreas()
{
    return {{QStringLiteral("program"), Paths::programFolder()},
            {QStringLiteral("templates"), Paths::templatesFolder()}};
}

QString SeedRecordPath() { return QDir(Paths::programFolder()).filePath(QStringLiteral(".shipped")); }

// Returns early when the record already holds the current stamp. Otherwise it takes the lock,
// rereads the record and decides each file by comparing three SHA-256 values: the shipped file's,
// the target's, and the one recorded when the target was last written.
SeedOutcome SeedFolders(const QString& share, const QList<SeedArea>& areas, const QString& recordPath)
{
    SeedOutcome out;
    if (share.isEmpty() || !QDir(share).exists()) {
        out.skipped = true;
        return out;
    }
    const QList<ShippedFile> files = shippedFiles(share, areas);
    const QByteArray stamp = stampOf(share, areas, files);
    // Most starts end here, without writing anything.
    if (readRecord(recordPath).value(kStampKey) == stamp) {
        out.skipped = true;
        return out;
    }
    QString error;
    // The record's folder must exist before the lock file can be created beside the record.
    if (!Paths::ensureFolder(QFileInfo(recordPath).absolutePath(), &error)) {
        out.errors << error;
        return out;
    }
    // The desktop program and several command lines may start at once.
    QLockFile lock(recordPath + QStringLiteral(".lock"));
    // Waits up to five seconds for another process. The lock is released when lock leaves scope,
    // on every return.
    if (!lock.tryLock(5000)) {
        out.errors << QStringLiteral("Cannot lock %1").arg(QDir::toNativeSeparators(lock.fileName()));
        return out;
    }
    // Another process may have seeded between the first check and the lock. In that case its
    // record holds the same stamp and nothing is done twice.
    Record record = readRecord(recordPath);  // as the process before us may have left it
    if (record.value(kStampKey) == stamp) {
        out.skipped = true;
        return out;
    }

    for (const ShippedFile& f : files) {
        const QByteArray shipped = fileHash(f.source);
        const bool known = record.contains(f.key);
        // A missing target that the record knows was deleted by the user and stays deleted. A
        // missing target that was never recorded is a new shipped file and is copied.
        if (!QFileInfo::exists(f.target)) {
            if (known) {  // the user removed it
                ++out.kept;
                continue;
            }
            if (copyShipped(f.source, f.target, &error)) {
                record.insert(f.key, shipped);
                ++out.copied;
            } else {
                out.errors << error;
            }
            continue;
        }
        const QByteArray current = fileHash(f.target);
        // A target equal to the shipped file is recorded as ours, even a copy the user made.
        // Example: the record holds H1 and the installation now ships H2; a target still at H1 is
        // replaced and counted as updated, while a target at H3 is kept.
        if (current == shipped) {
            record.insert(f.key, shipped);
        } else if (known && current == record.value(f.key)) {
            // Our own unchanged copy of an older version.
            if (copyShipped(f.source, f.target, &error)) {
                record.insert(f.key, shipped);
                ++out.updated;
            } else {
                out.errors << error;
            }
        } else {
            ++out.kept;  // changed by the user, or the user's own file of that name
        }
    }
    // A failed copy is tried again at the next start.
    record.insert(kStampKey, out.errors.isEmpty() ? stamp : QByteArray());
    // After any error the stamp is stored empty, so the next start skips the early return and
    // retries. Entries for the files that succeeded are saved either way.
    if (!writeRecord(recordPath, record, &error))
        out.errors << error;
    return out;
}

SeedOutcome SeedUserFolders() { return SeedFolders(ShippedDataFolder(), UserSeedAreas(), SeedRecordPath()); }

} // namespace tw
