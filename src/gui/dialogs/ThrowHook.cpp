// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Remembers the call stack of every exception thrown by the program's own code, so that an
// error report says where an exception was thrown, not only where it was caught.
// (No <cxxabi.h> here: it declares __cxa_throw, which this file defines.)

#include <dlfcn.h>
#include <typeinfo>

namespace tw::gui {
void recordThrowStack();
// Referenced by the stack traces, so that this file is linked wherever they are.
bool throwHookLinked() { return true; }
}

extern "C" [[noreturn]] void __cxa_throw(void* thrown, std::type_info* type, void (*destroy)(void*))
{
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const Throw real = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    tw::gui::recordThrowStack();
    real(thrown, type, destroy);
    __builtin_unreachable();
}
