#pragma once
// The terminal face of the host interface: errors and notices on stderr, an optional
// progress bar, and the unknown-format question answered from a command-line choice.

#include "ProgressBar.h"
#include "batch/Host.h"

#include <QTextStream>

namespace tw::cli {

class CliHost : public IHost {
public:
    explicit CliHost(QTextStream& err) : m_err(err) {}

    QString currentFile;           // the file being processed (names it in messages)
    ProgressBar* bar = nullptr;    // null: no progress shown
    // --unknown-as: the answer for files of unknown format; None = skip each with a note.
    bool unknownSkip = true;
    FileFormatChoice unknownFormat = FileFormatChoice::NormalText;
    int errorCount = 0;

    void DoFileProgress(qint64 position, qint64 maximum) override;
    void ShowFileName(const QString& path) override;
    FileFormatDecision AskFileFormat(const QString& fileName) override;
    void ReportError(const QString& pendingText, const QString& details) override;
    void Notice(MessageKind kind, const QString& text) override;
    void endProgress();

private:
    QTextStream& m_err;
};

} // namespace tw::cli
