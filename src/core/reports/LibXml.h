// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libxml2's HTML parser reads the table of a filled report for invoices; the module
// tallywise-libxml2 holds it, so that a start that makes no invoice does not load libxml2.

#include <QString>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace tw {

struct LibXmlFunctions {
    decltype(&::htmlReadMemory) htmlReadMemory;
    decltype(&::xmlDocGetRootElement) xmlDocGetRootElement;
    decltype(&::xmlGetProp) xmlGetProp;
    decltype(&::xmlFreeDoc) xmlFreeDoc;
    void (*xmlFree)(void*);  // libxml2's deallocator, for what xmlGetProp returns
};

// The table, loading the module on the first call (thread-safe). Null when the module is
// missing or cannot be loaded; error then says why.
const LibXmlFunctions* LibXml(QString* error = nullptr);

}  // namespace tw
