// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdmlText.h"

#include "UnitText.h"
#include "office/OoxmlPackage.h"

#include <QUrl>

#include <pugixml.hpp>

#include <cstring>

namespace tw {

namespace {

// Walks a story element's children in document order and appends their text to text. Every "\r\n"
// it appends adds 2 to separators, so the caller can take those characters back out if it trims
// them. Elements other than the handled names are entered recursively, so nesting depth does not
// matter.
void storyText(const pugi::xml_node& node, QString& text, int& separators)
{
    for (pugi::xml_node n : node.children()) {
        // Only element children are looked at; text lying directly between elements is never
        // appended, so text counts only when it is inside a Content element.
        if (n.type() != pugi::node_element)
            continue;
        const char* name = localName(n);
        if (std::strcmp(name, "Content") == 0) {
            for (pugi::xml_node c : n.children())  // processing instructions (tabs, markers) give nothing
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                    text += QString::fromUtf8(c.value());
        } else if (std::strcmp(name, "Br") == 0) {
            text += QLatin1String("\r\n");
            separators += 2;
        } else if (std::strcmp(name, "Note") == 0
                   || (std::strcmp(name, "Change") == 0
                       && std::strcmp(n.attribute("ChangeType").value(), "DeletedText") == 0)) {
            // The whole subtree is skipped, so nothing inside a note or a deleted change is
            // counted, not even its breaks.
            continue;
        } else {
            storyText(n, text, separators);
            // A table cell ends its text.
            if (std::strcmp(name, "Cell") == 0 && !text.isEmpty() && !text.endsWith(QLatin1String("\r\n"))) {
                text += QLatin1String("\r\n");
                separators += 2;
            }
        }
    }
}

// Reads the stories into local text and separators and appends them to res and usefullChars only
// at the end. On the first failed open, read or parse it returns false, leaving res and
// usefullChars as they were and prefixing error with the part's name.
bool readIdml(const QString& path, QString& res, int& usefullChars, QString* error)
{
    OoxmlPackage package;
    if (!package.open(path, error))
        return false;
    QByteArray data;
    pugi::xml_document designmap;
    if (!package.readPart(QStringLiteral("designmap.xml"), data, error))
        return false;
    if (!parseUnitXml(data, designmap, error)) {
        *error = QStringLiteral("designmap.xml, ") + *error;
        return false;
    }
    QString text;
    int separators = 0;
    for (pugi::xml_node n : designmap.document_element().children()) {
        if (n.type() != pugi::node_element || std::strcmp(localName(n), "Story") != 0)
            continue;
        // The src attribute is percent-decoded before it names the part, so "%20" in it becomes a
        // space.
        const QString part = QUrl::fromPercentEncoding(n.attribute("src").value());
        pugi::xml_document story;
        if (!package.readPart(part, data, error))
            return false;
        if (!parseUnitXml(data, story, error)) {
            *error = part + QStringLiteral(", ") + *error;
            return false;
        }
        QString storyTextOut;
        int storySeparators = 0;
        storyText(story.document_element(), storyTextOut, storySeparators);
        // A story's trailing breaks are dropped together with their count. For "Hi\r\n\r\n" with
        // storySeparators 4, this leaves "Hi" and 0.
        while (storyTextOut.endsWith(QLatin1String("\r\n"))) {
            storyTextOut.chop(2);
            storySeparators -= 2;
        }
        // Breaks inside a story are added to the total only when the story gave some text.
        UnitWriter(text, separators).add(storyTextOut);
        if (!storyTextOut.isEmpty())
            separators += storySeparators;
    }
    res += text;
    usefullChars += separators;
    return true;
}

}  // namespace

// A failed read is reported as unreadable with the error from readIdml, which names the part that
// failed.
void IdmlReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    QString error;
    if (!readIdml(path, res, usefullChars, &error))
        reportUnreadable(ctx, path, error);
}

}  // namespace tw
