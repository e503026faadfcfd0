// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tags in the main text of a WordprocessingML document part, found the way a reader sees
// them: across the runs, proofing marks, bookmarks and revision ids that split a word.
// Only the main text is searched (body paragraphs, including those of tables and content
// controls); text boxes, drawings, deleted text and field codes are not, and headers,
// footers and notes are other parts.

#include "WordNames.h"

#include <QString>

#include <functional>
#include <pugixml.hpp>
#include <vector>

namespace tw {

class DocxTagReplacer {
public:
    // root: the document element of the main part (w:document).
    explicit DocxTagReplacer(pugi::xml_node root);

    // Replaces every occurrence of tag by the text value (computed once, only when the tag
    // occurs), left to right without searching inserted text again. The text goes into
    // the run where the tag starts and takes its formatting. Returns the occurrences.
    int replaceText(const QString& tag, const std::function<QString()>& value);

    // Replaces every occurrence of tag by block content (tables, paragraphs): the paragraph
    // is split at the tag and insert(parent, after, runProperties) adds the blocks after
    // node `after` in `parent`; runProperties is the formatting of the run where the tag
    // started (may be empty). Paragraph parts left without content are dropped. Returns
    // the occurrences.
    using BlockInserter = std::function<void(pugi::xml_node parent, pugi::xml_node after, pugi::xml_node runProperties)>;
    int replaceWithBlocks(const QString& tag, const BlockInserter& insert);

    // Width of the body's text column in twentieths of a point (page width less margins of
    // the last section), 9638 (A4 with 2 cm margins) when the document does not say.
    int textWidthTwips() const;

    const WordNames& names() const { return m_names; }

private:
    struct Piece {
        pugi::xml_node t;
        qsizetype start;
        qsizetype length;
    };
    struct ParagraphText {
        QString text;
        std::vector<Piece> pieces;
    };

    ParagraphText readParagraph(pugi::xml_node p) const;
    std::vector<qsizetype> findAll(const QString& text, const QString& tag) const;
    size_t pieceAt(const ParagraphText& pt, qsizetype pos) const;
    pugi::xml_node splitAfter(pugi::xml_node p, pugi::xml_node n);
    void removeIfEmpty(pugi::xml_node t);
    bool hasContent(pugi::xml_node p) const;
    bool isProperty(pugi::xml_node n) const;

    pugi::xml_node m_body;
    WordNames m_names;
    std::vector<pugi::xml_node> m_paragraphs;  // main-text paragraphs, in document order
};

// Sets the text of a w:t element, keeping its spaces.
void SetWordText(pugi::xml_node t, const QString& text);

} // namespace tw
