// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteGrabber.h"

#include "clipboard/Clipboard.h"
#include "extraction/HtmlExtractor.h"
#include "settings/Paths.h"
#include "settings/WindowSettings.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace tw::gui {

namespace {

const char* const kTag = "Tag";
const char* const kBlank = "about:blank";

// The markup of the document as the browser holds it now (after its scripts ran), and with
// frames that of each frame of the same origin, depth first in document order. Frames of
// another origin cannot be read from here and are left out.
const char* const kCollectMarkup = R"JS(
(function (withFrames) {
    var documents = [];
    function add(doc) {
        if (!doc || !doc.documentElement)
            return;
        documents.push(doc.documentElement.outerHTML);
        if (!withFrames)
            return;
        var frames = doc.querySelectorAll('frame, iframe');
        for (var i = 0; i < frames.length; ++i) {
            var inner = null;
            try { inner = frames[i].contentDocument; } catch (e) { }
            add(inner);
        }
    }
    add(document);
    return documents;
})(%1)
)JS";

// A page that opens links meant for a new window in itself: the grabber has one page.
class GrabberPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    QWebEnginePage* createWindow(WebWindowType) override;
};

// Takes the first address the new window would load over to the grabber's page, and loads
// nothing itself.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, QWebEnginePage* target)
        : QWebEnginePage(profile, target), m_target(target)
    { }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !url.isEmpty() && !m_done) {
            m_done = true;
            m_target->setUrl(url);
            deleteLater();
        }
        return false;
    }

private:
    QWebEnginePage* m_target;
    bool m_done = false;
};

QWebEnginePage* GrabberPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), this);
}

bool isBlank(const QUrl& url)
{
    return url.isEmpty() || url.toString().toLower() == QLatin1String(kBlank);
}

}  // namespace

TfrmSiteGrabber::TfrmSiteGrabber(TfrmMain* main) : QWidget(main, Qt::Window), m_main(main)
{
    setObjectName(QStringLiteral("TfrmSiteGrabber"));
    setWindowTitle(QStringLiteral("Site grabber"));
    resize(900, 650);
    buildLayout();
    connectBrowser();
    siteGrabberStorage().restore(this);
    // The main window saves the settings when it closes; this window's section goes with them.
    if (m_main)
        m_main->installEventFilter(this);
}

TfrmSiteGrabber::~TfrmSiteGrabber()
{
    m_alive.reset();
    // The page goes before its profile.
    delete m_browser;
    m_browser = nullptr;
}

