// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfTextDocument.h"

#include "OdfParts.h"
#include "extraction/office/OoxmlPackage.h"

namespace tw::odf {

namespace {

// The package says it holds a text document (OpenDocument or the older format).
bool isTextPackage(const OoxmlPackage& package)
{
    QByteArray mimetype;
    if (!package.readPart(QStringLiteral("mimetype"), mimetype))
        return false;
    return mimetype.startsWith("application/vnd.oasis.opendocument.text")
        || mimetype.startsWith("application/vnd.sun.xml.writer");
}

// The manifest gives encryption data for the parts saved with a password.
bool isEncrypted(const OoxmlPackage& package)
{
    QByteArray manifest;
    return package.hasPart(QStringLiteral("META-INF/manifest.xml"))
        && package.readPart(QStringLiteral("META-INF/manifest.xml"), manifest) && manifest.contains(":encryption-data");
}

} // namespace

bool readTextDocument(const QString& path, TextCollection& out, QString* error)
{
    OoxmlPackage package;
    return package.open(path, error) && readTextDocument(package, out, error);
}

bool readTextDocument(const OoxmlPackage& package, TextCollection& out, QString* error)
{
    out = TextCollection();
    if (isEncrypted(package)) {
        if (error)
            *error = QStringLiteral("The document is password-protected.");
        return false;
    }
    OdfParts parts;
    // Page styles first: the frames of headers and footers are numbered before the others.
    if (!package.hasPart(QStringLiteral("content.xml")) && isTextPackage(package)) {
        // A template may hold styles only: an empty document.
        loadOdfStyles(package, parts);
        collectTextDocument(TextSource(), {parts.masterStyles, parts.pageAutomaticStyles},
                            TextConventions::textDocument(), out);
        return true;
    }
    if (!loadOdfParts(package, parts, error))
        return false;
    Names names;
    names.enter(parts.root);
    names.enter(parts.body);
    // OpenDocument puts the text into office:text; the older format has it right in the body
    // and names the document's class on the root.
    pugi::xml_node textRoot = childElement(names, parts.body, Ns::Office, "text");
    if (!textRoot) {
        const std::string cls = Names::attr(parts.root, "class").value();
        if (cls != "text" && cls != "text-global") {
            if (error)
                *error = QStringLiteral("The document is not a text document");
            return false;
        }
        textRoot = parts.body;
    }
    collectTextDocument({textRoot, parts.automaticStyles}, {parts.masterStyles, parts.pageAutomaticStyles},
                        TextConventions::textDocument(), out);
    return true;
}

} // namespace tw::odf
