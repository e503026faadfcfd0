// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LargeBuffer.h"

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace tw {

void AdviseHugePages(void* data, size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (bytes < 4 * kHuge)
        return;
    // Rounds the start up and the end down to 2 MB boundaries. For example, data at 0x1000 with 10
    // MB gives begin 0x200000 and end 0xA00000, so 8 MB are advised and the unaligned edges keep
    // ordinary pages.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

QString UninitializedText(qsizetype size)
{
    QString s(size, Qt::Uninitialized);
    // The hint takes bytes, so the length in code units is doubled by sizeof(QChar).
    AdviseHugePages(s.data(), size_t(size) * sizeof(QChar));
    return s;
}

QByteArray UninitializedBytes(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    AdviseHugePages(b.data(), size_t(size));
    return b;
}

} // namespace tw
