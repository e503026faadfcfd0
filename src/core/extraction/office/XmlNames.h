// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Attribute values of OOXML markup by local name (any prefix), and on/off properties.

#include "XmlNodes.h"

#include <cstring>

namespace tw {

// Attribute by local name ("w:val", "val" and "x:val" all match "val").
inline pugi::xml_attribute attrLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0)
            return a;
    }
    return {};
}

// An on/off value as the markup writes it: absent or "1", "true", "on" mean on.
inline bool onOffValue(const pugi::xml_attribute& val)
{
    if (!val)
        return true;
    const char* v = val.value();
    return !(std::strcmp(v, "0") == 0 || std::strcmp(v, "false") == 0 || std::strcmp(v, "off") == 0);
}

// An on/off property element below parent (w:titlePg, w:vanish...): *present tells whether
// the element is there at all; the result is its value (off when absent).
inline bool onOffProperty(const pugi::xml_node& parent, const char* local, bool* present = nullptr)
{
    const pugi::xml_node p = childLocal(parent, local);
    if (present)
        *present = bool(p);
    return p && onOffValue(attrLocal(p, "val"));
}

} // namespace tw
