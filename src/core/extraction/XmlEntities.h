// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal entities declared in an XML document's DTD (<!ENTITY co "Example Corp">): their
// references in the document are replaced by their text before it is parsed, for the parser
// knows only the predefined ones. Parameter and external entities are left alone.

#include <QByteArray>

namespace tw {

struct EntityLimits {
    int depth = 16;  // entities within entities
    // Characters all replacements together may add: an entity bomb stops here, its references
    // stay as written.
    qsizetype growth = qsizetype(16) << 20;
};

// In place, in a document of an ASCII-compatible encoding (UTF-8 or 8-bit); false when it
// declares no internal entity, or none could be expanded within the limits.
bool ExpandDtdEntities(QByteArray& data, const EntityLimits& limits = EntityLimits());

}  // namespace tw
