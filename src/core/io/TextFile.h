// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing whole text files: written as UTF-16 LE with a byte-order mark,
// read with byte-order-mark detection and a UTF-8 / Windows-1252 fallback.

#include <QByteArray>
#include <QString>

namespace tw {

// Writes FF FE and the text's UTF-16 LE code units. Never leaves a half-written file behind:
// on failure (no permission, full disk) the previous file is kept and error says why.
bool SaveWideStringToFile(const QString& s, const QString& fileName, QString* error = nullptr);

// The largest text file read: its counts must fit the 32-bit counters, and a file read whole
// (rather than counted in pieces) takes twice its size in memory as UTF-16.
constexpr qint64 kMaxTextFileBytes = qint64(1) << 30;
// The error text for a file over that size.
QString fileTooLargeText();

// False (s untouched) when the file is missing, cannot be read or is over kMaxTextFileBytes.
bool LoadWideStringFromFile(const QString& fileName, QString& s, QString* error = nullptr);

// The decoding part of LoadWideStringFromFile, for bytes already in memory.
QString DecodeTextBytes(const char* data, qsizetype size);

// Legacy 8-bit text (Windows-1252), one character a byte (a zero byte is U+0000).
QString DecodeWindows1252(const char* data, qsizetype size);

} // namespace tw
