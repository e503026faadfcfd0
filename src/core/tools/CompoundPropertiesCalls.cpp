// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompoundProperties.h"

#include "extraction/FormatModule.h"

namespace tw {

namespace {

// The writer lives in the module tallywise-ole with libgsf (tools/CompoundProperties.cpp).
using CopyFunction = bool (*)(const QString&, const QString&, const CompoundSets&, QString*);

// The module is created once, on first use, and both the write and the check calls share it.
FormatModule& module()
{
    static FormatModule m("tallywise-ole", "writer of Office document properties");
    return m;
}

bool call(const char* symbol, const QString& a, const QString& b, const CompoundSets& sets, QString* error)
{
    // The function is looked up by its symbol name. A missing module or symbol gives null, and the
    // module's own error is passed back as the reason.
    const auto function = reinterpret_cast<CopyFunction>(module().resolve(symbol));
    if (!function) {
        *error = module().error();
        return false;
    }
    // The resolved function must have the signature of CopyFunction. The arguments go through
    // unchanged, and so does its result.
    return function(a, b, sets, error);
}

}  // namespace

bool WriteCompoundCopy(const QString& source, const QString& target, const CompoundSets& sets, QString* error)
{
    return call("tallywise_write_compound_copy", source, target, sets, error);
}

bool CheckCompoundCopy(const QString& source, const QString& copy, const CompoundSets& sets, QString* error)
{
    // The check takes the same arguments as the write, so one helper serves both.
    return call("tallywise_check_compound_copy", source, copy, sets, error);
}

}  // namespace tw
