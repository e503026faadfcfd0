// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a whole file for readers that decode as they go: mapped where the system allows
// (a large file is not copied into memory), else read.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tw {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // False when the file is missing, cannot be read or is over kMaxTextFileBytes (TextFile.h);
    // error says why in the words of the text file reader.
    bool open(const QString& fileName, QString* error);

    const char* data() const { return m_data; }
    qsizetype size() const { return m_size; }

private:
    QFile m_file;
    uchar* m_map = nullptr;
    QByteArray m_bytes;
    const char* m_data = "";
    qsizetype m_size = 0;
};

}  // namespace tw
