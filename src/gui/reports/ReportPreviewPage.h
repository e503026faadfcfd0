// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Report preview" page (TabReportPreview): the panel PanelReportPreview with the
// generated report in the browser view ReportPreview, and the two small buttons at its top
// right corner, BtnPreviewCopy ("Export to Clipboard") and BtnPreviewInvoice ("Invoice").

#include <QWidget>

class QToolButton;
class QWebEngineView;

namespace tw::gui {

class ReportPreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewPage(QWidget* parent);

    // The browser; null until the first report was shown.
    QWebEngineView* view() const { return m_view; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* invoiceButton() const { return m_invoice; }

    // Loads the report file into the view (made on first use) and shows it; loaded() follows.
    void showReport(const QString& file);
    // No report: the view is emptied and hidden.
    void showNothing();
    // A report is on view (shown and not emptied since).
    bool hasReport() const { return m_hasReport; }

signals:
    void loaded(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButtons();

    QWidget* m_panel = nullptr;
    QWebEngineView* m_view = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_invoice = nullptr;
    bool m_hasReport = false;
};

} // namespace tw::gui