TfrmSiteGrabber* TfrmSiteGrabber::ASiteGrabberExecute(TfrmMain* main)
{
    auto* window = main->findChild<TfrmSiteGrabber*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TfrmSiteGrabber(main);
    if (!window->isVisible())
        siteGrabberStorage().restore(window);
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TfrmSiteGrabber::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // A profile of its own, kept in the program's folder, so that sign-ins last as in a browser.
    const QString storage = QDir(tw::Paths::programFolder()).filePath(QStringLiteral("Browser"));
    m_profile = new QWebEngineProfile(QStringLiteral("SiteGrabber"), this);
    m_profile->setPersistentStoragePath(storage);
    m_profile->setCachePath(QDir(storage).filePath(QStringLiteral("Cache")));
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(QStringLiteral("Browser"));
    auto* page = new GrabberPage(m_profile, m_browser);
    page->setAudioMuted(true);
    m_browser->setPage(page);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    struct Button {
        QToolButton** button;
        const char* name;
        QWebEnginePage::WebAction action;
        const char* caption;
        const char* icon;
        QStyle::StandardPixmap fallback;
    };
    const Button buttons[] = {
        {&m_back, "BtnBack", QWebEnginePage::Back, "Back", "go-previous-symbolic", QStyle::SP_ArrowBack},
        {&m_forward, "BtnForward", QWebEnginePage::Forward, "Forward", "go-next-symbolic", QStyle::SP_ArrowForward},
        {&m_refresh, "BtnRefresh", QWebEnginePage::Reload, "Refresh", "view-refresh-symbolic",
         QStyle::SP_BrowserReload},
        {&m_stop, "BtnStop", QWebEnginePage::Stop, "Stop", "process-stop-symbolic", QStyle::SP_BrowserStop},
    };
    for (const Button& b : buttons) {
        // The browser's own command: its state is that of the history and the loading.
        QAction* command = page->action(b.action);
        command->setText(QLatin1String(b.caption));
        command->setIcon(QIcon::fromTheme(QLatin1String(b.icon), style()->standardIcon(b.fallback)));
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setDefaultAction(command);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        bar->addWidget(button);
        *b.button = button;
    }
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("IEAddress"));
    m_address->setClearButtonEnabled(true);
    bar->addWidget(m_address, 1);
    m_go = new QPushButton(QStringLiteral("Go"), this);
    m_go->setObjectName(QStringLiteral("BtnGo"));
    bar->addWidget(m_go);
    outer->addLayout(bar);

    auto* tools = new QHBoxLayout;
    m_analyze = new QPushButton(QStringLiteral("Analyze text"), this);
    m_analyze->setObjectName(QStringLiteral("BtnAnalyze"));
    m_analyze->setEnabled(false);
    tools->addWidget(m_analyze);
    m_analyzeFrames = new QCheckBox(QStringLiteral("Also extract text from frames"), this);
    m_analyzeFrames->setObjectName(QStringLiteral("BoxAnalyzeFrames"));
    m_analyzeFrames->setChecked(true);
    tools->addWidget(m_analyzeFrames);
    tools->addStretch();
    outer->addLayout(tools);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    m_pages->setTabPosition(QTabWidget::South);
    m_tabHtml = new QWidget(m_pages);
    m_tabHtml->setObjectName(QStringLiteral("TabHTML"));
    auto* html = new QVBoxLayout(m_tabHtml);
    html->setContentsMargins(0, 0, 0, 0);
    html->addWidget(m_browser);
    m_pages->addTab(m_tabHtml, QStringLiteral("HTML"));
    m_tabText = new QWidget(m_pages);
    m_tabText->setObjectName(QStringLiteral("TabText"));
    auto* text = new QVBoxLayout(m_tabText);
    text->setContentsMargins(0, 0, 0, 0);
    m_textView = new QPlainTextEdit(m_tabText);
    m_textView->setObjectName(QStringLiteral("TextView"));
    m_textView->setReadOnly(true);
    text->addWidget(m_textView);
    m_pages->addTab(m_tabText, QStringLiteral("Text"));
    m_pages->setTabVisible(m_pages->indexOf(m_tabText), false);
    // Beside the tabs, as a browser's status line: how far a load is, or where a link leads.
    m_status = new QLabel(m_pages);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    m_status->setContentsMargins(8, 0, 8, 0);
    m_status->setMaximumWidth(600);
    m_pages->setCornerWidget(m_status, Qt::BottomRightCorner);
    outer->addWidget(m_pages, 1);
}

void TfrmSiteGrabber::connectBrowser()
{
    QWebEnginePage* page = m_browser->page();
    connect(page, &QWebEnginePage::loadingChanged, this, [this, page](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            ++m_loadSerial;
            m_analyzing = false;
            setDocumentLoaded(false);
            m_status->setText(QStringLiteral("Loading..."));
            return;
        }
        m_status->clear();
        const QUrl url = page->url();
        if (m_clearHistory && isBlank(url) && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
            // A window opened again starts without the pages of its last use.
            m_clearHistory = false;
            page->history()->clear();
        }
        // A page the server sent with an error status is still a document the user reads; the
        // browser's own error page (no connection, no such host) is none of the site.
        const bool document = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
            || (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && !info.isErrorPage()
                && info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain);
        setDocumentLoaded(document && !isBlank(url));
    });
    connect(page, &QWebEnginePage::loadProgress, this, [this, page](int percent) {
        m_status->setText(page->isLoading() ? QStringLiteral("Loading... %1%").arg(percent) : QString());
    });
    connect(page, &QWebEnginePage::linkHovered, this, [this, page](const QString& url) {
        if (!page->isLoading())
            m_status->setText(m_status->fontMetrics().elidedText(url, Qt::ElideMiddle, m_status->maximumWidth() - 16));
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (m_address->hasFocus() && m_address->isModified())
            return;  // the user is typing another address
        m_address->setText(isBlank(url) ? QString() : url.toString());
    });
    // The page's process ended (it crashed or was killed): nothing is loaded any more.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        ++m_loadSerial;
        m_analyzing = false;
        setDocumentLoaded(false);
    });

    connect(m_address, &QLineEdit::returnPressed, this, [this] { navigate(m_address->text()); });
    connect(m_go, &QPushButton::clicked, this, [this] { navigate(m_address->text()); });
    connect(m_analyze, &QPushButton::clicked, this, &TfrmSiteGrabber::BtnAnalyzeClick);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_tabText)
            TabTextShow();
    });
    connect(m_analyzeFrames, &QCheckBox::toggled, this, [this] {
        if (m_pages->currentWidget() == m_tabText)
            TabTextShow();
    });

    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setObjectName(QStringLiteral("FocusAddress"));
    f6->setContext(Qt::WindowShortcut);
    connect(f6, &QShortcut::activated, this, [this] {
        m_address->setFocus(Qt::ShortcutFocusReason);
        m_address->selectAll();
    });
}

