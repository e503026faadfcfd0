// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Logger.h"

#include "Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tw {

// Maps each level to its word. The empty string after the switch is reached only by a value
// outside the enum.
QString Logger::levelWord(LogLevel level)
{
    switch (level) {
    case LogLevel::Error: return QStringLiteral("Error");
    case LogLevel::Warning: return QStringLiteral("Warn");
    case LogLevel::Information: return QStringLiteral("Info");
    }
    return QString();
}

QString Logger::formatLine(LogLevel level, const QString& text)
{
    // Uses the current locale's short date and time format, so the text inside the brackets
    // differs between locales.
    const QString when = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return QStringLiteral("[%1] %2: %3").arg(when, levelWord(level), text);
}

// Makes sure the log folder exists, encodes the line, then appends it with POSIX calls under
// flock. On any failure, error gets a message and false is returned.
bool Logger::AppendLogLine(LogLevel level, const QString& text, QString* error)
{
    const QString path = Paths::logFilePath();
    if (!Paths::ensureFolder(QFileInfo(path).absolutePath(), error))
        return false;
    // The system's 8-bit encoding.
    QStringEncoder enc(QStringConverter::System);
    // CR LF is added before encoding, so it is part of the locked write.
    const QByteArray line = enc.encode(formatLine(level, text) + QLatin1String("\r\n"));
    // Appending under an exclusive lock: another process (the GUI and the CLI at once) or thread
    // never writes inside this line, however long it is and however the kernel splits the write.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot open log file %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Retries only while a signal interrupts the wait for the lock.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    qsizetype done = 0;
    // Loops because write may take fewer bytes than asked. EINTR retries; a zero or negative
    // result stops with done short of the line size.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // errno is saved before flock and close can overwrite it.
    const int writeErrno = errno;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    const bool ok = done == line.size();
    if (!ok && error)
        *error = QStringLiteral("Cannot write log file %1: %2").arg(path, QString::fromLocal8Bit(strerror(writeErrno)));
    return ok;
}

bool Logger::Error(const QString& text, QString* error) { return AppendLogLine(LogLevel::Error, text, error); }
bool Logger::Warning(const QString& text, QString* error) { return AppendLogLine(LogLevel::Warning, text, error); }
bool Logger::Information(const QString& text, QString* error)
{
    return AppendLogLine(LogLevel::Information, text, error);
}

} // namespace tw
