// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFailure.h"

#include "io/NativePath.h"
#include "io/TextFile.h"

#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace tw {

namespace {

// One line of the rule table: the words that select it, the kind it gives and the line shown.
struct Rule {
    const char* words;  // any of these, separated by '|', in the message or its details (any case)
    FailureKind kind;
    const char* text;  // the user's line; nullptr: the kind's own line
};

// First match wins: the more particular words come before the general ones.
const Rule kRules[] = {
    {"password", FailureKind::PasswordProtected, nullptr},
    {"encrypted", FailureKind::PasswordProtected, nullptr},
    {"Not enough memory to process text", FailureKind::TooManyWords, nullptr},
    {"too large", FailureKind::TooLarge, nullptr},
    {"Not enough memory|bad_alloc|bad alloc", FailureKind::Failed, "not enough memory to read this file"},
    {"timed out|did not answer", FailureKind::TimedOut, nullptr},
    {"Cannot start|must be installed|LibreOffice was not found|python3-uno|could not be started",
     FailureKind::NoConverter, nullptr},
    {"Not a zip archive|Multi-disk zip|not a zip|No such zip", FailureKind::Damaged, "damaged: not a zip package"},
    {"zip archive inconsistent|Zlib error|zip|CRC error", FailureKind::Damaged, "damaged: its zip package is broken"},
    {"No document element", FailureKind::Damaged, "damaged: the document is empty"},
    {"No such file|does not exist|not found", FailureKind::FileNotFound, nullptr},
    {"Permission denied|permission", FailureKind::PermissionDenied, nullptr},
    {"Is a directory|not a regular file", FailureKind::NotAFile, nullptr},
    {"SfxBaseModel|handleLoadError|URP bridge|disposed|format is not supported|General input/output error",
     FailureKind::Damaged, "damaged, or not the format its extension says"},
    {"damaged|corrupt|Invalid argument|inconsistent|truncated|unexpected end|Unexpected end|parse|syntax|"
     "not well-formed|malformed|Invalid|invalid|No text|no text",
     FailureKind::Damaged, "damaged, or not the format its extension says"},
    {"Cannot open", FailureKind::Damaged, "damaged, or not the format its extension says"},
};

// The TooLarge line shows kMaxTextFileBytes in whole MiB, the remainder dropped by the shift.
QString kindText(FailureKind kind)
{
    switch (kind) {
    case FailureKind::FileNotFound: return QStringLiteral("no such file");
    case FailureKind::NotAFile: return QStringLiteral("not a regular file");
    case FailureKind::PermissionDenied: return QStringLiteral("permission denied");
    case FailureKind::UnknownFormat: return QStringLiteral("unknown format");
    case FailureKind::Damaged: return QStringLiteral("damaged");
    case FailureKind::PasswordProtected: return QStringLiteral("password-protected");
    case FailureKind::TooLarge:
        return QStringLiteral("too large to be read (over %1 MB of text)").arg(kMaxTextFileBytes >> 20);
    case FailureKind::TooManyWords:
        return QStringLiteral("too many distinct words or sentences to count the repetitions (switch the "
                              "repetition analysis off)");
    case FailureKind::NoConverter:
        return QStringLiteral("LibreOffice is needed for this format and could not be started");
    case FailureKind::TimedOut: return QStringLiteral("reading it took too long and was stopped");
    case FailureKind::Failed: return QStringLiteral("cannot read the text of this file");
    }
    return QString();
}

QString oneLine(QString s)
{
    // \r\n is replaced first, so it becomes one " | " rather than two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    s.replace(QLatin1Char('\n'), QLatin1String(" | "));
    return s.trimmed();
}

}  // namespace

