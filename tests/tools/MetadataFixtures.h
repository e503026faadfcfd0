// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Documents with old properties for the metadata writer's tests: an author, a company, a
// manager and a custom property that must all be gone afterwards.

#include "common/ZipParts.h"
#include "odf/OdfFixture.h"
#include "extraction/FileText.h"
#include "extraction/office/OoxmlPackage.h"
#include "batch/BatchContext.h"
#include "reports/DocxPackageWriter.h"
#include "tools/ExtendedAttributes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/xattr.h>

namespace twtest {

// Reads the whole file, or returns empty bytes when it cannot be opened, so a missing file and an
// empty file compare equal; the untouchable test relies on that for its missing-file row.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Marks a file the way a browser marks a download (or sets another attribute).
inline bool markDownload(const QString& path, const char* name = "user.xdg.origin.url",
                         const QByteArray& value = "https://example.com/download")
{
    // The flags argument is 0, so the attribute is created or replaced, and the value is stored
    // without a trailing NUL because its length is value.size(). Returns false when the call
    // fails, for example on a file system without user attributes.
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// The extended attribute names of a file, sorted.
inline QStringList streamNames(const QString& path)
{
    // The result of tw::ListFileStreams is not checked, so a listing that fails leaves the list
    // empty. Sorting lets tests compare against literal lists whatever order the file system lists
    // the attributes in.
    QStringList names;
    tw::ListFileStreams(path, names);
    names.sort();
    return names;
}

// Every text value here starts with "Old ", which the rewrite test searches for in every part
// afterwards. The revision and the creation date carry no such marker, so that test checks them
// separately: it expects both elements to be gone.
inline QByteArray oldCoreXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dc:title>Old Title</dc:title><dc:creator>Old Author</dc:creator>"
           "<cp:lastModifiedBy>Old Editor</cp:lastModifiedBy><cp:revision>7</cp:revision>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2020-01-02T03:04:05Z</dcterms:created>"
           "</cp:coreProperties>";
}

// The rewrite test expects Template and TotalTime to be removed and Company, Manager and
// Application to be replaced. All of them start out with values the writer must not keep.
inline QByteArray oldAppXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
           "<Template>C:\\Old\\Template.dotm</Template><TotalTime>42</TotalTime><Company>Old Company</Company>"
           "<Manager>Old Manager</Manager><Application>Old Office</Application></Properties>";
}

// A single custom property. The rewrite test expects the whole custom part to be removed, along
// with its relationship and its content type.
inline QByteArray oldCustomXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
           "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Client\">"
           "<vt:lpwstr>Old Secret Client</vt:lpwstr></property></Properties>";
}

// Gives an Office Open XML package old core, app and custom properties (replacing what it had).
inline bool ageOfficePackage(const QString& path)
{
    // Both the package relationships and the content types must already exist and be readable,
    // because they are edited as text. If the open or either read fails, the file is not written.
    tw::OoxmlPackage pkg;
    QByteArray rels, types;
    if (!pkg.open(path) || !pkg.readPart(QStringLiteral("_rels/.rels"), rels)
        || !pkg.readPart(QStringLiteral("[Content_Types].xml"), types))
        return false;
    tw::PackageEdits edits;
    // Removes any existing self-closing relationship to the three property parts before new ones
    // are appended, so each kind is present once afterwards. A package copied from test data with
    // its own properties therefore ends up with exactly these three.
    QString relsText = QString::fromUtf8(rels);
    relsText.remove(QRegularExpression(QStringLiteral("<Relationship [^>]*(core-properties|extended-properties|"
                                                      "custom-properties)[^>]*/>")));
    // The three relationships go in just before the closing tag, with Ids that start "rIdOld".
    // Their targets use the "docProps" spelling, which packageWithoutProperties also expects from
    // the writer.
    relsText.replace(QStringLiteral("</Relationships>"),
                     QStringLiteral("<Relationship Id=\"rIdOld1\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                                    "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                                    "<Relationship Id=\"rIdOld2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                    "2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
                                    "<Relationship Id=\"rIdOld3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                    "2006/relationships/custom-properties\" Target=\"docProps/custom.xml\"/>"
                                    "</Relationships>"));
    QString typesText = QString::fromUtf8(types);
    // Drops every Override for a part under /docProps/, including ones for parts not replaced
    // here, and then adds Overrides for the three parts written below.
    typesText.remove(QRegularExpression(QStringLiteral("<Override PartName=\"/docProps/[^>]*/>")));
    typesText.replace(
        QStringLiteral("</Types>"),
        QStringLiteral("<Override PartName=\"/docProps/core.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                       "<Override PartName=\"/docProps/app.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                       "<Override PartName=\"/docProps/custom.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.custom-properties+xml\"/>"
                       "</Types>"));
    edits.replaced.insert(QStringLiteral("_rels/.rels"), relsText.toUtf8());
    // The replaced and removed names are written in lower case, the same form packageParts uses
    // for its keys. The added parts keep the mixed-case "docProps" spelling.
    edits.replaced.insert(QStringLiteral("[content_types].xml"), typesText.toUtf8());
    // The old property parts are removed and added again under the same names, so the package does
    // not end up with two entries for one part. The net effect is that their content is replaced.
    edits.removed << QStringLiteral("docprops/core.xml") << QStringLiteral("docprops/app.xml")
                  << QStringLiteral("docprops/custom.xml");
    edits.added = {{QStringLiteral("docProps/core.xml"), oldCoreXml()},
                   {QStringLiteral("docProps/app.xml"), oldAppXml()},
                   {QStringLiteral("docProps/custom.xml"), oldCustomXml()}};
    // Source and destination are the same path, so the package is rewritten in place.
    return tw::WritePackage(path, edits, path);
}

