// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocxPackageWriter.h"

#include "extraction/ZipLibrary.h"
#include "io/FileCommit.h"

#include <QDir>
#include <QFile>

namespace tw {

namespace {

QString zipError(const ZipFunctions& z, zip_t* za)
{
    return QString::fromUtf8(z.zip_strerror(za));
}

// Drops one leading '/' and lower-cases the name, so "/Word/Document.xml" becomes
// "word/document.xml", the same form as the keys in edits.replaced and edits.removed.
QString partKey(const char* rawName)
{
    QString key = QString::fromUtf8(rawName);
    if (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    return key.toLower();
}

} // namespace

bool WritePackage(const QString& source, const PackageEdits& edits, const QString& target, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // ZipLibrary fills error itself when it fails, so this returns directly instead of going
    // through fail, which would overwrite that message.
    const ZipFunctions* z = ZipLibrary(error);
    if (!z)
        return false;
    int code = 0;
    zip_t* src = z->zip_open(QFile::encodeName(source).constData(), ZIP_RDONLY, &code);
    if (!src)
        return fail(QStringLiteral("Cannot read %1").arg(QDir::toNativeSeparators(source)));
    // The new package is built in a file beside the target, so the target is left untouched until
    // CommitTemporary runs at the end.
    const QString temp = CreateTemporarySibling(target, error);
    if (temp.isEmpty()) {
        z->zip_discard(src);
        return false;
    }
    zip_t* dst = z->zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!dst) {
        z->zip_discard(src);
        QFile::remove(temp);
        return fail(QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(target)));
    }
    QString why;
    const zip_int64_t count = z->zip_get_num_entries(src, 0);
    // The loop ends at the first error: once why is set, no further entries are copied.
    for (zip_int64_t i = 0; i < count && why.isEmpty(); ++i) {
        // ZIP_FL_ENC_RAW returns the name bytes as stored, so each copied entry keeps exactly the
        // same name.
        const char* name = z->zip_get_name(src, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name) {
            why = zipError(*z, src);
            break;
        }
        const QString key = partKey(name);
        if (edits.removed.contains(key))
            continue;
        zip_int64_t added = -1;
        const auto replaced = edits.replaced.constFind(key);
        if (replaced != edits.replaced.cend()) {
            // The buffer belongs to edits, which outlives zip_close.
            zip_source_t* s = z->zip_source_buffer(dst, replaced->constData(), zip_uint64_t(replaced->size()), 0);
            // If zip_file_add fails, the archive has not taken the source, so it is freed here; if
            // it succeeds, zip_close consumes the source later.
            added = s ? z->zip_file_add(dst, name, s, ZIP_FL_ENC_GUESS) : -1;
            if (s && added < 0)
                z->zip_source_free(s);
            if (added >= 0)
                z->zip_set_file_compression(dst, zip_uint64_t(added), ZIP_CM_DEFLATE, 0);
        } else if (key.endsWith(QLatin1Char('/'))) {
            // Entries whose names end in '/' are re-created as directories instead of being
            // copied.
            added = z->zip_dir_add(dst, name, ZIP_FL_ENC_GUESS);
        } else {
            // Start 0 and length -1 select the whole of entry i in src.
            zip_source_t* s = z->zip_source_zip(dst, src, zip_uint64_t(i), 0, 0, -1);
            added = s ? z->zip_file_add(dst, name, s, ZIP_FL_ENC_GUESS) : -1;
            if (s && added < 0)
                z->zip_source_free(s);
        }
        if (added < 0)
            why = zipError(*z, dst);
    }
    // Added parts come after every copied part, in vector order; their names are encoded as UTF-8.
    for (const auto& part : edits.added) {
        if (!why.isEmpty())
            break;
        const QByteArray name = part.first.toUtf8();
        zip_source_t* s = z->zip_source_buffer(dst, part.second.constData(), zip_uint64_t(part.second.size()), 0);
        const zip_int64_t added = s ? z->zip_file_add(dst, name.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (s && added < 0)
            z->zip_source_free(s);
        if (added < 0)
            why = zipError(*z, dst);
        else
            z->zip_set_file_compression(dst, zip_uint64_t(added), ZIP_CM_DEFLATE, 0);
    }
    // The copied parts are read from the source while the new package is written.
    if (why.isEmpty() && z->zip_close(dst) != 0)
        why = zipError(*z, dst);
    // On error, dst is dropped without being written, and the partly built temporary file is
    // removed below.
    if (!why.isEmpty())
        z->zip_discard(dst);
    z->zip_discard(src);
    if (!why.isEmpty()) {
        QFile::remove(temp);
        return fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), why));
    }
    // The finished temporary file takes the target's place; any error is reported through error.
    return CommitTemporary(temp, target, error);
}

} // namespace tw
