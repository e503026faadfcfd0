// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Site grabber": a small browser in which the user opens a web page, sees its text as the
// analysis will see it, and sends that text to the file list through the main window's paste
// command (a "Web <tick>.txt" file and its row).

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

namespace tw::gui {

class TfrmMain;

class TfrmSiteGrabber : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSiteGrabber(TfrmMain* main);
    ~TfrmSiteGrabber() override;

    // The main window's grabber, made on first use (starting the browser costs a moment that
    // the program's start need not pay), then shown, raised and activated.
    static TfrmSiteGrabber* ASiteGrabberExecute(TfrmMain* main);

    QWebEngineView* browser() const { return m_browser; }
    // Whether a document other than "about:blank" has finished loading (the "Text" tab and
    // "Analyze text" are available exactly then).
    bool documentLoaded() const { return m_documentLoaded; }

    // Opens what the user typed: an address without a scheme gets one as a browser would.
    void navigate(const QString& typed);

    // The text of the page as the analysis sees it, from the document the browser holds now
    // (after its scripts ran); empty without a document. Delivered later, on this thread,
    // unless a navigation started meanwhile.
    void pageText(std::function<void(const QString&)> use);

    // The markup of the page and, with frames, of its frames of the same origin, to text.
    static QString textOfMarkup(const QStringList& documents);

signals:
    // TextView was filled for the document now loaded.
    void textShown();
    // "Analyze text" handed the page's text to the file list (or found none).
    void textSent(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectBrowser();
    void BtnAnalyzeClick();
    void TabTextShow();
    void setDocumentLoaded(bool loaded);
    void updateNavigationButtons();
    void loadBlankPage();
    void sendToList(const QString& text);

    TfrmMain* m_main;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_refresh = nullptr;
    QToolButton* m_stop = nullptr;
    QLineEdit* m_address = nullptr;
    QPushButton* m_go = nullptr;
    QPushButton* m_analyze = nullptr;
    QCheckBox* m_analyzeFrames = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_tabHtml = nullptr;
    QWidget* m_tabText = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QLabel* m_status = nullptr;

    bool m_documentLoaded = false;
    bool m_analyzing = false;
    bool m_clearHistory = false;
    // Counts the navigations: a page text asked for an older one is dropped.
    quint64 m_loadSerial = 0;
    // Cleared first when the window goes: answers of the browser that arrive later find it gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tw::gui
