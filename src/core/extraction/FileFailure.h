// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a file could not be counted, said once for every face: a kind a script can test (the
// automation service names its error after it), one line in the user's words, and the words
// of the library that failed, which belong in the log rather than in front of the user.

#include <QString>

#include <optional>

namespace tw {

enum class FailureKind {
    FileNotFound,
    NotAFile,  // a folder, a pipe, a socket, a device
    PermissionDenied,
    UnknownFormat,
    Damaged,
    PasswordProtected,
    TooLarge,
    TooManyWords,  // the distinct words or sentences do not fit the tallies
    NoConverter,   // LibreOffice is needed and could not be started
    TimedOut,
    Failed,  // anything else
};

struct FileFailure {
    FailureKind kind = FailureKind::Failed;
    QString text;    // one line, without the file's path: "damaged: not a zip package"
    QString detail;  // what the reader or library said, for the log; empty when text says it all
};

// The failure a reader reported (its message for the user and its details, as
// BatchContext::reportError and failSilently take them), in the user's words.
FileFailure DescribeFailure(const QString& message, const QString& details = QString());

// Before anything is read: the path names no regular file this user may read. The path may hold
// the escaped bytes of a name that is not UTF-8 (NativePath.h).
std::optional<FileFailure> CheckInputFile(const QString& path);

// "FileNotFound", "Damaged", ...: the kind's name as scripts see it.
QString FailureKindName(FailureKind kind);

// A path for a log line: at most maxChars characters, its middle left out beyond that.
QString ShortenedPath(const QString& path, int maxChars = 200);

}  // namespace tw
