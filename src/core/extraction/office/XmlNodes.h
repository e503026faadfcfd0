// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pugixml helpers that look at local names, so any namespace prefix works.

#include "OoxmlPackage.h"

#include <cstring>

namespace tw {

inline bool isLocal(const pugi::xml_node& n, const char* local) { return std::strcmp(localName(n), local) == 0; }

inline pugi::xml_node childLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c : n.children())
        if (isLocal(c, local))
            return c;
    return {};
}

// A relationship reference (r:id, r:dm...) by local name; "" when absent. Only prefixed
// attributes count: <p:sldId id="256" r:id="rId2"/> has both.
inline const char* relAttr(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a : n.attributes()) {
        const char* colon = std::strchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, local) == 0)
            return a.value();
    }
    return "";
}

// An xsd:boolean attribute ("1" or "true").
inline bool attrTrue(const pugi::xml_node& n, const char* name)
{
    const char* v = n.attribute(name).value();
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

// Loads the package's main part and checks its root element ("workbook", "presentation").
inline bool LoadMainDocument(const OoxmlPackage& pkg, const char* rootLocal, pugi::xml_document& doc, QString& mainPart,
                             QString* error)
{
    mainPart = pkg.mainPart();
    if (mainPart.isEmpty() || !pkg.loadXml(mainPart, doc, error) || !isLocal(doc.document_element(), rootLocal)) {
        if (error && (mainPart.isEmpty() || doc.document_element()))
            *error = QStringLiteral("The package holds no %1").arg(QLatin1String(rootLocal));
        return false;
    }
    return true;
}

} // namespace tw