FileFailure DescribeFailure(const QString& message, const QString& details)
{
    // Joined so one search covers the message and its details together.
    const QString all = message + QLatin1Char('\n') + details;
    FileFailure f;
    f.text = kindText(FailureKind::Failed);
    // A reader that names the place of the damage (a line) or the encoding it does not know,
    // and a missing part of the installation, already speak the user's words: keep them,
    // without the file name they may start with.
    static const QRegularExpression located(
        QStringLiteral("(line \\d+: .*|unknown encoding .*|The .* of this installation is missing.*)"));
    if (const QRegularExpressionMatch m = located.match(all); m.hasMatch()) {
        f.kind = m.captured(1).startsWith(QLatin1String("The ")) ? FailureKind::NoConverter : FailureKind::Damaged;
        f.text = oneLine(m.captured(1));
        f.detail = oneLine(all);
        return f;
    }
    // Words are matched case-insensitively as substrings, and the first rule with any hit decides:
    // "CRC error in zip" reaches the "zip" rule before "CRC error" could match anywhere else. With
    // no hit, kind and text stay Failed.
    for (const Rule& rule : kRules) {
        bool hit = false;
        for (const QString& word : QString::fromLatin1(rule.words).split(QLatin1Char('|')))
            hit = hit || all.contains(word, Qt::CaseInsensitive);
        if (hit) {
            f.kind = rule.kind;
            f.text = rule.text ? QString::fromLatin1(rule.text) : kindText(rule.kind);
            break;
        }
    }
    // The detail repeats what the reader said, dropping empty parts, details identical to the
    // message and a part equal to the shown text: message "Cannot open" with no details gives the
    // detail "Cannot open".
    QStringList said;
    for (const QString& part : {message, details})
        if (!part.isEmpty() && !said.contains(part) && part.compare(f.text, Qt::CaseInsensitive) != 0)
            said << oneLine(part);
    f.detail = said.join(QLatin1String(": "));
    return f;
}

std::optional<FileFailure> CheckInputFile(const QString& path)
{
    if (path.isEmpty())
        return FileFailure{FailureKind::FileNotFound, QStringLiteral("no file name given"), QString()};
    // Checks in order: an empty name, stat, then folder, other non-regular file and readability,
    // so each path gets the most particular reason.
    struct stat st { };
    if (!statNative(path, &st)) {
        // errno is saved at once, before any later call can change it; only EACCES reads as a
        // permission problem, and every other error as no such file.
        const int error = errno;
        if (error == EACCES)
            return FileFailure{FailureKind::PermissionDenied, kindText(FailureKind::PermissionDenied), QString()};
        return FileFailure{FailureKind::FileNotFound, kindText(FailureKind::FileNotFound), QString()};
    }
    if (S_ISDIR(st.st_mode))
        return FileFailure{FailureKind::NotAFile, QStringLiteral("a folder, not a file"), QString()};
    if (!S_ISREG(st.st_mode)) {
        // Anything neither a pipe nor a socket is called a device.
        const char* what = S_ISFIFO(st.st_mode) ? "a pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
        return FileFailure{FailureKind::NotAFile, QStringLiteral("not a regular file (%1)").arg(QLatin1String(what)),
                           QString()};
    }
    if (!readableNative(path))
        return FileFailure{FailureKind::PermissionDenied, kindText(FailureKind::PermissionDenied), QString()};
    return std::nullopt;
}

QString FailureKindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::FileNotFound: return QStringLiteral("FileNotFound");
    case FailureKind::NotAFile: return QStringLiteral("NotAFile");
    case FailureKind::PermissionDenied: return QStringLiteral("PermissionDenied");
    case FailureKind::UnknownFormat: return QStringLiteral("UnknownFormat");
    case FailureKind::Damaged: return QStringLiteral("Damaged");
    case FailureKind::PasswordProtected: return QStringLiteral("PasswordProtected");
    case FailureKind::TooLarge: return QStringLiteral("TooLarge");
    case FailureKind::TooManyWords: return QStringLiteral("TooManyWords");
    case FailureKind::NoConverter: return QStringLiteral("NoConverter");
    case FailureKind::TimedOut: return QStringLiteral("TimedOut");
    case FailureKind::Failed: return QStringLiteral("Failed");
    }
    return QStringLiteral("Failed");
}

QString ShortenedPath(const QString& path, int maxChars)
{
    if (path.size() <= maxChars)
        return path;
    // With maxChars 200 and a path of 300 characters, half is 99: 99 leading characters, the
    // ellipsis and 100 trailing ones make 200.
    const int half = (maxChars - 1) / 2;
    return path.left(half) + QChar(0x2026) + path.right(maxChars - 1 - half);
}

}  // namespace tw
