// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readers whose libraries are heavy to load (PDF) are modules of their own, loaded when the first
// file of their kind arrives: a start that reads no such file never maps them. A module lives in
// lib/tallywise beside the installed programs, or in the build tree's lib/tallywise while a
// program runs from there.

#include <QLibrary>
#include <QString>
#include <QtGlobal>

#include <mutex>

#define TW_MODULE_EXPORT Q_DECL_EXPORT

namespace tw {

// Raised whenever the entry points of the modules or the records they fill change: a module
// built for another version is refused rather than called.
constexpr int kFormatModuleAbi = 1;

class FormatModule {
public:
    // name: the module's file name without "lib" or ".so" ("tallywise-pdf"); what: the reader
    // it holds, as a user reads it in an error ("PDF reader").
    FormatModule(const char* name, const char* what);
    FormatModule(const FormatModule&) = delete;
    FormatModule& operator=(const FormatModule&) = delete;

    // The entry point symbol, loading the module on the first call (thread-safe). Null when the
    // module is missing, cannot be loaded or lacks the symbol: error() then says why.
    QFunctionPointer resolve(const char* symbol);
    QString error() const;

private:
    void load();

    const char* m_name;
    const char* m_what;
    std::once_flag m_once;
    mutable std::mutex m_mutex;
    QLibrary m_library;
    QString m_error;
};

// The table of entry points a module hands out through its function symbol (one module per
// table type), loaded with the first call. Null when the module cannot be used; error then says why.
template <typename Table>
const Table* ModuleTable(FormatModule& module, const char* symbol, QString* error)
{
    using TableFunction = const Table* (*)();
    static const auto table = reinterpret_cast<TableFunction>(module.resolve(symbol));
    if (!table) {
        if (error)
            *error = module.error();
        return nullptr;
    }
    return table();
}

}  // namespace tw
