// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocxTagReplacer.h"

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// Stands for run content that is not text (tabs, breaks, fields, pictures): no tag holds it,
// so no tag is found across it.
constexpr char16_t kBarrier = 0xFFFC;

const char* localOf(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool localIs(const pugi::xml_node& n, const char* local) { return std::strcmp(localOf(n), local) == 0; }

// The next node of a pre-order walk inside root; nullptr-node at the end.
pugi::xml_node nextNode(pugi::xml_node n, const pugi::xml_node& root, bool descend)
{
    if (descend && n.first_child())
        return n.first_child();
    while (n && n != root) {
        if (n.next_sibling())
            return n.next_sibling();
        n = n.parent();
    }
    return pugi::xml_node();
}

QString textOf(const pugi::xml_node& t) { return QString::fromUtf8(t.text().get()); }

} // namespace

void SetWordText(pugi::xml_node t, const QString& text)
{
    t.text().set(text.toUtf8().constData());
    if (!t.attribute("xml:space"))
        t.append_attribute("xml:space") = "preserve";
}

DocxTagReplacer::DocxTagReplacer(pugi::xml_node root) : m_names(root)
{
    m_body = m_names.child(root, "body");
    if (!m_body)
        return;
    for (pugi::xml_node n = m_body.first_child(); n;) {
        bool descend = n.type() == pugi::node_element;
        if (m_names.is(n, "p")) {
            m_paragraphs.push_back(n);
            descend = false;
        } else if (descend && (isProperty(n) || localIs(n, "txbxContent") || localIs(n, "Fallback")
                               || m_names.is(n, "tblGrid"))) {
            descend = false;
        }
        n = nextNode(n, m_body, descend);
    }
}

bool DocxTagReplacer::isProperty(pugi::xml_node n) const
{
    // pPr, rPr, tblPr, trPr, tcPr, sectPr, sdtPr, sdtEndPr, smartTagPr, customXmlPr, ...
    const char* local = localOf(n);
    const size_t len = std::strlen(local);
    return len > 2 && std::strcmp(local + len - 2, "Pr") == 0;
}

DocxTagReplacer::ParagraphText DocxTagReplacer::readParagraph(pugi::xml_node p) const
{
    ParagraphText pt;
    for (pugi::xml_node n = p.first_child(); n;) {
        bool descend = false;
        if (n.type() == pugi::node_element) {
            const bool inRun = m_names.is(n.parent(), "r");
            if (inRun) {
                if (m_names.is(n, "t")) {
                    const QString s = textOf(n);
                    pt.pieces.push_back({n, pt.text.size(), s.size()});
                    pt.text += s;
                } else if (!m_names.is(n, "rPr") && !m_names.is(n, "lastRenderedPageBreak")) {
                    pt.text += QChar(kBarrier);
                }
            } else if (isProperty(n) || m_names.is(n, "del") || m_names.is(n, "moveFrom")) {
                // formatting, and text that is shown as deleted
            } else if (localIs(n, "oMath") || localIs(n, "oMathPara") || localIs(n, "AlternateContent")) {
                pt.text += QChar(kBarrier);
            } else {
                // runs and the containers of runs; markers (bookmarks, proofing, comments) have
                // no children and add nothing
                descend = true;
            }
        }
        n = nextNode(n, p, descend);
    }
    return pt;
}

std::vector<qsizetype> DocxTagReplacer::findAll(const QString& text, const QString& tag) const
{
    std::vector<qsizetype> found;
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(tag, from, Qt::CaseSensitive);
        if (at < 0)
            return found;
        found.push_back(at);
        from = at + tag.size();
    }
}

size_t DocxTagReplacer::pieceAt(const ParagraphText& pt, qsizetype pos) const
{
    size_t lo = 0, hi = pt.pieces.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (pt.pieces[mid].start <= pos)
            lo = mid;
        else
            hi = mid;
    }
    // Empty pieces share their start with the next one: take the piece that holds pos.
    while (lo + 1 < pt.pieces.size() && pt.pieces[lo].start + pt.pieces[lo].length <= pos)
        ++lo;
    return lo;
}

