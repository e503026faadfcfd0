// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Invoice" and "Convert to PDF" of the main window: the invoice template is settled with the
// user first (the field, the open dialog FormDlg, the PDF's place), then the invoice is made
// and, for the PDF, converted by LibreOffice on the window's worker thread while the window
// stays live, shows the step and can cancel it; the result opens in the desktop's default
// application.

#include <QObject>
#include <QString>

#include <atomic>

namespace tw::gui {

class TfrmMain;

class InvoiceCommand : public QObject {
    Q_OBJECT
public:
    explicit InvoiceCommand(TfrmMain* window);

    void AInvoiceExecute() { run(false); }
    void AConvertToPDFExecute() { run(true); }

    bool isRunning() const { return m_running; }

signals:
    // A run ended: the file was opened, the error shown or the run cancelled (not emitted when
    // the user stopped it in a dialog).
    void finished();

private:
    void run(bool pdf);
    // The template file to use, after the questions of an empty or missing field; empty when
    // the user cancelled.
    QString settleTemplate();
    // The open dialog FormDlg; false when it was cancelled.
    bool chooseTemplate();
    QString templateField() const;
    // The PDF's place, with the overwrite question; empty when the user cancelled.
    QString choosePdfFile();

    TfrmMain* m_window;
    bool m_running = false;
    // Set by "Cancel" and when the program quits: LibreOffice is stopped at once.
    std::atomic_bool m_cancel{false};
};

}  // namespace tw::gui
