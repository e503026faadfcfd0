// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AndroidStrings.h"

#include "UnitText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cstring>

namespace tw {

namespace {

// Joins the text and CDATA of the node and of every nested element in document order, dropping the
// tags; comments and other node kinds add nothing.
void gatherText(const pugi::xml_node& node, QString& raw)
{
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            raw += QString::fromUtf8(c.value());
        else if (c.type() == pugi::node_element)
            gatherText(c, raw);
    }
}

// What Android makes of a resource string: escapes decoded, unescaped double quotes dropped
// (the white space between them kept), other runs of white space one space, the ends trimmed.
QString androidValue(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    bool quoted = false;
    bool space = false;  // white space outside quotes, written as one space before what follows
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A pending space is written only before a character that is not itself unquoted white
        // space or a quote, and only once something has been written, so leading and trailing
        // white space vanish: "  a \n b " gives "a b".
        if (space && !(c.isSpace() && !quoted) && c != u'"') {
            if (!out.isEmpty())
                out += u' ';
            space = false;
        }
        // A backslash as the last character has no escape to read and is kept as it is.
        if (c == u'\\' && i + 1 < raw.size()) {
            const QChar e = raw.at(++i);
            switch (e.unicode()) {
            case u'n': out += u'\n'; break;
            case u't': out += u'\t'; break;
            case u'u': {
                bool ok = false;
                const ushort code = raw.mid(i + 1, 4).toUShort(&ok, 16);
                if (ok && i + 4 < raw.size()) {
                    out += QChar(code);
                    i += 4;
                } else {
                    out += e;
                }
                break;
            }
            default: out += e;  // \' \" \\ \@ \?
            }
            continue;
        }
        if (c == u'"') {
            // Quotes are never written; between them white space is kept exactly, newlines
            // included.
            quoted = !quoted;
            continue;
        }
        if (!quoted && c.isSpace()) {
            space = true;
            continue;
        }
        out += c;
    }
    return out;
}

bool translatable(const pugi::xml_node& n)
{
    // Only the exact value "false" excludes an element; when the attribute is absent the element
    // counts as translatable.
    return std::strcmp(n.attribute("translatable").value(), "false") != 0;
}

}  // namespace

bool isAndroidStrings(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.dir().dirName();
    // The name test passes for any file in a values or values-* folder, or for any file named
    // strings.xml in any case; the root element must still be resources.
    if (folder != QLatin1String("values") && !folder.startsWith(QLatin1String("values-"))
        && info.fileName().compare(QLatin1String("strings.xml"), Qt::CaseInsensitive) != 0)
        return false;
    // The root element's name, from the start of the file.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(8192);
    // The first tag that is not "<?" or "<!" in the first 8192 bytes decides; a name that
    // continues past "resources", as in "resourcesX", is rejected.
    for (qsizetype i = head.indexOf('<'); i >= 0 && i + 1 < head.size(); i = head.indexOf('<', i + 1)) {
        const char next = head.at(i + 1);
        if (next == '?' || next == '!')
            continue;  // declaration, comment, doctype
        return head.mid(i + 1, 9) == "resources"
            && (i + 10 >= head.size() || QByteArrayView(" \t\r\n>/").contains(head.at(i + 10)));
    }
    return false;
}

void GetAndroidStrings(const pugi::xml_document& doc, UnitWriter& out)
{
    const pugi::xml_node root = doc.child("resources");
    // Only direct children of resources are read, and translatable is checked on the string,
    // string-array or plurals element itself, never on an item.
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element || !translatable(n))
            continue;
        const char* name = n.name();
        QString raw;
        // Each string adds one unit, and each item of a string-array or plurals adds one; elements
        // of any other name add nothing.
        if (std::strcmp(name, "string") == 0) {
            gatherText(n, raw);
            out.add(androidValue(raw));
        } else if (std::strcmp(name, "string-array") == 0 || std::strcmp(name, "plurals") == 0) {
            for (pugi::xml_node item : n.children("item")) {
                raw.clear();
                gatherText(item, raw);
                out.add(androidValue(raw));
            }
        }
    }
}

void AndroidStringsReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    pugi::xml_document doc;
    // When loading fails, nothing is added to res.
    if (!loadUnitXml(path, doc, ctx))
        return;
    UnitWriter out(res, usefullChars);
    GetAndroidStrings(doc, out);
}

}  // namespace tw
