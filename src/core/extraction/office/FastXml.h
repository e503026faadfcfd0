// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pull scanner for large, simple XML parts (worksheets, shared strings), several times
// faster than a general parser on them. It checks what the readers rely on: tags nest and
// close, attributes are quoted, entities are the predefined ones or character references.
// A document type declaration is refused (no entity expansion at all).

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class FastXml {
public:
    enum Token { StartElement, EndElement, Text, End, Error };

    FastXml(const char* data, size_t size) : m_p(data), m_end(data + size) {}

    Token next();

    // Current element: local name (prefix dropped); for EndElement the closing name.
    std::string_view name() const { return m_name; }
    // Attribute of the current start element by local name, entities decoded; empty if absent.
    std::string_view attribute(std::string_view local);
    // Text of the current Text token, entities decoded.
    std::string_view text() const { return m_text; }
    QString errorString() const { return m_error; }

private:
    struct Attr {
        std::string_view name;  // local name
        std::string_view raw;   // value as written
    };
    Token fail(const char* what);
    bool decode(std::string_view raw, std::string& out);
    Token startTag();

    const char* m_p;
    const char* m_end;
    const char* m_begin = m_p;
    std::string_view m_name;
    std::string m_text;
    std::string m_attrValue;
    std::vector<Attr> m_attrs;
    std::vector<std::string_view> m_open;  // qualified names of the open elements
    bool m_pendingEnd = false;             // a self-closing tag still owes its end
    bool m_sawRoot = false;
    QString m_error;
};

} // namespace tw
