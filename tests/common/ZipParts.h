// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds zip packages in memory from (name, content) pairs, so a test shows the XML it reads.

#include <QByteArray>
#include <QFile>
#include <QPair>
#include <QString>
#include <QVector>
#include <zip.h>

namespace twtest {

using Parts = QVector<QPair<QString, QByteArray>>;

inline QByteArray zipParts(const Parts& parts)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &ze);
    if (!za)
        return {};
    zip_source_keep(src);
    for (const auto& p : parts) {
        // libzip copies nothing until close: keep the bytes alive in a heap copy it frees.
        void* copy = malloc(size_t(qMax<qsizetype>(1, p.second.size())));
        memcpy(copy, p.second.constData(), size_t(p.second.size()));
        zip_source_t* s = zip_source_buffer(za, copy, zip_uint64_t(p.second.size()), 1);
        zip_file_add(za, p.first.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    }
    zip_close(za);
    QByteArray out;
    zip_stat_t st;
    if (zip_source_stat(src, &st) == 0 && zip_source_open(src) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(src, out.data(), st.size);
        zip_source_close(src);
    }
    zip_source_free(src);
    zip_error_fini(&ze);
    return out;
}

// Rewrites the uncompressed size that a package states for one part (local header and central
// directory), as a zip bomb or a damaged package would.
inline QByteArray withStatedSize(QByteArray zip, const QByteArray& partName, quint32 size)
{
    auto put32 = [&](qsizetype at) {
        for (int k = 0; k < 4; ++k)
            zip[at + k] = char((size >> (8 * k)) & 0xFF);
    };
    auto get16 = [&](qsizetype at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    for (qsizetype i = zip.indexOf("PK\x03\x04"); i >= 0; i = zip.indexOf("PK\x03\x04", i + 4))
        if (zip.mid(i + 30, get16(i + 26)) == partName)
            put32(i + 22);
    for (qsizetype i = zip.indexOf("PK\x01\x02"); i >= 0; i = zip.indexOf("PK\x01\x02", i + 4))
        if (zip.mid(i + 46, get16(i + 28)) == partName)
            put32(i + 24);
    return zip;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray contentTypes()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "</Types>";
}

// A relationships part; each entry is (id, type suffix after .../relationships/, target).
struct Rel {
    QString id, type, target;
};
inline QByteArray rels(const QVector<Rel>& list)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const Rel& r : list) {
        const QString type = r.type.startsWith(QLatin1String("http"))
            ? r.type : QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + r.type;
        x += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>").arg(r.id, type, r.target).toUtf8();
    }
    return x + "</Relationships>";
}

} // namespace twtest
