// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StackTrace.h"

// Makes backward-cpp resolve addresses with libdw, which reads function, file and line from the
// DWARF debug information.
#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <cxxabi.h>
#include <execinfo.h>

namespace tw::gui {

namespace {

struct Frame {
    QString function;
    QString file;
    unsigned line = 0;
    void* address = nullptr;
};

// Frames of the error handling itself say nothing about the error.
bool isOwnFrame(const QString& function)
{
    // Matched by text on resolved names: for example, tw::gui::StackTrace::current(int) contains
    // "StackTrace::" and is dropped. Only whereText skips these frames; text() lists them all.
    return function.startsWith(QLatin1String("__cxa_throw")) || function.contains(QLatin1String("StackTrace::")) ||
           function.contains(QLatin1String("recordThrowStack")) || function.contains(QLatin1String("onFatalSignal")) ||
           function.contains(QLatin1String("tw::gui::buildErrorReport")) ||
           function.contains(QLatin1String("backward::"));
}

std::vector<Frame> resolve(const std::vector<void*>& addresses)
{
    std::vector<Frame> frames;
    if (addresses.empty())
        return frames;
    backward::TraceResolver resolver;
    resolver.load_addresses(addresses.data(), int(addresses.size()));
    for (size_t i = 0; i < addresses.size(); ++i) {
        // Return addresses point after the call; one byte back is the call's own line.
        void* addr = i == 0 ? addresses[i] : static_cast<char*>(addresses[i]) - 1;
        const backward::ResolvedTrace t = resolver.resolve(backward::ResolvedTrace(backward::Trace(addr, i)));
        Frame f;
        // The unadjusted address is kept, so the hex shown for an unnamed frame is the raw stack
        // entry.
        f.address = addresses[i];
        f.function = QString::fromStdString(t.source.function.empty() ? t.object_function : t.source.function);
        f.file = QString::fromStdString(t.source.filename);
        f.line = t.source.line;
        frames.push_back(f);
    }
    return frames;
}

// The raw addresses of the latest throw on each thread, at most 64 deep. Each throw on a thread
// overwrites the previous one, so this shows the exception being handled only while nothing else
// has been thrown since.
struct ThrowRecord {
    void* frames[64];
    int count = 0;
};
thread_local ThrowRecord t_lastThrow;

} // namespace

StackTrace StackTrace::current(int skip)
{
    void* buffer[64];
    // Stacks deeper than 64 frames lose their outermost frames.
    const int n = backtrace(buffer, 64);
    StackTrace t;
    // Starting at 1 leaves out current() itself, and skip leaves out that many callers more: with
    // skip 1 the caller of current() is dropped too.
    for (int i = 1 + skip; i < n; ++i)
        t.m_frames.push_back(buffer[i]);
    return t;
}

bool throwHookLinked();

StackTrace StackTrace::ofLastThrow()
{
    // When the hook is not linked or nothing was thrown on this thread yet, the present stack is
    // used; current(1) leaves ofLastThrow itself out of it.
    if (!throwHookLinked() || t_lastThrow.count <= 0)
        return current(1);
    return fromAddresses(t_lastThrow.frames, t_lastThrow.count);
}

StackTrace StackTrace::fromAddresses(void* const* addresses, int count)
{
    StackTrace t;
    t.m_frames.assign(addresses, addresses + count);
    return t;
}

QString StackTrace::text() const
{
    QString out;
    int n = 0;
    for (const Frame& f : resolve(m_frames)) {
        // Frames are numbered from #0, the innermost.
        out += QStringLiteral("#%1 ").arg(n++);
        out += f.function.isEmpty() ? QStringLiteral("0x%1").arg(quintptr(f.address), 0, 16) : f.function;
        if (!f.file.isEmpty())
            out += QStringLiteral(" in %1:%2").arg(f.file).arg(f.line);
        out += QLatin1Char('\n');
    }
    return out;
}

QString StackTrace::whereText() const
{
    // The first frame outside the error handling wins, even when it has no file; only an empty
    // stack, or one made entirely of such frames, gives "at address 0x0".
    for (const Frame& f : resolve(m_frames)) {
        if (isOwnFrame(f.function))
            continue;
        if (!f.file.isEmpty())
            return QStringLiteral("in %1 at %2 in file %3").arg(f.function).arg(f.line).arg(f.file);
        if (!f.function.isEmpty())
            return QStringLiteral("in %1 at address 0x%2").arg(f.function).arg(quintptr(f.address), 0, 16);
        return QStringLiteral("at address 0x%1").arg(quintptr(f.address), 0, 16);
    }
    return QStringLiteral("at address 0x0");
}

QString demangledName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // On any failure the mangled name is shown as it is; the buffer allocated by __cxa_demangle is
    // released with free, which also accepts null.
    const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return result;
}

// Called by the thrower's __cxa_throw (ThrowHook.cpp) with the stack at the throw.
void recordThrowStack()
{
    t_lastThrow.count = backtrace(t_lastThrow.frames, 64);
}

} // namespace tw::gui