// A small Word document: one paragraph, no properties yet.
inline bool writeDocx(const QString& path, const QString& text = QStringLiteral("Hello metadata world, one two three."))
{
    // The content types list only the main document. There is no docProps part or Override, so the
    // package starts out with no properties at all; packageWithoutProperties depends on this.
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    // The text is spliced into w:t without escaping, so it must not contain markup characters such
    // as < or &. The default text has none.
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>"
        + text.toUtf8() + "</w:t></w:r></w:p></w:body></w:document>";
    // Entries are deflated by the writeZip default and written in this order, with the content
    // types first.
    return writeZip(path, {{QStringLiteral("[Content_Types].xml"), types},
                           {QStringLiteral("_rels/.rels"), rels},
                           {QStringLiteral("word/document.xml"), document}});
}

// A text document with old meta.xml: authors, statistics and a user-defined field.
inline bool writeOldOdt(const QString& path)
{
    // odfNamespaces comes from OdfFixture and provides the namespace declarations that are placed
    // on the root element of content.xml.
    const QByteArray ns = odfNamespaces();
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + ns
        + " office:version=\"1.2\"><office:body><office:text><text:p>Hello metadata world, one two three.</text:p>"
          "</office:text></office:body></office:document-content>";
    // The old metadata covers both authors, a generator, a word-count statistic and two
    // user-defined fields. After a rewrite the test expects the authors and generator to be
    // replaced and the statistic and user fields to be gone.
    const QByteArray meta =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-meta "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "office:version=\"1.2\"><office:meta><meta:initial-creator>Old Author</meta:initial-creator>"
        "<dc:creator>Old Editor</dc:creator><meta:generator>Old Office</meta:generator>"
        "<meta:document-statistic meta:word-count=\"6\"/>"
        "<meta:user-defined meta:name=\"Company\">Old Company</meta:user-defined>"
        "<meta:user-defined meta:name=\"Client\">Old Secret Client</meta:user-defined></office:meta>"
        "</office:document-meta>";
    // The mimetype entry is written first but deflated, like every entry here. The test's later
    // check that it is stored uncompressed therefore tests the writer's own output.
    return writeZip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                           {QStringLiteral("META-INF/manifest.xml"), manifest},
                           {QStringLiteral("content.xml"), content},
                           {QStringLiteral("meta.xml"), meta}});
}

// The text the core reads from a document ("" and a note when it cannot).
inline QString documentText(const QString& path, QString* failure = nullptr)
{
    // A fresh BatchContext collects the failure state of this one extraction; the usefull count is
    // not used.
    tw::BatchContext ctx;
    QString text;
    int usefull = 0;
    tw::GetFileText(path, text, usefull, ctx);
    // The note joins the pending error text and the failure reason with a space. It is only
    // written when the caller passes a pointer.
    if (ctx.ExtractionFailed && failure)
        *failure = ctx.PendingErrorText + QLatin1Char(' ') + ctx.ExtractionFailureReason;
    // On failure the result is empty even if text was partly filled, so callers can treat empty as
    // unreadable.
    return ctx.ExtractionFailed ? QString() : text;
}

// Every part of a package with its content.
inline QHash<QString, QByteArray> packageParts(const QString& path)
{
    QHash<QString, QByteArray> parts;
    // Returns an empty hash when the package cannot be opened.
    tw::OoxmlPackage pkg;
    if (!pkg.open(path))
        return parts;
    for (const QString& name : pkg.partNames()) {
        QByteArray bytes;
        // The result of readPart is ignored, so a part that cannot be read is stored with empty
        // bytes.
        pkg.readPart(name, bytes);
        // Names are lowered, so lookups such as "docprops/core.xml" match whatever case the
        // package uses. If two names differ only in case, the later one overwrites the earlier.
        parts.insert(name.toLower(), bytes);
    }
    return parts;
}

} // namespace twtest