void TfrmSiteGrabber::navigate(const QString& typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty())
        return;
    // "example.org" means http://example.org, "/home/me/a.html" the local file, as in a browser.
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid())
        return;
    m_address->setModified(false);  // the box follows the browser's address again
    m_browser->setUrl(url);
    m_browser->setFocus(Qt::OtherFocusReason);
}

void TfrmSiteGrabber::setDocumentLoaded(bool loaded)
{
    m_documentLoaded = loaded;
    const int textTab = m_pages->indexOf(m_tabText);
    if (!loaded && m_pages->currentIndex() == textTab)
        m_pages->setCurrentWidget(m_tabHtml);
    m_pages->setTabVisible(textTab, loaded);
    m_analyze->setEnabled(loaded && !m_analyzing);
    if (!loaded)
        m_textView->clear();
}

void TfrmSiteGrabber::pageText(std::function<void(const QString&)> use)
{
    if (!m_documentLoaded) {
        use(QString());
        return;
    }
    const quint64 serial = m_loadSerial;
    const std::weak_ptr<bool> alive = m_alive;
    const QString script = QLatin1String(kCollectMarkup)
                               .arg(m_analyzeFrames->isChecked() ? QLatin1String("true") : QLatin1String("false"));
    // The isolated world: the page's own scripts cannot change what is read here.
    m_browser->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [this, alive, serial, use](const QVariant& result) {
            if (alive.expired() || serial != m_loadSerial)
                return;
            const QStringList documents = result.toStringList();
            // A large page takes a moment to convert: the window stays live meanwhile.
            auto text = std::make_shared<QString>();
            QThread* worker = QThread::create([documents, text] { *text = textOfMarkup(documents); });
            connect(worker, &QThread::finished, worker, &QObject::deleteLater);
            connect(worker, &QThread::finished, this, [this, serial, text, use] {
                if (serial == m_loadSerial)
                    use(*text);
            });
            worker->start();
        });
}

QString TfrmSiteGrabber::textOfMarkup(const QStringList& documents)
{
    return tw::HtmlToPlainText(documents.join(QLatin1String("\r\n")));
}

void TfrmSiteGrabber::TabTextShow()
{
    m_textView->clear();
    pageText([this](const QString& text) {
        m_textView->setPlainText(text);
        emit textShown();
    });
}

void TfrmSiteGrabber::BtnAnalyzeClick()
{
    if (!m_documentLoaded || m_analyzing)
        return;
    m_analyzing = true;
    m_analyze->setEnabled(false);
    pageText([this](const QString& text) {
        m_analyzing = false;
        m_analyze->setEnabled(m_documentLoaded);
        sendToList(text);
    });
}

void TfrmSiteGrabber::sendToList(const QString& text)
{
    // An empty page adds nothing, and what the clipboard holds stays.
    if (text.isEmpty() || !m_main) {
        emit textSent(QString());
        return;
    }
    if (m_main->controlsLocked()) {
        // A batch runs and every command waits: the text follows when it has ended.
        auto* once = new QObject(this);
        connect(m_main, &TfrmMain::batchFinished, once, [this, once, text] {
            delete once;
            sendToList(text);
        });
        return;
    }
    if (!SetClipboardPlainText(text)) {
        emit textSent(QString());
        return;
    }
    // The paste command files the clipboard's text as "Web <tick>.txt" while its tag is 1.
    QAction* paste = m_main->action(QStringLiteral("APasteAsText"));
    struct ResetTag {
        QAction* a;
        ~ResetTag() { a->setProperty(kTag, 0); }  // also when the command fails
    } reset{paste};
    paste->setProperty(kTag, 1);
    paste->trigger();
    emit textSent(text);
}

void TfrmSiteGrabber::loadBlankPage()
{
    m_clearHistory = true;
    m_browser->setUrl(QUrl(QLatin1String(kBlank)));
}

void TfrmSiteGrabber::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // back from minimised: the page stays
    if (!isBlank(m_browser->url()) || m_browser->url().isEmpty())
        loadBlankPage();
}

void TfrmSiteGrabber::closeEvent(QCloseEvent* event)
{
    siteGrabberStorage().save(this);
    m_browser->stop();
    loadBlankPage();
    QWidget::closeEvent(event);
}

bool TfrmSiteGrabber::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && event->type() == QEvent::Close)
        siteGrabberStorage().save(this);
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw::gui
