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
