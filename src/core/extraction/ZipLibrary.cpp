// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZipLibrary.h"

#include "FormatModule.h"

namespace tw {

const ZipFunctions* ZipLibrary(QString* error)
{
    static FormatModule module("tallywise-zip", "zip package support");
    return ModuleTable<ZipFunctions>(module, "tallywise_zip_functions", error);
}

}  // namespace tw
