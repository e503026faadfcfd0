// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser views that show the program's own HTML (the report preview, the tag help).
// Such a page loads nothing from the network: a request for anything but a local file or
// inline data is refused. A link the user follows opens in the desktop's browser (through
// openExternalUrl), never inside the view.

#include <QWebEnginePage>

class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace tw::gui {

// One profile for all of them, kept in memory only (no cookies, cache or history on disk).
QWebEngineProfile* localContentProfile();

class LocalWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit LocalWebPage(QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // A link meant for a new window (target="_blank") goes to the desktop's browser too.
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// A view on a LocalWebPage; page scripts do not run.
QWebEngineView* createLocalWebView(const QString& objectName, QWidget* parent);

} // namespace tw::gui
