// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FastXml.h"

#include <cstring>

namespace tw {

namespace {

// Only the four XML whitespace characters count; other control characters do not.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// '<' ends a name, so a stray '<' inside a tag stops the name and then fails as a bad attribute.
bool isNameEnd(char c) { return isSpace(c) || c == '>' || c == '/' || c == '=' || c == '<'; }

// The prefix is dropped up to the last colon, so "w:t" gives "t".
std::string_view localPart(std::string_view qualified)
{
    const size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Encodes the code point as one to four UTF-8 bytes; for example 0xE9 gives C3 A9. The callers
// keep cp at most 0x10FFFF.
void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Searches the unterminated range [from, end): memchr jumps to each candidate first byte, and
// memcmp checks the rest. Gives null when there is no match or a match would run past end.
const char* find(const char* from, const char* end, const char* what)
{
    const size_t n = std::strlen(what);
    // After a failed memcmp, ++p makes the next memchr start past that byte.
    for (const char* p = from; p + n <= end; ++p) {
        p = static_cast<const char*>(std::memchr(p, what[0], size_t(end - p)));
        if (!p || p + n > end)
            return nullptr;
        if (std::memcmp(p, what, n) == 0)
            return p;
    }
    return nullptr;
}

// Literal text with the line ends of XML: CR LF and a lone CR read as LF.
void appendLiteral(std::string& out, std::string_view raw)
{
    // Text without CR is appended in one piece.
    if (raw.find('\r') == std::string_view::npos) {
        out.append(raw);
        return;
    }
    // A CR followed by LF is dropped and the LF is kept; a lone CR becomes LF. So "a\r\nb\rc"
    // gives "a\nb\nc".
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r')
            out += raw[i];
        else if (i + 1 >= raw.size() || raw[i + 1] != '\n')
            out += '\n';
    }
}

} // namespace

// Records the message with the byte offset from the start, then moves m_p to the end so the scan
// stops. When next() reaches the end with m_error set, it returns Error.
FastXml::Token FastXml::fail(const char* what)
{
    m_error = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(qint64(m_p - m_begin));
    m_p = m_end;
    m_open.clear();
    return Error;
}

// Copies the text between entities through appendLiteral and replaces each entity. It returns
// false on an unknown name, a bad character reference, or no ';' within 12 bytes, and out may then
// hold a partial result.
bool FastXml::decode(std::string_view raw, std::string& out)
{
    out.clear();
    size_t at = 0;
    while (at < raw.size()) {
        const size_t amp = raw.find('&', at);
        appendLiteral(out, raw.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos)
            break;
        const size_t semi = raw.find(';', amp);
        // A reference longer than this is refused; "&#x10FFFF;" puts its ';' 9 bytes after the
        // '&'.
        if (semi == std::string_view::npos || semi - amp > 12)
            return false;
        const std::string_view ent = raw.substr(amp + 1, semi - amp - 1);
        if (ent == "lt") out += '<';
        else if (ent == "gt") out += '>';
        else if (ent == "amp") out += '&';
        else if (ent == "quot") out += '"';
        else if (ent == "apos") out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            unsigned cp = 0;
            // Only a lowercase 'x' marks hex, so in "&#X41;" the 'X' is not a digit and the
            // reference fails.
            const bool hex = ent[1] == 'x';
            for (size_t i = hex ? 2 : 1; i < ent.size(); ++i) {
                const char c = ent[i];
                int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                // The range is checked before each multiply, so cp stays below 0x10FFFF * 16 + 16
                // and cannot overflow.
                if (d < 0 || cp > 0x10FFFF)
                    return false;
                cp = cp * (hex ? 16 : 10) + unsigned(d);
            }
            // Zero and values past the Unicode range are refused; "&#x;" reads no digits, stays 0
            // and fails.
            if (cp == 0 || cp > 0x10FFFF)
                return false;
            appendUtf8(out, cp);
        } else {
            return false;
        }
        at = semi + 1;
    }
    return true;
}

// Looks through the current tag's attributes, and the first one with the local name wins. Raw
// values point into the input, while decoded ones live in m_attrValue until the next decoded
// attribute. A value that fails to decode reads as empty, the same as a missing one.
std::string_view FastXml::attribute(std::string_view local)
{
    for (const Attr& a : m_attrs) {
        if (a.name != local)
            continue;
        if (a.raw.find('&') == std::string_view::npos)
            return a.raw;
        if (!decode(a.raw, m_attrValue))
            return {};
        return m_attrValue;
    }
    return {};
}

