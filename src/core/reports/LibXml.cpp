// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibXml.h"

#include "extraction/FormatModule.h"

namespace tw {

const LibXmlFunctions* LibXml(QString* error)
{
    static FormatModule module("tallywise-libxml2", "report table reader");
    return ModuleTable<LibXmlFunctions>(module, "tallywise_libxml2_functions", error);
}

}  // namespace tw
