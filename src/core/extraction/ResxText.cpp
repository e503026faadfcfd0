// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResxText.h"

#include "UnitText.h"

#include <pugixml.hpp>

#include <cstring>

namespace tw {

// The file is read only when its first element is named root; otherwise it is reported and nothing
// is added to res.
void ResxReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    pugi::xml_document doc;
    if (!loadUnitXml(path, doc, ctx))
        return;
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "root") != 0) {
        reportUnreadable(ctx, path, QStringLiteral("not a .NET resource file (its root element is not <root>)"));
        return;
    }
    UnitWriter out(res, usefullChars);
    for (pugi::xml_node data : root.children("data")) {
        const char* type = data.attribute("type").value();
        // The type is compared as a 13-character prefix, so an assembly-qualified name such as
        // "System.String, mscorlib" still counts. An entry with no type attribute reads as "" and
        // is kept as a string.
        if (*type && std::strncmp(type, "System.String", 13) != 0)
            continue;
        if (*data.attribute("mimetype").value() || std::strncmp(data.attribute("name").value(), ">>", 2) == 0)
            continue;
        // An entry without a <value> child passes an empty string to the writer.
        out.add(QString::fromUtf8(data.child("value").text().get()));
    }
}

}  // namespace tw
