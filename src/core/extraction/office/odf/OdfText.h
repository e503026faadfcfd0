// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of OpenDocument text content as the office suite's text model gives it: paragraphs
// joined by a separator, the document's white-space rules applied, frames and notes kept apart
// (a note leaves its citation in the text), tracked deletions still part of the text.

#include "OdfDrawing.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <pugixml.hpp>

namespace tw::odf {

struct TextConventions {
    QString paragraphSeparator;  // between two paragraphs, none after the last
    QChar lineBreak;             // a manual line break inside a paragraph
    bool paragraphAfterTable;    // a text or cell never ends with a table: an empty paragraph follows

    // A text document's string: paragraphs end in CR LF, a line break is LF.
    static TextConventions textDocument();
    // An Office text range: paragraphs end in CR, a line break is a vertical tab.
    static TextConventions officeTextRange();
};

// What a text document holds, each as one string: the body, its text frames (in the order the
// office suite numbers them: page-style frames first, then document order, an enclosing frame
// before the frames inside it), its footnotes and its endnotes (in document order).
struct TextCollection {
    QString body;
    QStringList frames;
    QStringList footnotes;
    QStringList endnotes;
    QStringList headers;  // of the page styles, in their order: header, left, first page
    QStringList footers;
    QStringList comments;            // office:annotation, in document order
    QVector<DrawingPiece> drawings;  // drawing shapes and text boxes of the body
};

// Content to walk and the automatic styles of the same file (a frame whose style has no parent
// style is a drawing's text box, not a text frame).
struct TextSource {
    pugi::xml_node content;
    pugi::xml_node automaticStyles;
};

// Collects the body (office:text, or office:body of the older format). pageStyles, when given,
// is office:master-styles: the frames of headers and footers come first.
void collectTextDocument(const TextSource& body, const TextSource& pageStyles, const TextConventions& conventions,
                         TextCollection& out);

// The text of one container of paragraphs (a text box, a shape, a table frame); frames and
// notes inside it are left out.
QString containerText(const pugi::xml_node& container, const TextConventions& conventions);

} // namespace tw::odf