void DocxTagReplacer::removeIfEmpty(pugi::xml_node t)
{
    if (!t || !textOf(t).isEmpty())
        return;
    pugi::xml_node run = t.parent();
    run.remove_child(t);
    for (pugi::xml_node c : run.children())
        if (!m_names.is(c, "rPr"))
            return;
    run.parent().remove_child(run);
}

int DocxTagReplacer::replaceText(const QString& tag, const std::function<QString()>& value)
{
    if (tag.isEmpty())
        return 0;
    int count = 0;
    QString v;
    bool computed = false;
    for (pugi::xml_node p : m_paragraphs) {
        const ParagraphText pt = readParagraph(p);
        const std::vector<qsizetype> found = findAll(pt.text, tag);
        if (found.empty())
            continue;
        if (!computed) {
            v = value();
            computed = true;
        }
        std::vector<pugi::xml_node> emptied;
        // Right to left: what is left of an occurrence keeps its offsets.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const qsizetype s = *it, e = s + tag.size();
            const size_t a = pieceAt(pt, s), b = pieceAt(pt, e - 1);
            const Piece& first = pt.pieces[a];
            QString head = textOf(first.t);
            if (a == b) {
                head.replace(s - first.start, tag.size(), v);
                SetWordText(first.t, head);
            } else {
                SetWordText(first.t, head.left(s - first.start) + v);
                for (size_t k = a + 1; k < b; ++k) {
                    SetWordText(pt.pieces[k].t, QString());
                    emptied.push_back(pt.pieces[k].t);
                }
                const Piece& last = pt.pieces[b];
                SetWordText(last.t, textOf(last.t).mid(e - last.start));
                emptied.push_back(last.t);
            }
            emptied.push_back(first.t);
            ++count;
        }
        // A piece can hold several occurrences: each node once.
        std::sort(emptied.begin(), emptied.end());
        emptied.erase(std::unique(emptied.begin(), emptied.end()), emptied.end());
        for (pugi::xml_node t : emptied)
            removeIfEmpty(t);
    }
    return count;
}

pugi::xml_node DocxTagReplacer::splitAfter(pugi::xml_node p, pugi::xml_node n)
{
    pugi::xml_node p2 = p.parent().insert_child_after(p.name(), p);
    for (const pugi::xml_attribute& a : p.attributes())
        if (std::strstr(a.name(), "paraId") == nullptr && std::strstr(a.name(), "textId") == nullptr)
            p2.append_attribute(a.name()) = a.value();
    if (pugi::xml_node pPr = m_names.child(p, "pPr")) {
        p2.append_copy(pPr);
        // The section (if the paragraph ends one) now ends with the second part.
        pPr.remove_child(m_names("sectPr").c_str());
    }
    // The chain of containers from the paragraph down to n, cloned into the second part.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node c = n; c && c != p; c = c.parent())
        chain.insert(chain.begin(), c);
    std::vector<pugi::xml_node> clones;
    pugi::xml_node target = p2;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        pugi::xml_node clone = target.append_child(chain[i].name());
        for (const pugi::xml_attribute& a : chain[i].attributes())
            clone.append_attribute(a.name()) = a.value();
        for (pugi::xml_node c = chain[i].first_child(); c && c != chain[i + 1]; c = c.next_sibling())
            if (isProperty(c))
                clone.append_copy(c);
        clones.push_back(clone);
        target = clone;
    }
    // Everything after n, level by level from the bottom, moves to the clones.
    for (size_t i = chain.size(); i-- > 0;) {
        pugi::xml_node into = i == 0 ? p2 : clones[i - 1];
        while (pugi::xml_node next = chain[i].next_sibling())
            into.append_move(next);
    }
    // Containers left with nothing but their properties go, on both sides.
    auto onlyProperties = [this](const pugi::xml_node& c) {
        for (pugi::xml_node k : c.children())
            if (!isProperty(k))
                return false;
        return true;
    };
    for (size_t i = clones.size(); i-- > 0;)
        if (onlyProperties(clones[i]))
            clones[i].parent().remove_child(clones[i]);
    return p2;
}

