// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalWebView.h"

#include "shell/DialogHooks.h"

#include <QCoreApplication>
#include <QMenu>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace tw::gui {

namespace {

bool isLocalScheme(const QString& scheme)
{
    static const QStringList local = {QStringLiteral("file"), QStringLiteral("data"), QStringLiteral("qrc"),
                                      QStringLiteral("blob"), QStringLiteral("about")};
    return local.contains(scheme, Qt::CaseInsensitive);
}

// Every request of these pages passes here: an image, style sheet, frame or font on a web
// server would tell that server the report was opened.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!isLocalScheme(info.requestUrl().scheme()))
            info.block(true);
    }
};

// The page a link for a new window lands in: it hands the address on and is gone.
class ForwardingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (!m_forwarded && !url.isEmpty()) {
            m_forwarded = true;
            openExternalUrl(url);
        }
        deleteLater();
        return false;
    }

private:
    bool m_forwarded = false;
};

} // namespace

QWebEngineProfile* localContentProfile()
{
    static QWebEngineProfile* profile = [] {
        // No storage name: an off-the-record profile.
        auto* p = new QWebEngineProfile(QCoreApplication::instance());
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->setUrlRequestInterceptor(new LocalOnlyInterceptor(p));
        QWebEngineSettings* s = p->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        return p;
    }();
    return profile;
}

LocalWebPage::LocalWebPage(QObject* parent) : QWebEnginePage(localContentProfile(), parent) { }

bool LocalWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked) {
        // A jump inside the shown page stays; any other link is the desktop browser's.
        const bool samePage = url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment)
            && url.hasFragment();
        if (samePage)
            return true;
        openExternalUrl(url);
        return false;
    }
    // The program's own loads of local files (and their frames); no form posts, no
    // redirections to elsewhere.
    Q_UNUSED(isMainFrame);
    return type != NavigationTypeFormSubmitted && isLocalScheme(url.scheme());
}

QWebEnginePage* LocalWebPage::createWindow(WebWindowType)
{
    return new ForwardingPage(profile(), this);
}

QWebEngineView* createLocalWebView(const QString& objectName, QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->setObjectName(objectName);
    view->setPage(new LocalWebPage(view));
    // Of the browser's own menu only what makes sense on a page of the program's.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view](const QPoint& pos) {
        QMenu menu(view);
        menu.addAction(view->pageAction(QWebEnginePage::Copy));
        menu.addAction(view->pageAction(QWebEnginePage::SelectAll));
        menu.exec(view->mapToGlobal(pos));
    });
    return view;
}

} // namespace tw::gui
