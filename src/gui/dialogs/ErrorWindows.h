// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two windows of an error: TfrmError (message and details) and TfrmErrorReport (the mail).

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tw::gui {

class TfrmError : public QDialog {
    Q_OBJECT
public:
    explicit TfrmError(QWidget* parent = nullptr);
    void setMessage(const QString& message, const QString& details);
    bool detailsShown() const;
    void toggleDetails();  // "Advanced>>" <-> "Advanced<<"

signals:
    void reportRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_details;
    QWidget* m_panel;
    QPlainTextEdit* m_memo;
};

class TfrmErrorReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmErrorReport(QWidget* parent = nullptr);
    void setReport(const QString& report);
    QString report() const;
    // The prepared mail: "Tallywise <version> Error report", steps, "Exception:", the report.
    QUrl mailUrl() const;
    void send();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_exception;
    QPlainTextEdit* m_steps;
};

// The windows of this run (made when first needed).
TfrmError* errorWindow();
TfrmErrorReport* errorReportWindow();

// Exit code of "Terminate"; the function that ends the process can be replaced by tests.
void setTerminateFunction(std::function<void(int)> terminate);

// The maker's address that reports go to.
QString errorReportAddress();

} // namespace tw::gui
