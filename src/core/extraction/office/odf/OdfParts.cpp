// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfParts.h"

#include "extraction/office/OoxmlPackage.h"

namespace tw::odf {

pugi::xml_node childElement(const Names& names, const pugi::xml_node& parent, Ns ns, const char* local)
{
    for (const pugi::xml_node& c : parent.children())
        if (c.type() == pugi::node_element && names.is(c, ns, local))
            return c;
    return {};
}

void loadOdfStyles(const OoxmlPackage& package, OdfParts& parts)
{
    if (!package.hasPart(QStringLiteral("styles.xml")) || !package.loadXml(QStringLiteral("styles.xml"), parts.styles))
        return;
    const pugi::xml_node root = parts.styles.document_element();
    Names names;
    names.enter(root);
    parts.masterStyles = childElement(names, root, Ns::Office, "master-styles");
    parts.pageAutomaticStyles = childElement(names, root, Ns::Office, "automatic-styles");
}

bool loadOdfParts(const OoxmlPackage& package, OdfParts& parts, QString* error)
{
    loadOdfStyles(package, parts);
    if (!package.loadXml(QStringLiteral("content.xml"), parts.content, error))
        return false;
    parts.root = parts.content.document_element();
    Names names;
    names.enter(parts.root);
    parts.body = childElement(names, parts.root, Ns::Office, "body");
    if (!names.is(parts.root, Ns::Office, "document-content") || !parts.body) {
        if (error)
            *error = QStringLiteral("content.xml is not the content of an office document");
        return false;
    }
    parts.automaticStyles = childElement(names, parts.root, Ns::Office, "automatic-styles");
    return true;
}

} // namespace tw::odf
