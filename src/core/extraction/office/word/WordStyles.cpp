// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordStyles.h"

#include "extraction/office/XmlNames.h"

namespace tw::word {

void WordStyles::load(const pugi::xml_node& styles)
{
    // Both are cleared first, so a second load, or a null styles node whose loop finds no
    // children, leaves no hidden style and no default paragraph style from an earlier document.
    m_hidden.clear();
    m_defaultParagraph.clear();
    struct Def {
        QByteArray basedOn;
        Hidden own = Hidden::Unset;
    };
    // Keyed by styleId; QHash::insert replaces an existing key, so a duplicate id keeps its last
    // definition.
    QHash<QByteArray, Def> defs;
    for (pugi::xml_node s = styles.first_child(); s; s = s.next_sibling()) {
        if (!isLocal(s, "style"))
            continue;
        const QByteArray id(attrLocal(s, "styleId").value());
        Def d;
        d.basedOn = QByteArray(attrLocal(childLocal(s, "basedOn"), "val").value());
        bool present = false;
        const bool on = onOffProperty(childLocal(s, "rPr"), "vanish", &present);
        // Without a w:vanish in the style's own rPr, own stays Unset and the chain walk below goes
        // on to the base style.
        if (present)
            d.own = on ? Hidden::Yes : Hidden::No;
        defs.insert(id, d);
        // Only the first paragraph style marked default is kept; later ones find
        // m_defaultParagraph already set.
        if (std::strcmp(attrLocal(s, "type").value(), "paragraph") == 0 && onOffValue(attrLocal(s, "default"))
            && attrLocal(s, "default") && m_defaultParagraph.isEmpty())
            m_defaultParagraph = id;
    }
    // Resolve each chain; a damaged file's cycle or very long chain stops at a bound.
    for (auto it = defs.constBegin(); it != defs.constEnd(); ++it) {
        QByteArray id = it.key();
        Hidden h = Hidden::Unset;
        // For example, Heading1 (no vanish) based on Normal (vanish on): step 0 gives Unset and
        // moves to Normal, step 1 gives Yes and stops. A basedOn that names no loaded style ends
        // the walk undecided.
        for (int step = 0; step < 64 && h == Hidden::Unset; ++step) {
            const auto d = defs.constFind(id);
            if (d == defs.constEnd())
                break;
            h = d->own;
            id = d->basedOn;
        }
        // Only decided styles are stored, so hidden() falls back to Unset for the rest.
        if (h != Hidden::Unset)
            m_hidden.insert(it.key(), h);
    }
}

WordStyles::Hidden WordStyles::hidden(const char* styleId) const
{
    if (!styleId || !*styleId || m_hidden.isEmpty())
        return Hidden::Unset;
    // fromRawData wraps the caller's characters for the lookup without copying them.
    return m_hidden.value(QByteArray::fromRawData(styleId, qsizetype(std::strlen(styleId))), Hidden::Unset);
}

} // namespace tw::word