bool DocxTagReplacer::hasContent(pugi::xml_node p) const
{
    for (pugi::xml_node n = p.first_child(); n;) {
        bool descend = false;
        if (n.type() == pugi::node_element) {
            if (m_names.is(n, "t")) {
                if (!textOf(n).isEmpty())
                    return true;
            } else if (isProperty(n) || m_names.is(n, "proofErr") || m_names.is(n, "bookmarkStart")
                       || m_names.is(n, "bookmarkEnd") || m_names.is(n, "lastRenderedPageBreak")) {
                // nothing a reader sees
            } else if (m_names.is(n, "r") || m_names.is(n, "hyperlink") || m_names.is(n, "smartTag")
                       || m_names.is(n, "ins") || m_names.is(n, "sdt") || m_names.is(n, "sdtContent")) {
                descend = true;
            } else {
                return true;  // tabs, breaks, fields, pictures, ...
            }
        }
        n = nextNode(n, p, descend);
    }
    return false;
}

int DocxTagReplacer::replaceWithBlocks(const QString& tag, const BlockInserter& insert)
{
    if (tag.isEmpty())
        return 0;
    int count = 0;
    const std::vector<pugi::xml_node> paragraphs = m_paragraphs;
    for (pugi::xml_node p : paragraphs) {
        const ParagraphText pt = readParagraph(p);
        const std::vector<qsizetype> found = findAll(pt.text, tag);
        if (found.empty())
            continue;
        std::vector<pugi::xml_node> parts{p};
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            const qsizetype s = *it, e = s + tag.size();
            const size_t a = pieceAt(pt, s), b = pieceAt(pt, e - 1);
            const Piece& first = pt.pieces[a];
            const Piece& last = pt.pieces[b];
            const QString head = textOf(first.t);
            const QString tail = textOf(last.t).mid(e - last.start);
            // The run formatting of the tag, kept in a scratch copy until the blocks are made.
            pugi::xml_document scratch;
            pugi::xml_node rPr;
            if (pugi::xml_node props = m_names.child(first.t.parent(), "rPr"))
                rPr = scratch.append_copy(props);
            for (size_t k = a + 1; k < b; ++k) {
                SetWordText(pt.pieces[k].t, QString());
                removeIfEmpty(pt.pieces[k].t);
            }
            if (a != b) {
                SetWordText(last.t, tail);
                removeIfEmpty(last.t);
            } else if (!tail.isEmpty()) {
                // The text after the tag gets a w:t of its own, which goes to the second part.
                SetWordText(first.t.parent().insert_copy_after(first.t, first.t), tail);
            }
            SetWordText(first.t, head.left(s - first.start));
            pugi::xml_node p2 = splitAfter(p, first.t);
            removeIfEmpty(first.t);
            insert(p.parent(), p, rPr);
            parts.insert(parts.begin() + 1, p2);
            ++count;
        }
        // Paragraph parts without content go, except one that a table must be followed by
        // (the last block of a cell or of the body), one between two tables (which word
        // processors would otherwise join into one) and one that ends a section.
        for (pugi::xml_node part : parts) {
            if (hasContent(part))
                continue;
            pugi::xml_node pPr = m_names.child(part, "pPr");
            if (pPr && m_names.child(pPr, "sectPr"))
                continue;
            pugi::xml_node following = part.next_sibling();
            while (following && following.type() != pugi::node_element)
                following = following.next_sibling();
            pugi::xml_node preceding = part.previous_sibling();
            while (preceding && preceding.type() != pugi::node_element)
                preceding = preceding.previous_sibling();
            const bool afterTable = preceding && m_names.is(preceding, "tbl");
            const bool closesContainer = !following || m_names.is(following, "sectPr");
            if (afterTable && (closesContainer || m_names.is(following, "tbl")))
                continue;
            part.parent().remove_child(part);
        }
    }
    return count;
}

int DocxTagReplacer::textWidthTwips() const
{
    const pugi::xml_node sectPr = m_names.child(m_body, "sectPr");
    const pugi::xml_node pgSz = m_names.child(sectPr, "pgSz");
    const pugi::xml_node pgMar = m_names.child(sectPr, "pgMar");
    const int width = pgSz.attribute(m_names("w").c_str()).as_int(0);
    const int left = pgMar.attribute(m_names("left").c_str()).as_int(0);
    const int right = pgMar.attribute(m_names("right").c_str()).as_int(0);
    const int text = width - left - right;
    return width > 0 && text >= 1440 ? text : 9638;
}

} // namespace tw
