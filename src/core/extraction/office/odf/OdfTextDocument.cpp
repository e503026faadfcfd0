// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfTextDocument.h"

#include "OdfDrawing.h"
#include "OdfParts.h"
#include "extraction/office/OoxmlPackage.h"

#include <cstring>
#include <string>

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

// The headers and footers of every page style that shows them: the header (or footer) of all
// pages or the right ones, of the left pages, of the first page.
void collectPageStyles(const pugi::xml_node& masterStyles, TextCollection& out)
{
    for (const pugi::xml_node& page : masterStyles.children()) {
        if (std::strcmp(localPart(page.name()), "master-page") != 0)
            continue;
        for (const char* kind : {"header", "footer"}) {
            const std::string left = std::string(kind) + "-left", first = std::string(kind) + "-first";
            for (const pugi::xml_node& c : page.children()) {
                const char* local = localPart(c.name());
                if (std::strcmp(local, kind) != 0 && left != local && first != local)
                    continue;
                if (std::strcmp(Names::attr(c, "display").value(), "false") == 0)
                    continue;
                (std::strcmp(kind, "header") == 0 ? out.headers : out.footers)
                    << containerText(c, TextConventions::textDocument());
            }
        }
    }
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
    if (isEncryptedPackage(package)) {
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
        collectPageStyles(parts.masterStyles, out);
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
    collectPageStyles(parts.masterStyles, out);
    out.comments = annotationTexts(textRoot);
    DrawingWalk drawings(nullptr, [&out](const DrawingPiece& p) { out.drawings.push_back(p); });
    drawings.skipTextFrames(parts.automaticStyles);
    drawings.walk(textRoot);
    return true;
}

} // namespace tw::odf
