// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Element names of OpenDocument files and of the older OpenOffice.org XML format, resolved
// through the namespace declarations in scope (prefixes are a writer's choice, URIs are not).

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace tw::odf {

enum class Ns : unsigned char { Other, Office, Text, Table, Draw, Style, Svg, Presentation, Dr3d, Field, LoExt, Chart };

// The namespace scopes of one walk through a document. enter()/leave() follow the walk;
// forNode() starts a walk in the middle of a document.
class Names {
public:
    static Names forNode(const pugi::xml_node& node);  // the scopes of node's ancestors

    void enter(const pugi::xml_node& element);
    void leave(const pugi::xml_node& element);

    Ns ns(const pugi::xml_node& element) const;
    bool is(const pugi::xml_node& element, Ns ns, const char* local) const;
    // An attribute by its local name (the first one with that name, whatever its prefix).
    static pugi::xml_attribute attr(const pugi::xml_node& element, const char* local);

private:
    struct Declaration {
        std::string prefix;  // "" for the default namespace
        Ns ns;
    };
    std::vector<Declaration> m_declarations;
    std::vector<std::pair<const void*, size_t>> m_scopes;  // element that declared, size before it
};

// The local part of a name ("text:p" -> "p").
const char* localPart(const char* qualifiedName);

} // namespace tw::odf
