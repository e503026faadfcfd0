#pragma once
// Helpers of the extraction tests: a host that answers the unknown-format question from a queue
// and records what it was told, one extraction run with its context, and fixture writing.

#include "extraction/FileText.h"
#include "workflow/BatchContext.h"
#include "workflow/Host.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

class AnsweringHost : public tw::IHost {
public:
    QList<tw::FileFormatDecision> answers;  // next answers, front first; empty = no answer
    QStringList asked;                      // file names the question was asked for
    QList<QPair<QString, QString>> errors;  // pending text, details
    QStringList notices;

    tw::FileFormatDecision AskFileFormat(const QString& fileName) override
    {
        asked << fileName;
        return answers.isEmpty() ? tw::FileFormatDecision() : answers.takeFirst();
    }
    void ReportError(const QString& pendingText, const QString& details) override
    {
        errors << qMakePair(pendingText, details);
    }
    void Notice(tw::MessageKind, const QString& text) override { notices << text; }
};

// GetFileText with a recording host; the context lives as long as the run (one batch).
struct Extraction {
    AnsweringHost host;
    tw::BatchContext ctx;
    QString res;
    int usefullChars = 0;

    explicit Extraction(bool automation = false)
    {
        ctx.host = &host;
        ctx.OleProcessing = automation;
    }
    tw::ExtractOutcome run(const QString& path) { return tw::GetFileText(path, res, usefullChars, ctx); }
};

inline QString writeTestFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
