// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which styles of a WordprocessingML document hide their text (w:vanish), following the
// basedOn chains, so that hidden text can be left out the way Word leaves it out of a
// range's text when hidden text is not shown.

#include <QByteArray>
#include <QHash>

#include <pugixml.hpp>

namespace tw::word {

class WordStyles {
public:
    enum class Hidden { Unset, No, Yes };

    // Reads a styles part's root (w:styles); a null node leaves no style hidden.
    void load(const pugi::xml_node& styles);

    // The hidden state a style gives its text (Unset when neither it nor a base style decides).
    Hidden hidden(const char* styleId) const;
    // The paragraph style of paragraphs that name none.
    const QByteArray& defaultParagraphStyle() const { return m_defaultParagraph; }
    bool isEmpty() const { return m_hidden.isEmpty(); }

private:
    QHash<QByteArray, Hidden> m_hidden;  // only styles that resolve to No or Yes
    QByteArray m_defaultParagraph;
};

} // namespace tw::word
