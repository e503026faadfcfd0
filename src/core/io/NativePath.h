// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names that are not valid UTF-8. Qt decodes names lossily (and its folder listing skips
// such names), so a name's bytes cannot come back from a QString. Here a byte that is not part
// of a valid UTF-8 sequence is kept as the lone low surrogate U+DC80..U+DCFF (a UTF-16 unit no
// valid name decodes to), which encodes back to the same byte. Readers open such a file through
// a link with a plain name (openablePath); everything shown uses displayPath.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace tw {

// The name's bytes as a QString: valid UTF-8 decoded, every other byte escaped.
QString decodeNativeName(const QByteArray& bytes);
// The bytes of a path made by decodeNativeName (or any ordinary QString path).
QByteArray encodeNativePath(const QString& path);
// True when path holds escaped bytes (and so cannot go to Qt's or a library's file functions).
bool hasRawBytes(const QString& path);
// The path as shown to a user: every escaped byte as U+FFFD.
QString displayPath(const QString& path);

// stat(2) of the path's real bytes (links followed); false when it cannot be read. A path longer
// than the system takes in one call is walked folder by folder.
bool statNative(const QString& path, struct stat* st);
// access(2) for reading, the same way.
bool readableNative(const QString& path);

// A path the Qt and library readers can open: the path itself, or for a path with escaped
// bytes a symbolic link with a plain name (same extension) in a private folder of this process,
// pointing at the real bytes; for a path too long for one call, the file opened relative to its
// folder and named through its descriptor. Empty when that cannot be done (error set).
QString openablePath(const QString& path, QString* error = nullptr);

} // namespace tw
