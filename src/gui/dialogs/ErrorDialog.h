// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every failure the user should see ends here: the error window TfrmError (message, details
// with the report and call stack, "Report error", "Terminate"), the report window
// TfrmErrorReport (a prepared mail), and a dump file in the program folder's "Debug".

#include <QApplication>
#include <QString>
#include <functional>

namespace tw::gui {

// The short user text shown instead of the error's own message by the next error dialog.
void setPendingErrorText(const QString& text);
QString pendingErrorText();

// While this returns true (an automation client is served) no dialog and no dump appear.
void setOleProcessingCheck(std::function<bool()> check);
// Run after an error dialog closed: the frame enables its windows again and hides its progress.
void setAfterErrorHook(std::function<void()> hook);

// An error that no operation handled: pendingText (may be empty) is the user text, details the
// cause; a report with date line, "Message: " line and call stack is built and shown.
void showError(const QString& pendingText, const QString& details);

// The common reaction to a finished report (lines: date line, "Message: ...", "Call stack: ...").
void handleErrorReport(const QString& reportText);

// Builds the report text for an error message (with this thread's call stack): the date line
// with "Exception CLASS occurred WHERE", "Message: MESSAGE" (left out when message is null) and
// "Call stack:" with one line per frame.
QString buildErrorReport(const QString& className, const QString& message);
QString buildErrorReport(const QString& className, const QString& message, const QString& callStack,
                         const QString& where);

// Writes a dump with a symbolised call stack when the process dies of SIGSEGV, SIGBUS, SIGILL,
// SIGFPE or SIGABRT. Call once at start-up.
void installCrashHandler();

// A QApplication whose event handlers' escaping exceptions reach the error window.
class ErrorCatchingApplication : public QApplication {
    Q_OBJECT
public:
    ErrorCatchingApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tw::gui
