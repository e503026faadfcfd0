// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliHost.h"

#include "workflow/Progress.h"

namespace tw::cli {

namespace {
QString oneLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}
} // namespace

void CliHost::DoFileProgress(qint64 position, qint64 maximum)
{
    if (bar && maximum > 0)
        bar->setFilePercent(FileProgressPercent(position, maximum));
}

void CliHost::ShowFileName(const QString& path)
{
    currentFile = path;
    if (bar)
        bar->setFile(path);
}

void CliHost::endProgress()
{
    if (bar)
        bar->clear();
}

void CliHost::say(const QString& text)
{
    endProgress();
    m_err << "tallywise-cli: " << currentFile << ": " << oneLine(text) << "\n";
    m_err.flush();
}

FileFormatDecision CliHost::AskFileFormat(const QString& fileName)
{
    if (unknownSkip) {
        if (fileProblem.isEmpty())
            fileProblem = QStringLiteral("unknown format, skipped");
        if (!silenced() && !quiet)
            say(QStringLiteral("unknown format, skipped (use --unknown-as text|html|xml to read it)"));
        return {FileFormatAnswer::SkipFile, FileFormatChoice::NormalText};
    }
    return {FileFormatAnswer::ForAllFiles, unknownFormat};
}

void CliHost::ReportError(const QString& pendingText, const QString& details)
{
    ++errorCount;
    QString text = oneLine(pendingText);
    if (!details.isEmpty() && details != pendingText)
        text += QStringLiteral(" (") + oneLine(details) + QLatin1Char(')');
    if (fileProblem.isEmpty())
        fileProblem = text;
    if (!silenced())
        say(text);
}

void CliHost::Notice(MessageKind kind, const QString& text)
{
    if (kind == MessageKind::Error) {
        ++errorCount;
        if (fileProblem.isEmpty())
            fileProblem = oneLine(text);
    }
    if (silenced() || (quiet && kind == MessageKind::Information))
        return;
    say(text);
}

} // namespace tw::cli
