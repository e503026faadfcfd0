// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliHost.h"

#include "TextWidth.h"
#include "extraction/FileFailure.h"
#include "settings/Logger.h"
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
    // Messages keep the name the runner set, as the user gave it; the bar shows what is read.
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
    WriteNativeLine(m_err, QStringLiteral("tallywise-cli: ") + currentFile + QStringLiteral(": ") + oneLine(text));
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
    // The user reads what is wrong with the file; what the reader or library said goes to the log.
    const FileFailure failure = DescribeFailure(pendingText, details);
    if (!failure.detail.isEmpty())
        Logger::Warning(QStringLiteral("tallywise-cli: %1: %2").arg(currentFile, failure.detail));
    // One line a file: what a reader adds about the same failure is for the log only.
    if (!fileProblem.isEmpty())
        return;
    fileProblem = failure.text;
    if (!silenced())
        say(failure.text);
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
