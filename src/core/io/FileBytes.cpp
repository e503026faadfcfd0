// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"

#include "TextFile.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace tw {

FileBytes::~FileBytes()
{
    // Only a successful map is undone here; m_file closes itself when it is destroyed.
    if (m_map)
        m_file.unmap(m_map);
}

bool FileBytes::open(const QString& fileName, QString* error)
{
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file %1: %2").arg(fileName, m_file.errorString());
        return false;
    }
    const qint64 size = m_file.size();
    if (size > kMaxTextFileBytes) {
        if (error)
            *error = fileTooLargeText();
        return false;
    }
    // An empty file leaves data() at the empty string and size() at 0, and no map is tried.
    if (size == 0)
        return true;
    // When mapping fails, the whole file is read into m_bytes instead, which then owns the bytes
    // data() points at.
    if ((m_map = m_file.map(0, size))) {
#if defined(Q_OS_LINUX) && defined(MADV_SEQUENTIAL)
        // Only a hint to the kernel; its result is ignored.
        madvise(m_map, size_t(size), MADV_SEQUENTIAL);  // read once, front to back
#endif
        m_data = reinterpret_cast<const char*>(m_map);
        m_size = qsizetype(size);
        return true;
    }
    m_bytes = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read file %1: %2").arg(fileName, m_file.errorString());
        return false;
    }
    m_data = m_bytes.constData();
    m_size = m_bytes.size();
    return true;
}

}  // namespace tw
