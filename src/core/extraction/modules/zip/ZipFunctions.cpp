// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The module tallywise-zip: libzip's entry points, handed to the core as one table
// (extraction/ZipLibrary.h).
#include "extraction/FormatModule.h"
#include "extraction/ZipLibrary.h"

extern "C" TW_MODULE_EXPORT int tallywise_module_abi()
{
    return tw::kFormatModuleAbi;
}

extern "C" TW_MODULE_EXPORT const tw::ZipFunctions* tallywise_zip_functions()
{
#define TW_ZIP_ENTRY(name) &::name,
    static const tw::ZipFunctions table{TW_ZIP_FUNCTIONS(TW_ZIP_ENTRY)};
#undef TW_ZIP_ENTRY
    return &table;
}
