// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Element names of a WordprocessingML part under the prefix the part itself binds to the
// WordprocessingML namespace ("w:" nearly always, but any prefix, or none, is valid XML).

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace tw {

class WordNames {
public:
    // Reads the prefix from the namespace declarations of the part's root element.
    explicit WordNames(const pugi::xml_node& root)
    {
        for (const pugi::xml_attribute& a : root.attributes()) {
            const char* value = a.value();
            if (std::strcmp(value, "http://schemas.openxmlformats.org/wordprocessingml/2006/main") != 0
                && std::strcmp(value, "http://purl.oclc.org/ooxml/wordprocessingml/main") != 0)
                continue;
            const char* name = a.name();
            if (std::strcmp(name, "xmlns") == 0) {
                m_prefix.clear();
                return;
            }
            if (std::strncmp(name, "xmlns:", 6) == 0) {
                m_prefix = std::string(name + 6) + ':';
                return;
            }
        }
    }

    // The qualified name of a local name: "p" -> "w:p".
    std::string operator()(const char* local) const { return m_prefix + local; }

    bool is(const pugi::xml_node& n, const char* local) const
    {
        const char* name = n.name();
        return std::strncmp(name, m_prefix.c_str(), m_prefix.size()) == 0 && std::strcmp(name + m_prefix.size(), local) == 0;
    }

    pugi::xml_node child(const pugi::xml_node& n, const char* local) const { return n.child((*this)(local).c_str()); }

private:
    std::string m_prefix = "w:";
};

} // namespace tw
