// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds small OpenDocument packages in tests from XML strings, so a test shows what it reads.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>
#include <zip.h>

namespace twtest {

using Part = std::pair<QString, QByteArray>;

// A zip holding the parts in this order (the first one, "mimetype", stored uncompressed).
inline bool writeZip(const QString& path, const QVector<Part>& parts)
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    for (const Part& p : parts) {
        // libzip frees the copy once written.
        char* copy = static_cast<char*>(malloc(size_t(p.second.size()) + 1));
        memcpy(copy, p.second.constData(), size_t(p.second.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(p.second.size()), 1);
        const zip_int64_t idx = zip_file_add(za, p.first.toUtf8().constData(), src, ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        if (p.first == QLatin1String("mimetype"))
            zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    return zip_close(za) == 0;
}

inline const char* odfNamespaces()
{
    return "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
           "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
}

// An OpenDocument package of the given type with content.xml (and styles.xml when given).
inline bool writeOdf(const QString& path, const QByteArray& mimetype, const QByteArray& content,
                     const QByteArray& styles = QByteArray())
{
    QByteArray manifest = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
                          "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\""
        + mimetype + "\"/><manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>";
    if (!styles.isEmpty())
        manifest += "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>";
    manifest += "</manifest:manifest>";
    QVector<Part> parts{{QStringLiteral("mimetype"), mimetype},
                        {QStringLiteral("META-INF/manifest.xml"), manifest},
                        {QStringLiteral("content.xml"), content}};
    if (!styles.isEmpty())
        parts.push_back({QStringLiteral("styles.xml"), styles});
    return writeZip(path, parts);
}

// A text document whose office:text holds body; automatic styles and page styles optional.
inline bool writeOdt(const QString& path, const QByteArray& body, const QByteArray& autoStyles = QByteArray(),
                     const QByteArray& masterStyles = QByteArray())
{
    const QByteArray ns = odfNamespaces();
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + ns
        + " office:version=\"1.2\"><office:automatic-styles>" + autoStyles
        + "</office:automatic-styles><office:body><office:text>" + body
        + "</office:text></office:body></office:document-content>";
    QByteArray styles;
    if (!masterStyles.isEmpty())
        styles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles " + ns
            + " office:version=\"1.2\"><office:master-styles>" + masterStyles
            + "</office:master-styles></office:document-styles>";
    return writeOdf(path, "application/vnd.oasis.opendocument.text", content, styles);
}

// Text pieces as office readers append them: U+0000 U+0020, then the piece.
inline QString asPieces(const QStringList& list)
{
    QString s;
    for (const QString& p : list)
        s += QChar(0) + QStringLiteral(" ") + p;
    return s;
}

} // namespace twtest
