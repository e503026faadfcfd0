// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a WordprocessingML story (the body, a header, a note, a comment, a text box) as
// Word's Range.Text gives it:
// - a paragraph ends with "\r", a paragraph that ends a section with U+000C;
// - a table cell and a table row end with "\r" U+0007 (a cell's last paragraph mark is the "\r");
// - manual line break U+000B, page break U+000C, column break U+000E, tab "\t",
//   non-breaking hyphen U+001E, optional hyphen U+001F;
// - a note reference mark is U+0002, a comment mark U+0005, an inline picture or object U+0001;
// - field results are text, field codes are not; tracked deletions are not text, insertions are;
// - hidden text (w:vanish, directly or through styles) is left out;
// - text boxes and other drawings are not part of the story that anchors them.
// The walk is iterative: nesting depth costs no stack.

#include "WordStyles.h"
#include "extraction/office/ShapeClassifier.h"

#include <QString>
#include <QVector>

namespace tw::word {

struct StoryOptions {
    bool excludeFields = false;       // fields leave nothing at all (as if deleted)
    bool finalParagraphMark = true;   // notes and comments: their range stops before the last mark
    const WordStyles* styles = nullptr;
};

// Drawings anchored in a story, in document order.
struct StoryShapes {
    QVector<ClassifiedShape> floating;  // anchored drawings and positioned VML shapes
    QVector<ClassifiedShape> inlines;   // drawings in the line of text
};

// The text of the story whose block content is below container (w:body, w:hdr, w:ftr,
// w:footnote, w:comment, w:txbxContent...). When shapes is given, the story's drawings are
// collected into it.
QString StoryText(const pugi::xml_node& container, const StoryOptions& options, StoryShapes* shapes = nullptr);
// The same, appended to out (the body of a large document is not copied once more).
void AppendStoryText(const pugi::xml_node& container, const StoryOptions& options, QString& out,
                     StoryShapes* shapes = nullptr);

} // namespace tw::word
