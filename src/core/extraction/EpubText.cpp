// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EpubText.h"

#include "HtmlExtractor.h"
#include "UnitText.h"
#include "office/OoxmlPackage.h"

#include <QSet>
#include <QUrl>

#include <pugixml.hpp>

#include <cstring>

namespace tw {

namespace {

// The XHTML without its <title> elements.
QByteArray withoutTitle(QByteArray xhtml)
{
    // Removes each <title>…</title> in turn and searches again from where it started;
    // "<title>A</title>" at offset 0 has its close at 8, so 8 + 8 − 0 = 16 bytes go.
    for (qsizetype from = 0;;) {
        const qsizetype open = xhtml.indexOf("<title", from);
        // The character after "<title" must be white space or '>', so a tag such as <titlepage> is
        // left alone; when no closing tag follows, the rest is kept as it is.
        if (open < 0 || (open + 6 < xhtml.size() && !QByteArrayView(" \t\r\n>").contains(xhtml.at(open + 6))))
            return xhtml;
        const qsizetype close = xhtml.indexOf("</title>", open);
        if (close < 0)
            return xhtml;
        xhtml.remove(open, close + 8 - open);
        from = open;
    }
}

// Only a parse error is prefixed with the part's name; an error from readPart is passed on as it
// is.
bool readXmlPart(const OoxmlPackage& package, const QString& name, pugi::xml_document& doc, QString* error)
{
    QByteArray data;
    if (!package.readPart(name, data, error))
        return false;
    if (parseUnitXml(data, doc, error))
        return true;
    *error = name + QStringLiteral(", ") + *error;
    return false;
}

// Compares local names, so a prefixed <opf:manifest> matches "manifest"; a null parent has no
// children and gives a null node.
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* local)
{
    for (pugi::xml_node n : parent.children())
        if (n.type() == pugi::node_element && std::strcmp(localName(n), local) == 0)
            return n;
    return {};
}

bool readEpub(const QString& path, QString& res, int& usefullChars, QString* error)
{
    OoxmlPackage package;
    if (!package.open(path, error))
        return false;
    pugi::xml_document container;
    if (!readXmlPart(package, QStringLiteral("META-INF/container.xml"), container, error))
        return false;
    // A missing <rootfiles> or <rootfile> yields null nodes and thus an empty full-path, which the
    // test below reports.
    const pugi::xml_node rootfile = childNamed(childNamed(container.document_element(), "rootfiles"), "rootfile");
    const QString opfName = QUrl::fromPercentEncoding(rootfile.attribute("full-path").value());
    pugi::xml_document opf;
    if (opfName.isEmpty() || !readXmlPart(package, opfName, opf, error)) {
        if (opfName.isEmpty())
            *error = QStringLiteral("no package document named in META-INF/container.xml");
        return false;
    }
    const pugi::xml_node packageElement = opf.document_element();
    QHash<QString, QString> manifest;
    // The manifest maps each item id to its part path, resolved against the package document's own
    // path, because hrefs are relative to it.
    for (pugi::xml_node item : childNamed(packageElement, "manifest").children())
        if (item.type() == pugi::node_element && std::strcmp(localName(item), "item") == 0)
            manifest.insert(
                QString::fromUtf8(item.attribute("id").value()),
                OoxmlPackage::resolveTarget(opfName, QUrl::fromPercentEncoding(item.attribute("href").value())));
    // Parts listed in encryption.xml are ciphered: fonts (obfuscated, harmless) or, under DRM, the text.
    QSet<QString> encrypted;
    pugi::xml_document encryption;
    // An encryption.xml that cannot be read leaves the set empty and the book is read as
    // unencrypted.
    if (package.hasPart(QStringLiteral("META-INF/encryption.xml"))
        && readXmlPart(package, QStringLiteral("META-INF/encryption.xml"), encryption, error)) {
        for (pugi::xpath_node ref : encryption.select_nodes("//*[local-name()='CipherReference']"))
            encrypted.insert(
                OoxmlPackage::resolveTarget(QString(), QUrl::fromPercentEncoding(ref.node().attribute("URI").value())));
    }
    QString text;
    int separators = 0;
    // The spine's order is the reading order; every itemref must name a readable part, or the
    // whole book fails.
    for (pugi::xml_node ref : childNamed(packageElement, "spine").children()) {
        if (ref.type() != pugi::node_element || std::strcmp(localName(ref), "itemref") != 0)
            continue;
        const QString part = manifest.value(QString::fromUtf8(ref.attribute("idref").value()));
        QByteArray xhtml;
        if (part.isEmpty() || !package.readPart(part, xhtml, error)) {
            if (part.isEmpty())
                *error = QStringLiteral("the spine names \"%1\", which the manifest lacks")
                             .arg(QString::fromUtf8(ref.attribute("idref").value()));
            return false;
        }
        // Any ciphered spine document stops the book, since its bytes would be counted as text.
        if (encrypted.contains(part)) {
            *error = QStringLiteral("the book is encrypted (DRM): its text cannot be read");
            return false;
        }
        xhtml = withoutTitle(std::move(xhtml));
        text += HtmlFileText(xhtml.constData(), xhtml.size());
        separators += 2;
        // Unless the text already ends in \r\n or in a NUL and a space, \r\n is added so the next
        // document starts a paragraph, and those two characters are counted as separators.
        if (!text.endsWith(QLatin1String("\r\n")) && !text.endsWith(QStringView(u"\0 ", 2))) {
            text += QLatin1String("\r\n");  // the next document starts a paragraph
            separators += 2;
        }
    }
    // res and usefullChars change only when every spine document was read, so a failing book adds
    // nothing to either.
    res += text;
    usefullChars += separators;
    return true;
}

}  // namespace

void EpubReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    QString error;
    if (!readEpub(path, res, usefullChars, &error))
        reportUnreadable(ctx, path, error);
}

}  // namespace tw
