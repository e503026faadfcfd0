// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportPreviewPage.h"

#include "LocalWebView.h"

#include <QEvent>
#include <QIcon>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace tw::gui {

namespace {

// Side in pixels of each corner button; placeButtons steps both buttons leftward from the panel's
// right edge in units of this size.
constexpr int kButtonSize = 22;

// The one-letter text is used only when the icon theme has no icon under that name, so the button
// is never blank. Every button starts hidden.
QToolButton* makeButton(QWidget* parent, const char* name, const char* hint, const char* icon, const char* text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QLatin1String(hint));
    b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    if (b->icon().isNull())
        b->setText(QLatin1String(text));
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setAutoRaise(false);
    b->hide();
    return b;
}

} // namespace

ReportPreviewPage::ReportPreviewPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabReportPreview"));
    // The panel fills the page with no margins. The buttons are children of the panel but not of
    // its layout, so they float over the view instead of taking space in it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PanelReportPreview"));
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    m_copy = makeButton(m_panel, "BtnPreviewCopy", "Export to Clipboard", "edit-copy", "C");
    m_invoice = makeButton(m_panel, "BtnPreviewInvoice", "Invoice", "x-office-document", "I");
    m_panel->installEventFilter(this);
}

void ReportPreviewPage::showReport(const QString& file)
{
    if (!m_view) {
        // The view is created on the first report and added to the panel's layout after the
        // buttons, so it is stacked above them until placeButtons raises them.
        m_view = createLocalWebView(QStringLiteral("ReportPreview"), m_panel);
        m_panel->layout()->addWidget(m_view);
        // A load cut short by the next report is stopped, not finished; the blank page of
        // showNothing() is no report.
        connect(m_view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
            // While m_hasReport is false, a local load still finishing after showNothing emits
            // nothing.
            if (m_hasReport && info.url().isLocalFile()
                && (ok || info.status() == QWebEngineLoadingInfo::LoadFailedStatus))
                emit loaded(ok);
        });
    }
    m_view->load(QUrl::fromLocalFile(file));
    m_view->show();
    m_hasReport = true;
    // Raising and placing the buttons again keeps them above a view that has just been added.
    placeButtons();
}

void ReportPreviewPage::showNothing()
{
    m_hasReport = false;
    if (!m_view)
        return;
    m_view->hide();
    m_view->setUrl(QUrl(QStringLiteral("about:blank")));
}

bool ReportPreviewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        placeButtons();
    return QWidget::eventFilter(watched, event);
}

void ReportPreviewPage::placeButtons()
{
    // Anchored to the top right corner, above the browser.
    const int right = m_panel->width() - 4 - 18;  // clear of the view's scroll bar
    m_invoice->move(right - kButtonSize, 4);
    m_copy->move(right - 2 * kButtonSize - 2, 4);
    m_copy->raise();
    m_invoice->raise();
}

} // namespace tw::gui
