// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character set a page or document declares for itself (an XML declaration, an HTML
// <meta charset> or its http-equiv form), and decoding by such a name.

#include <QByteArray>
#include <QString>

namespace tw {

// The declared name, lower-cased, from the head of the bytes (an ASCII-compatible encoding);
// empty when none is declared.
QByteArray DeclaredCharset(const char* data, qsizetype size);

// Whether the name stands for UTF-8 (or for nothing to decode by: empty).
bool IsUtf8Charset(const QByteArray& charset);

// Decodes the bytes by the named character set into out: false when the name is unknown or
// stands for UTF-8, UTF-16 or UTF-32 (their byte-order marks decide). Bytes the set has no
// character for become U+FFFD. Latin-1 and ASCII are read as Windows-1252, as browsers do.
bool DecodeCharset(const QByteArray& charset, const char* data, qsizetype size, QString& out);

}  // namespace tw
