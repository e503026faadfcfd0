// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Big text buffers: asking the kernel for huge pages before the first write saves most of the
// page faults of a large document (hundreds of thousands for a few hundred megabytes).

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace tw {

// Advises transparent huge pages for the 2 MB-aligned part of a region of at least 8 MB that
// has not been written yet. A hint only: does nothing where it is not supported.
void AdviseHugePages(void* data, size_t bytes);

// An uninitialised string of size code units, advised as above.
QString UninitializedText(qsizetype size);

// An uninitialised byte array of size bytes, advised as above.
QByteArray UninitializedBytes(qsizetype size);

} // namespace tw
