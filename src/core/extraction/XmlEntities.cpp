// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlEntities.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace tw {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(char c)
{
    return !isSpace(c) && c != ';' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'' && c != '%' && c != '=';
}

// Character references of an entity's literal are replaced when it is declared.
QByteArray decodeCharacterReferences(const QByteArray& literal)
{
    QByteArray out;
    out.reserve(literal.size());
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == '&' && i + 2 < literal.size() && literal[i + 1] == '#') {
            const qsizetype end = literal.indexOf(';', i);
            if (end > i + 2) {
                const bool hex = literal[i + 2] == 'x';
                bool ok = false;
                const uint code = literal.mid(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
                if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                    const char32_t c = char32_t(code);
                    out += QString::fromUcs4(&c, 1).toUtf8();
                    i = end;
                    continue;
                }
            }
        }
        out += literal[i];
    }
    return out;
}

class Expander {
public:
    Expander(const EntityLimits& limits) : m_limits(limits) { }

    // Reads the declarations of the internal subset [from, to).
    void declare(const QByteArray& d, qsizetype from, qsizetype to)
    {
        for (qsizetype i = d.indexOf("<!ENTITY", from); i >= 0 && i < to; i = d.indexOf("<!ENTITY", i + 8)) {
            qsizetype p = i + 8;
            while (p < to && isSpace(d[p]))
                ++p;
            if (p >= to || d[p] == '%')
                continue;  // a parameter entity
            const qsizetype nameStart = p;
            while (p < to && isNameChar(d[p]))
                ++p;
            const QByteArray name = d.mid(nameStart, p - nameStart);
            while (p < to && isSpace(d[p]))
                ++p;
            if (name.isEmpty() || p >= to || (d[p] != '"' && d[p] != '\''))
                continue;  // an external entity (SYSTEM, PUBLIC): never fetched
            const qsizetype end = d.indexOf(d[p], p + 1);
            if (end < 0 || end >= to)
                continue;
            if (!m_literal.contains(name))  // the first declaration binds
                m_literal.insert(name, decodeCharacterReferences(d.mid(p + 1, end - p - 1)));
        }
    }

    bool any() const { return !m_literal.isEmpty(); }

    // The text of an entity with the entities in it replaced; null when it cannot be (unknown,
    // recursive, too deep, too large).
    QByteArray expansion(const QByteArray& name, int depth = 0)
    {
        const auto done = m_expanded.constFind(name);
        if (done != m_expanded.constEnd())
            return *done;
        const auto literal = m_literal.constFind(name);
        if (literal == m_literal.constEnd() || depth > m_limits.depth || m_open.contains(name))
            return QByteArray();
        m_open.insert(name);
        QByteArray out;
        const bool ok = replaceIn(*literal, 0, out, depth + 1);
        m_open.remove(name);
        if (!ok || out.size() > m_limits.growth)
            out = QByteArray();
        else if (out.isNull())
            out = QByteArray("");  // an empty entity
        m_expanded.insert(name, out);
        return out;
    }

    // Copies text[from..] to out with the declared entities replaced. At depth 0 (the document)
    // the replacements draw on the growth allowed; within an entity its text may not grow past
    // it (false then: the entity is not expanded).
    bool replaceIn(const QByteArray& text, qsizetype from, QByteArray& out, int depth)
    {
        qsizetype i = from;
        for (;;) {
            const qsizetype amp = text.indexOf('&', i);
            if (amp < 0) {
                out.append(text.constData() + i, text.size() - i);
                return true;
            }
            out.append(text.constData() + i, amp - i);
            qsizetype end = amp + 1;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            i = amp + 1;
            if (end < text.size() && text[end] == ';' && end > amp + 1 && !m_limitReached) {
                const QByteArray name = text.mid(amp + 1, end - amp - 1);
                const QByteArray value = expansion(name, depth);
                // Within an entity, one that cannot be expanded leaves the whole unexpanded.
                if (value.isNull() && depth > 0 && m_literal.contains(name))
                    return false;
                if (!value.isNull()) {
                    if (depth > 0 && out.size() + value.size() > m_limits.growth)
                        return false;
                    if (depth == 0 && (m_grown += value.size()) > m_limits.growth) {
                        m_limitReached = true;  // the rest stays as written
                    } else {
                        out += value;
                        i = end + 1;
                        continue;
                    }
                }
            }
            out += '&';
        }
    }

    // The document after its DOCTYPE: references in text and attribute values, never in
    // comments, CDATA sections or processing instructions.
    QByteArray replaceInDocument(const QByteArray& d, qsizetype from)
    {
        QByteArray out = d.left(from);
        out.reserve(d.size());
        qsizetype i = from;
        while (i < d.size()) {
            const qsizetype lt = d.indexOf('<', i);
            const qsizetype stop = lt < 0 ? d.size() : lt;
            replaceIn(d.mid(i, stop - i), 0, out, 0);
            if (lt < 0)
                break;
            qsizetype skipTo = -1;
            if (d.mid(lt, 4) == "<!--")
                skipTo = indexAfter(d, "-->", lt + 4);
            else if (d.mid(lt, 9) == "<![CDATA[")
                skipTo = indexAfter(d, "]]>", lt + 9);
            else if (d.mid(lt, 2) == "<?")
                skipTo = indexAfter(d, "?>", lt + 2);
            if (skipTo >= 0 || d.mid(lt, 2) == "<?" || d.mid(lt, 4) == "<!--" || d.mid(lt, 9) == "<![CDATA[") {
                const qsizetype end = skipTo < 0 ? d.size() : skipTo;
                out.append(d.constData() + lt, end - lt);
                i = end;
                continue;
            }
            // A tag: its attribute values may hold references, its quotes may hold a ">".
            qsizetype p = lt;
            char quote = 0;
            for (; p < d.size(); ++p) {
                const char c = d[p];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    ++p;
                    break;
                }
            }
            replaceIn(d.mid(lt, p - lt), 0, out, 0);
            i = p;
        }
        return out;
    }

    bool m_limitReached = false;

private:
    static qsizetype indexAfter(const QByteArray& d, const char* what, qsizetype from)
    {
        const qsizetype at = d.indexOf(what, from);
        return at < 0 ? -1 : at + qsizetype(qstrlen(what));
    }

    EntityLimits m_limits;
    QHash<QByteArray, QByteArray> m_literal;
    QHash<QByteArray, QByteArray> m_expanded;
    QSet<QByteArray> m_open;
    qsizetype m_grown = 0;
};

}  // namespace

bool ExpandDtdEntities(QByteArray& data, const EntityLimits& limits)
{
    const qsizetype doctype = data.indexOf("<!DOCTYPE");
    if (doctype < 0)
        return false;
    // The internal subset: from "[" to the "]" before the doctype's ">", past quoted literals.
    qsizetype open = -1, close = -1;
    char quote = 0;
    for (qsizetype p = doctype + 9; p < data.size(); ++p) {
        const char c = data[p];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if ((c == '"' || c == '\'') && open >= 0) {
            quote = c;
        } else if (c == '[' && open < 0) {
            open = p;
        } else if (c == ']' && open >= 0) {
            close = p;
        } else if (c == '>' && (open < 0 || close >= 0)) {
            if (open < 0 || close < 0)
                return false;
            Expander expander(limits);
            expander.declare(data, open + 1, close);
            if (!expander.any())
                return false;
            data = expander.replaceInDocument(data, p + 1);
            return true;
        }
    }
    return false;
}

}  // namespace tw
