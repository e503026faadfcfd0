// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Word documents for the invoice tests, written from XML strings so that each test shows
// what it checks, and read back as an outline of the body.

#include "extraction/office/OoxmlPackage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <pugixml.hpp>
#include <utility>
#include <zip.h>

namespace tw::test {

using Parts = QVector<std::pair<QString, QByteArray>>;

// The WordprocessingML namespace, bound to the w: prefix by wordDocument. The variables are inline
// so the header can be included in several test files.
inline const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Main-part content types for .docx, .dotx and macro-enabled templates. wordPackage puts the
// chosen one on /word/document.xml.
inline const char* kDocxMain = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline const char* kDotxMain = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
inline const char* kDotmMain = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";

// A main document part with the given body content (paragraphs, tables, a sectPr).
inline QByteArray wordDocument(const QString& body)
{
    // The body is inserted verbatim, so callers pass escaped XML, such as "&lt;%date%&gt;" for a
    // tag. The two-argument arg replaces both markers in one pass, so percent signs in body are
    // never substituted again. The r and v prefixes are declared for the hyperlinks and VML text
    // boxes the tests use.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<w:document xmlns:w=\"%1\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                          "xmlns:v=\"urn:schemas-microsoft-com:vml\"><w:body>%2</w:body></w:document>")
        .arg(QLatin1String(kWordNs), body)
        .toUtf8();
}

// Creates or truncates the archive at path and adds each part in order. The buffers are passed
// with freep 0, so libzip doesn't free them, and it reads them only when zip_close writes the
// archive; the caller's parts stay alive across the call. Returns true only when zip_close
// succeeds.
inline bool writeZip(const QString& path, const Parts& parts)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!s || zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0)
            return zip_discard(z), false;
    }
    return zip_close(z) == 0;
}

// A package: content types (main part of the given type plus extra overrides), the
// package relationship to word/document.xml, the document and any further parts.
inline Parts wordPackage(const char* mainType, const QByteArray& document, const Parts& more = {},
                         const QString& extraTypes = QString(), const QByteArray& documentRels = QByteArray())
{
    Parts parts;
    // Only rels and xml get a default content type, and only the main part gets an override. Any
    // other part that needs its own type must be passed in extraTypes as Override elements.
    parts.push_back({QStringLiteral("[Content_Types].xml"),
                     QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                    "<Default Extension=\"rels\" "
                                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                    "<Override PartName=\"/word/document.xml\" ContentType=\"%1\"/>%2</Types>")
                         .arg(QLatin1String(mainType), extraTypes)
                         .toUtf8()});
    // The package relationship rId1 is how a reader finds the main document part.
    parts.push_back({QStringLiteral("_rels/.rels"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                     "Target=\"word/document.xml\"/></Relationships>"});
    parts.push_back({QStringLiteral("word/document.xml"), document});
    // The document's relationships part is written only when it is given. A document without
    // hyperlinks or images then has none.
    if (!documentRels.isEmpty())
        parts.push_back({QStringLiteral("word/_rels/document.xml.rels"), documentRels});
    // Extra parts come last. A name that repeats a fixed part makes writeZip fail, because
    // zip_file_add refuses an existing name without ZIP_FL_OVERWRITE.
    parts += more;
    return parts;
}

// Returns the marker "<missing>" rather than an empty array. This keeps a missing part apart from
// an empty one and shows it in a failed comparison.
inline QByteArray zipPart(const QString& path, const QString& name)
{
    OoxmlPackage p;
    QByteArray bytes;
    if (!p.open(path) || !p.readPart(name, bytes))
        return QByteArray("<missing>");
    return bytes;
}

inline QStringList zipPartNames(const QString& path)
{
    OoxmlPackage p;
    // An empty list when the package can't be opened.
    return p.open(path) ? p.partNames() : QStringList();
}

// The text of all w:t below a node.
inline QString wordText(const pugi::xml_node& n)
{
    QString s;
    // Collects text in document order. The .// path also takes text from text boxes nested in the
    // node, while w:delText and w:tab add nothing.
    for (const pugi::xpath_node& x : n.select_nodes(".//w:t"))
        s += QString::fromUtf8(x.node().text().get());
    return s;
}

// The body, one entry per block: "p:<text>", or "tbl:<rows>x<cells of the first row>".
inline QStringList bodyOutline(const QByteArray& documentXml)
{
    pugi::xml_document doc;
    QStringList out;
    // parse_ws_pcdata keeps whitespace-only w:t text, so spaces such as "Before " stay in the
    // outline. XML that doesn't parse gives the single entry "<damaged>".
    if (!doc.load_buffer(documentXml.constData(), size_t(documentXml.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        return {QStringLiteral("<damaged>")};
    // Only direct children of w:body are listed: tables nested in cells, w:sectPr and other
    // elements add no entry. For example, a table with four rows and seven cells in its first row
    // gives "tbl:4x7".
    for (pugi::xml_node n : doc.child("w:document").child("w:body").children()) {
        if (std::string(n.name()) == "w:p")
            out << QStringLiteral("p:") + wordText(n);
        else if (std::string(n.name()) == "w:tbl")
            out << QStringLiteral("tbl:%1x%2")
                       .arg(n.select_nodes("w:tr").size())
                       .arg(n.child("w:tr").select_nodes("w:tc").size());
    }
    return out;
}

} // namespace tw::test
