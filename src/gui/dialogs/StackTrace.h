// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Call stacks for error reports and crash dumps, resolved to function, file and line from the
// program's debug information.

#include <QString>
#include <typeinfo>
#include <vector>

namespace tw::gui {

class StackTrace {
public:
    // The stack of the caller (skip frames above it are left out).
    static StackTrace current(int skip = 0);
    // Where the exception being handled on this thread was thrown; current() when unknown.
    static StackTrace ofLastThrow();
    static StackTrace fromAddresses(void* const* addresses, int count);

    // One line per frame: "#1 function in file:line".
    QString text() const;
    // "in FUNCTION at LINE in file FILE" for the innermost frame with source information,
    // else "at address 0x...".
    QString whereText() const;

private:
    std::vector<void*> m_frames;
};

QString demangledName(const std::type_info& type);

// Writes text as a new dump file in the program folder's "Debug"; its path, or empty.
QString writeDump(const QString& text);

} // namespace tw::gui
