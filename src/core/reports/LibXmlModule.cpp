// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The module tallywise-libxml2 (built into it, not into the core): the entry points of
// libxml2's HTML parser, handed to the core as one table (LibXml.h).
#include "LibXml.h"
#include "extraction/FormatModule.h"

namespace {

void freeXml(void* p)
{
    xmlFree(p);
}

}  // namespace

extern "C" TW_MODULE_EXPORT int tallywise_module_abi()
{
    return tw::kFormatModuleAbi;
}

extern "C" TW_MODULE_EXPORT const tw::LibXmlFunctions* tallywise_libxml2_functions()
{
    static const tw::LibXmlFunctions table{&::htmlReadMemory, &::xmlDocGetRootElement, &::xmlGetProp, &::xmlFreeDoc,
                                           &freeXml};
    return &table;
}
