#pragma once
// The terminal face of the host interface: errors and notices on stderr, an optional
// progress line, and the unknown-format question answered from a command-line choice.

#include "workflow/Host.h"

#include <QTextStream>

namespace tw::cli {

class CliHost : public IHost {
public:
    explicit CliHost(QTextStream& err) : m_err(err) {}

    QString currentFile;
    bool showProgress = false;
    // --unknown-as: the answer for files of unknown format; None = skip each with a note.
    bool unknownSkip = true;
    FileFormatChoice unknownFormat = FileFormatChoice::NormalText;
    int errorCount = 0;

    void DoProgress(const QString& message, qint64 position, qint64 maximum) override;
    void DoFileProgress(qint64 position, qint64 maximum) override;
    FileFormatDecision AskFileFormat(const QString& fileName) override;
    void ReportError(const QString& pendingText, const QString& details) override;
    void Notice(MessageKind kind, const QString& text) override;
    void endProgress();

private:
    QTextStream& m_err;
    bool m_progressShown = false;
};

} // namespace tw::cli
