// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host of the tests: writes down what the core asks of it (in order, and by kind), answers
// its questions from what the test set beforehand, and can act at chosen moments.

#include "batch/Host.h"
#include "workflow/Totals.h"

#include <QList>
#include <QStringList>
#include <QVector>
#include <functional>

namespace twtest {

class RecordingHost : public tw::IHost {
public:
    // Everything the batch showed, in order: progress lines, "messages", "lock"/"unlock",
    // "file <name>", "row <index>", "totals <files>".
    QStringList events;
    QStringList messages;       // progress lines
    QVector<qint64> positions;  // progress positions given (the ones >= 0)
    qint64 position = 0;        // what ProgressPosition answers
    QStringList errors;         // the short user texts of ReportError
    QStringList details;        // their causes, in the same order
    QStringList notices;
    QStringList asked;                      // file names of the unknown-format question
    QList<tw::FileFormatDecision> answers;  // its next answers, front first; empty = no answer
    QStringList questions;                  // Yes/No questions asked
    bool yes = false;                       // their answer
    QStringList problems;                          // Abort/Retry/Ignore questions asked
    QList<tw::AbortRetryIgnore> problemAnswers;    // their next answers, front first; empty = Abort
    std::function<void(const QString&)> onProblem; // runs before the question is answered
    bool altPressed = false;
    std::function<void()> onProcessMessages;
    std::function<void(const QString&)> onFileName;

    void DoProgress(const QString& m, qint64 p, qint64 max) override
    {
        events << (p < 0 ? m : QStringLiteral("%1 %2/%3").arg(m).arg(p).arg(max));
        messages << m;
        if (p >= 0)
            positions << p;
    }
    qint64 ProgressPosition() const override { return position; }
    void DoProcessMessages() override
    {
        events << QStringLiteral("messages");
        if (onProcessMessages)
            onProcessMessages();
    }
    void SetControlEnable(bool value) override
    {
        events << (value ? QStringLiteral("unlock") : QStringLiteral("lock"));
    }
    bool LeftAltIsPressed() override { return altPressed; }
    void ShowFileName(const QString& path) override
    {
        events << QStringLiteral("file ") + path.section(QLatin1Char('/'), -1);
        if (onFileName)
            onFileName(path);
    }
    void RowAdded(int index) override { events << QStringLiteral("row %1").arg(index); }
    void TotalsChanged(const tw::TotalsDisplay& t) override { events << QStringLiteral("totals ") + t.FileCount; }
    tw::FileFormatDecision AskFileFormat(const QString& fileName) override
    {
        asked << fileName;
        return answers.isEmpty() ? tw::FileFormatDecision() : answers.takeFirst();
    }
    void ReportError(const QString& pendingText, const QString& cause) override
    {
        errors << pendingText;
        details << cause;
    }
    void Notice(tw::MessageKind, const QString& text) override { notices << text; }
    bool AskYesNo(const QString& question) override
    {
        questions << question;
        return yes;
    }

    tw::AbortRetryIgnore AskAbortRetryIgnore(const QString& question) override
    {
        problems << question;
        if (onProblem)
            onProblem(question);
        return problemAnswers.isEmpty() ? tw::AbortRetryIgnore::Abort : problemAnswers.takeFirst();
    }

    QString lastNotice() const { return notices.value(notices.size() - 1); }
    // The events that start with one of the prefixes, in order.
    QStringList only(const QStringList& prefixes) const
    {
        QStringList out;
        for (const QString& e : events)
            for (const QString& p : prefixes)
                if (e.startsWith(p)) {
                    out << e;
                    break;
                }
        return out;
    }
};

}  // namespace twtest