FastXml::Token FastXml::startTag()
{
    // m_p is just past '<'.
    const char* nameStart = m_p;
    while (m_p < m_end && !isNameEnd(*m_p))
        ++m_p;
    // An empty name such as "< a" fails, and so does input that ends inside the name.
    if (m_p == nameStart || m_p >= m_end)
        return fail("bad element name");
    const std::string_view qualified(nameStart, size_t(m_p - nameStart));
    m_attrs.clear();
    for (;;) {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        if (m_p >= m_end)
            return fail("unexpected end in a tag");
        if (*m_p == '>') {
            ++m_p;
            break;
        }
        if (*m_p == '/') {
            if (m_p + 1 >= m_end || m_p[1] != '>')
                return fail("bad empty-element tag");
            m_p += 2;
            // A self-closing tag is reported as StartElement now, and the next call gives its
            // EndElement.
            m_pendingEnd = true;
            break;
        }
        const char* an = m_p;
        while (m_p < m_end && !isNameEnd(*m_p))
            ++m_p;
        const std::string_view attrName(an, size_t(m_p - an));
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        if (attrName.empty() || m_p >= m_end || *m_p != '=')
            return fail("bad attribute");
        ++m_p;
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
            return fail("unquoted attribute value");
        const char quote = *m_p++;
        const char* vs = m_p;
        // The value runs to the next matching quote and may hold '>', but a '<' inside it fails.
        const char* ve = static_cast<const char*>(std::memchr(m_p, quote, size_t(m_end - m_p)));
        if (!ve || std::memchr(vs, '<', size_t(ve - vs)))
            return fail("bad attribute value");
        m_p = ve + 1;
        // The attribute is stored under its local name, so "r:id" answers a lookup of "id".
        m_attrs.push_back({localPart(attrName), std::string_view(vs, size_t(ve - vs))});
    }
    // An empty stack after a root was already seen means a second top-level element.
    if (m_open.empty() && m_sawRoot)
        return fail("content after the root element");
    m_sawRoot = true;
    // The qualified name is kept, so an end tag must repeat the same prefix.
    m_open.push_back(qualified);
    m_name = localPart(qualified);
    return StartElement;
}

FastXml::Token FastXml::next()
{
    // Pays the owed end of a self-closing tag, taking the name from the stack top.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = localPart(m_open.back());
        m_open.pop_back();
        return EndElement;
    }
    for (;;) {
        // At the end of input the scanner gives Error after a failure, fails while elements are
        // still open or when no root was seen, and otherwise gives End.
        if (m_p >= m_end) {
            if (!m_error.isEmpty())
                return Error;
            if (!m_open.empty() || !m_sawRoot)
                return fail("unexpected end of the document");
            return End;
        }
        if (*m_p != '<') {
            const char* lt = static_cast<const char*>(std::memchr(m_p, '<', size_t(m_end - m_p)));
            const char* textEnd = lt ? lt : m_end;
            const std::string_view raw(m_p, size_t(textEnd - m_p));
            m_p = textEnd;
            // Outside the root, whitespace is skipped and any other character fails.
            if (m_open.empty()) {
                for (char c : raw)
                    if (!isSpace(c))
                        return fail("text outside the root element");
                continue;
            }
            // Text is split only at '<', so one run of text between tags is one Text token.
            if (!decode(raw, m_text))
                return fail("unknown entity");
            return Text;
        }
        const char* rest = m_p + 1;
        // Processing instructions, the XML declaration included, are skipped without a token.
        if (rest < m_end && *rest == '?') {
            const char* close = find(rest, m_end, "?>");
            if (!close)
                return fail("unterminated processing instruction");
            m_p = close + 2;
        } else if (m_end - rest >= 3 && std::memcmp(rest, "!--", 3) == 0) {
            const char* close = find(rest + 3, m_end, "-->");
            if (!close)
                return fail("unterminated comment");
            m_p = close + 3;
        } else if (m_end - rest >= 8 && std::memcmp(rest, "![CDATA[", 8) == 0) {
            const char* close = find(rest + 8, m_end, "]]>");
            if (!close || m_open.empty())
                return fail("bad character data section");
            m_text.assign(rest + 8, size_t(close - rest - 8));
            m_p = close + 3;
            return Text;
        } else if (rest < m_end && *rest == '!') {
            return fail("document type declarations are not accepted");
        } else if (rest < m_end && *rest == '/') {
            m_p = rest + 1;
            const char* ns = m_p;
            while (m_p < m_end && !isNameEnd(*m_p))
                ++m_p;
            const std::string_view qualified(ns, size_t(m_p - ns));
            while (m_p < m_end && isSpace(*m_p))
                ++m_p;
            // The end tag must match the innermost open element by its qualified name; whitespace
            // before '>' is allowed.
            if (m_p >= m_end || *m_p != '>' || m_open.empty() || m_open.back() != qualified)
                return fail("mismatched end tag");
            ++m_p;
            m_open.pop_back();
            m_name = localPart(qualified);
            return EndElement;
        } else {
            m_p = rest;
            return startTag();
        }
    }
}

} // namespace tw
