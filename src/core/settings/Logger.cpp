#include "Logger.h"

#include "Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

namespace tw {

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
    const QString when = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    return QStringLiteral("[%1] %2: %3").arg(when, levelWord(level), text);
}

bool Logger::AppendLogLine(LogLevel level, const QString& text, QString* error)
{
    const QString path = Paths::logFilePath();
    if (!Paths::ensureFolder(QFileInfo(path).absolutePath(), error))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = QStringLiteral("Cannot open log file %1: %2").arg(path, f.errorString());
        return false;
    }
    // The system's 8-bit encoding; one write per entry so that concurrent writers do not interleave.
    QStringEncoder enc(QStringConverter::System);
    const QByteArray line = enc.encode(formatLine(level, text) + QLatin1String("\r\n"));
    const bool ok = f.write(line) == line.size();
    f.close();
    if (!ok && error)
        *error = QStringLiteral("Cannot write log file %1: %2").arg(path, f.errorString());
    return ok;
}

bool Logger::Error(const QString& text, QString* error) { return AppendLogLine(LogLevel::Error, text, error); }
bool Logger::Warning(const QString& text, QString* error) { return AppendLogLine(LogLevel::Warning, text, error); }
bool Logger::Information(const QString& text, QString* error)
{
    return AppendLogLine(LogLevel::Information, text, error);
}

} // namespace tw
