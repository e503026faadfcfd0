// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log file "Tallywise.log" in the documents folder: one line "[date time] Level: text" per
// entry, for failures that must not interrupt the user (automation, start-up).

#include <QString>

namespace tw {

enum class LogLevel { Error, Warning, Information };

class Logger {
public:
    static bool Error(const QString& text, QString* error = nullptr);
    static bool Warning(const QString& text, QString* error = nullptr);
    static bool Information(const QString& text, QString* error = nullptr);

    // Appends one entry; false (and why) when the file cannot be opened or written.
    static bool AppendLogLine(LogLevel level, const QString& text, QString* error = nullptr);

    // The line as written, without its CR LF.
    static QString formatLine(LogLevel level, const QString& text);
    static QString levelWord(LogLevel level);  // "Error", "Warn", "Info"
};

} // namespace tw
