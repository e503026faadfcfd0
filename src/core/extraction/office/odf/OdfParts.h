// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two XML parts of an OpenDocument package that hold what is read: content.xml (the body
// and its automatic styles) and styles.xml (page styles with headers, footers, master pages).

#include "OdfNames.h"

#include <QString>

#include <pugixml.hpp>

namespace tw {
class OoxmlPackage;
}

namespace tw::odf {

struct OdfParts {
    pugi::xml_document content;
    pugi::xml_document styles;
    pugi::xml_node root;                // office:document-content
    pugi::xml_node body;                // office:body
    pugi::xml_node automaticStyles;     // of content.xml
    pugi::xml_node masterStyles;        // office:master-styles of styles.xml
    pugi::xml_node pageAutomaticStyles; // office:automatic-styles of styles.xml
};

// Loads both parts; a package without styles.xml is fine, one without content.xml is not.
bool loadOdfParts(const OoxmlPackage& package, OdfParts& parts, QString* error);
// Loads styles.xml only (when there is one).
void loadOdfStyles(const OoxmlPackage& package, OdfParts& parts);

// A whole document as the office suite saves it: a package (zip) with content.xml and
// styles.xml, or a flat XML file (.fods, .fodp) holding all in office:document. Fails on a
// password-protected package and on content that is no office document.
bool loadOdfFile(const QString& path, OoxmlPackage& package, OdfParts& parts, QString* error);

// The manifest gives encryption data for the parts saved with a password.
bool isEncryptedPackage(const OoxmlPackage& package);

// The first child element of parent with this name, in the scopes of names.
pugi::xml_node childElement(const Names& names, const pugi::xml_node& parent, Ns ns, const char* local);

} // namespace tw::odf
