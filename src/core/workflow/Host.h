#pragma once
// What the core asks of the face that runs it: progress, letting events run, questions,
// error reports and notices. The GUI answers with widgets, the CLI on a terminal, the
// automation path with nothing.

#include <QString>

namespace tw {

// Answers of the unknown-format question, as stored in LastFileFormatResult (0 = none yet).
enum class FileFormatAnswer : int { None = 0, ForThisFile = 1, ForAllFiles = 2, SkipFile = 3, SkipAllFiles = 4 };
// The format chosen with ForThisFile / ForAllFiles.
enum class FileFormatChoice : int { NormalText = 0, Html = 1, Xml = 2 };

struct FileFormatDecision {
    FileFormatAnswer answer = FileFormatAnswer::None;  // None = dialog closed without an answer
    FileFormatChoice format = FileFormatChoice::NormalText;
};

enum class MessageKind { Information, Warning, Error, Question };

class IHost {
public:
    virtual ~IHost() = default;
    virtual void DoProgress(const QString& message, qint64 position, qint64 maximum) { }
    virtual void DoFileProgress(qint64 position, qint64 maximum) { }
    // Where the progress bar stands now (a reader moving it per page starts from here).
    virtual qint64 ProgressPosition() const { return 0; }
    virtual void DoProcessMessages() { }
    // The unknown-format question for fileName (without folder).
    virtual FileFormatDecision AskFileFormat(const QString& fileName) { return {}; }
    // An error the user should see: pendingText is the short user text, details the cause.
    virtual void ReportError(const QString& pendingText, const QString& details) { }
    // A non-fatal notice.
    virtual void Notice(MessageKind kind, const QString& text) { }
    // A Yes/No question, No being the default answer.
    virtual bool AskYesNo(const QString& question) { return false; }
};

} // namespace tw
