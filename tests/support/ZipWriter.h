#pragma once
// Test helper: writes zip packages (OOXML, ODF) from named entries with libzip, so tests can
// build the documents they check from XML strings.

#include <QByteArray>
#include <QFile>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <zip.h>

namespace tw::test {

using ZipEntries = QVector<QPair<QString, QByteArray>>;

// Writes entries to path (deflated unless stored is set). False when libzip fails.
inline bool writeZip(const QString& path, const ZipEntries& entries, bool stored = false)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (const auto& e : entries) {
        // libzip reads the buffer at zip_close: entries outlives it.
        zip_source_t* src = zip_source_buffer(za, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        const zip_int64_t idx = src ? zip_file_add(za, e.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(za);
            return false;
        }
        zip_set_file_compression(za, zip_uint64_t(idx), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(za) == 0;
}

// The bytes of a zip of entries ("" on failure).
inline QByteArray makeZip(const ZipEntries& entries, bool stored = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.zip"));
    if (!writeZip(path, entries, stored))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tw::test
