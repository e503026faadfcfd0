// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfParts.h"

#include "extraction/office/OoxmlPackage.h"
#include "io/TextFile.h"

#include <QFile>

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

bool isEncryptedPackage(const OoxmlPackage& package)
{
    QByteArray manifest;
    return package.hasPart(QStringLiteral("META-INF/manifest.xml"))
        && package.readPart(QStringLiteral("META-INF/manifest.xml"), manifest) && manifest.contains(":encryption-data");
}

bool loadOdfFile(const QString& path, OoxmlPackage& package, OdfParts& parts, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.peek(2) == "PK") {
        f.close();
        if (!package.open(path, error))
            return false;
        if (isEncryptedPackage(package)) {
            if (error)
                *error = QStringLiteral("The document is password-protected.");
            return false;
        }
        return loadOdfParts(package, parts, error);
    }
    // A flat document: one XML file.
    if (f.size() > OoxmlPackage::kMaxPartSize) {
        if (error)
            *error = fileTooLargeText();
        return false;
    }
    const QByteArray data = f.readAll();
    const pugi::xml_parse_result r =
        parts.content.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!r) {
        if (error)
            *error = QStringLiteral("Damaged XML: %1").arg(QString::fromUtf8(r.description()));
        return false;
    }
    parts.root = parts.content.document_element();
    Names names;
    names.enter(parts.root);
    parts.body = childElement(names, parts.root, Ns::Office, "body");
    if (!names.is(parts.root, Ns::Office, "document") || !parts.body) {
        if (error)
            *error = QStringLiteral("The file is not an office document");
        return false;
    }
    parts.automaticStyles = childElement(names, parts.root, Ns::Office, "automatic-styles");
    parts.masterStyles = childElement(names, parts.root, Ns::Office, "master-styles");
    parts.pageAutomaticStyles = parts.automaticStyles;
    return true;
}

} // namespace tw::odf
