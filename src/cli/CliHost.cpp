#include "CliHost.h"

#include <QFileInfo>

namespace tw::cli {

namespace {
QString oneLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}
} // namespace

void CliHost::DoProgress(const QString& message, qint64 position, qint64 maximum)
{
    if (!showProgress)
        return;
    m_err << "\r\x1b[K" << QFileInfo(currentFile).fileName() << ": " << message;
    if (maximum > 0 && position >= 0)
        m_err << " " << (position * 100 / maximum) << "%";
    m_err.flush();
    m_progressShown = true;
}

void CliHost::DoFileProgress(qint64 position, qint64 maximum)
{
    if (!showProgress || maximum < 1)
        return;
    m_err << "\r\x1b[K" << QFileInfo(currentFile).fileName() << ": Analysing content..."
          << QString::number(double(position) * 100 / double(maximum), 'f', 2) << "%";
    m_err.flush();
    m_progressShown = true;
}

void CliHost::endProgress()
{
    if (m_progressShown) {
        m_err << "\r\x1b[K";
        m_err.flush();
        m_progressShown = false;
    }
}

FileFormatDecision CliHost::AskFileFormat(const QString& fileName)
{
    if (unknownSkip) {
        endProgress();
        m_err << "tallywise-cli: " << currentFile
              << ": unknown format, skipped (use --unknown-as text|html|xml to read it)\n";
        m_err.flush();
        return {FileFormatAnswer::SkipFile, FileFormatChoice::NormalText};
    }
    return {FileFormatAnswer::ForAllFiles, unknownFormat};
}

void CliHost::ReportError(const QString& pendingText, const QString& details)
{
    endProgress();
    ++errorCount;
    m_err << "tallywise-cli: " << currentFile << ": " << oneLine(pendingText);
    if (!details.isEmpty() && details != pendingText)
        m_err << " (" << oneLine(details) << ")";
    m_err << "\n";
    m_err.flush();
}

void CliHost::Notice(MessageKind kind, const QString& text)
{
    endProgress();
    if (kind == MessageKind::Error)
        ++errorCount;
    m_err << "tallywise-cli: " << currentFile << ": " << oneLine(text) << "\n";
    m_err.flush();
}

} // namespace tw::cli
