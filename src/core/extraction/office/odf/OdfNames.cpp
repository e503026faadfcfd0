// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfNames.h"

#include <cstring>

namespace tw::odf {

namespace {

struct KnownNamespace {
    const char* uri;
    Ns ns;
};

// OpenDocument URIs first, then those of the OpenOffice.org 1.x format.
const KnownNamespace kKnown[] = {
    {"urn:oasis:names:tc:opendocument:xmlns:office:1.0", Ns::Office},
    {"urn:oasis:names:tc:opendocument:xmlns:text:1.0", Ns::Text},
    {"urn:oasis:names:tc:opendocument:xmlns:table:1.0", Ns::Table},
    {"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0", Ns::Draw},
    {"urn:oasis:names:tc:opendocument:xmlns:style:1.0", Ns::Style},
    {"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0", Ns::Svg},
    {"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0", Ns::Presentation},
    {"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0", Ns::Dr3d},
    {"urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0", Ns::Field},
    {"urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0", Ns::LoExt},
    {"urn:oasis:names:tc:opendocument:xmlns:chart:1.0", Ns::Chart},
    {"http://openoffice.org/2000/office", Ns::Office},
    {"http://openoffice.org/2000/text", Ns::Text},
    {"http://openoffice.org/2000/table", Ns::Table},
    {"http://openoffice.org/2000/drawing", Ns::Draw},
    {"http://openoffice.org/2000/style", Ns::Style},
    {"http://www.w3.org/2000/svg", Ns::Svg},
    {"http://openoffice.org/2000/presentation", Ns::Presentation},
    {"http://openoffice.org/2000/dr3d", Ns::Dr3d},
    {"http://openoffice.org/2000/chart", Ns::Chart},
};

// Compares the URI exactly, and the first match wins; OpenDocument and 1.x URIs map to the same
// Ns. Any other URI gives Other.
Ns nsOfUri(const char* uri)
{
    for (const KnownNamespace& k : kKnown)
        if (std::strcmp(k.uri, uri) == 0)
            return k.ns;
    return Ns::Other;
}

bool isDeclaration(const char* name, const char** prefix)
{
    // "xmlns" declares the default namespace with an empty prefix, and "xmlns:text" declares the
    // prefix "text". "xmlnsx" is not a declaration.
    if (std::strncmp(name, "xmlns", 5) != 0)
        return false;
    if (name[5] == '\0') {
        *prefix = "";
        return true;
    }
    if (name[5] == ':') {
        *prefix = name + 6;
        return true;
    }
    return false;
}

} // namespace

const char* localPart(const char* qualifiedName)
{
    const char* colon = std::strchr(qualifiedName, ':');
    return colon ? colon + 1 : qualifiedName;
}

// Replays the declarations of the ancestors from the root down to the parent, so lookups from a
// node in mid-tree see the prefixes in force there. The node's own declarations still need
// enter().
Names Names::forNode(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node n = node.parent(); n && n.type() == pugi::node_element; n = n.parent())
        chain.push_back(n);
    Names names;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        names.enter(*it);
    return names;
}

void Names::enter(const pugi::xml_node& element)
{
    // A scope is pushed only for an element that declares something, and it records the
    // declaration count before that element. leave() truncates back to this count, and for
    // elements that declared nothing it does nothing.
    bool pushed = false;
    for (const pugi::xml_attribute& a : element.attributes()) {
        const char* prefix = nullptr;
        if (!isDeclaration(a.name(), &prefix))
            continue;
        if (!pushed) {
            m_scopes.emplace_back(element.internal_object(), m_declarations.size());
            pushed = true;
        }
        m_declarations.push_back({prefix, nsOfUri(a.value())});
    }
}

void Names::leave(const pugi::xml_node& element)
{
    // The top scope is matched by element identity, so leaving an element that pushed no scope
    // removes nothing.
    if (!m_scopes.empty() && m_scopes.back().first == element.internal_object()) {
        m_declarations.resize(m_scopes.back().second);
        m_scopes.pop_back();
    }
}

Ns Names::ns(const pugi::xml_node& element) const
{
    const char* name = element.name();
    const char* colon = std::strchr(name, ':');
    const size_t prefixLength = colon ? size_t(colon - name) : 0;
    // Searches newest first, so an inner declaration hides an outer one with the same prefix.
    // "text:p" looks for the 4-letter prefix "text", and "p" alone looks for the default
    // namespace.
    for (auto it = m_declarations.rbegin(); it != m_declarations.rend(); ++it) {
        if (it->prefix.size() == prefixLength && std::strncmp(it->prefix.data(), name, prefixLength) == 0)
            return it->ns;
    }
    return Ns::Other;
}

bool Names::is(const pugi::xml_node& element, Ns wanted, const char* local) const
{
    return std::strcmp(localPart(element.name()), local) == 0 && ns(element) == wanted;
}

// Matches the local name only, ignoring the prefix, and returns the first match in document order:
// both xlink:href and href match "href". A null attribute is returned when nothing matches.
pugi::xml_attribute Names::attr(const pugi::xml_node& element, const char* local)
{
    for (const pugi::xml_attribute& a : element.attributes())
        if (std::strcmp(localPart(a.name()), local) == 0)
            return a;
    return {};
}

} // namespace tw::odf
