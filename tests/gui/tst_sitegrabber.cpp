// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The site grabber against pages served by the test on 127.0.0.1: the browser's navigation
// states, the "Text" tab and "Analyze text" following the loaded document, the text of a page
// as a reader sees it (scripts, frames), the "Web" row and the clipboard, load errors, keys,
// and the window's stored placement and option.
#include "MainWindowTest.h"

#include "clipboard/Clipboard.h"
#include "settings/FormStorage.h"
#include "settings/SettingsFile.h"
#include "web/SiteGrabber.h"

#include <QApplication>
#include <QCheckBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <atomic>

using namespace tw::gui;
using namespace twtest;

namespace {

constexpr int kLoadTimeout = 30000;

// A small HTTP/1.1 server on 127.0.0.1: one answer per request, then the connection closes.
// Paths it does not know get 404; "/slow" sends the start of a page and then nothing more.
class PageServer : public QObject {
public:
    QHash<QByteArray, QByteArray> pages;
    QHash<QByteArray, int> hits;

    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readRequest(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(QLatin1String(path));
    }

private:
    void readRequest(QTcpSocket* s)
    {
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray path = buffer.split(' ').value(1);
        m_buffers.remove(s);
        ++hits[path];
        if (path == "/slow") {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n"
                     "<html><body><p>first part");
            return;  // the rest never comes
        }
        QByteArray body = pages.value(path);
        if (path == "/counter")
            body = "<p>visit " + QByteArray::number(hits[path]) + "</p>";
        const bool found = pages.contains(path) || path == "/counter";
        if (!found && path != "/empty404")
            body = "<p>not here</p>";
        s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                 + QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: ")
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no %s", name);
    return c;
}

}  // namespace

class TestSiteGrabber : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> m_main;
    PageServer m_server;
    PageServer m_otherOrigin;  // another port is another origin
    TfrmSiteGrabber* m_grabber = nullptr;

    QWebEnginePage* page() const { return m_grabber->browser()->page(); }
    QLineEdit* address() const { return child<QLineEdit>(m_grabber, "IEAddress"); }
    QPushButton* analyze() const { return child<QPushButton>(m_grabber, "BtnAnalyze"); }
    QToolButton* button(const char* name) const { return child<QToolButton>(m_grabber, name); }
    QTabWidget* pages() const { return child<QTabWidget>(m_grabber, "Pages"); }
    bool textTabShown() const { return pages()->isTabVisible(pages()->indexOf(child<QWidget>(m_grabber, "TabText"))); }

    TfrmSiteGrabber* openGrabber()
    {
        QAction* a = action(*m_main, "ASiteGrabber");
        if (!a->isEnabled() || a->shortcut() != QKeySequence(QStringLiteral("Ctrl+H")))
            return nullptr;
        a->trigger();
        auto* g = m_main->findChild<TfrmSiteGrabber*>();
        if (g && !QTest::qWaitForWindowExposed(g))
            qWarning("grabber not exposed");
        return g;
    }

    // Loads what is typed into the address box with Enter, and waits for the load to end.
    bool load(const QString& typed, bool expectOk = true)
    {
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        address()->setText(typed);
        QTest::keyClick(address(), Qt::Key_Return);
        if (!finished.wait(kLoadTimeout) && finished.isEmpty())
            return false;
        return finished.last().at(0).toBool() == expectOk;
    }

    QString pageText()
    {
        QString text;
        bool done = false;
        m_grabber->pageText([&](const QString& t) {
            text = t;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, kLoadTimeout))
            return QStringLiteral("<no answer>");
        return text;
    }

private slots:
    void initTestCase()
    {
        m_server.pages.insert("/one.html",
                              "<html><head><title>First</title></head><body><p>alpha beta gamma</p></body></html>");
        m_server.pages.insert("/two.html", "<p>delta epsilon</p>");
        // The page's text is written by its script; the script's own words are no text.
        m_server.pages.insert("/script.html",
                              "<body><div id=\"t\"></div><script>document.getElementById('t').textContent = "
                              "['written', 'by', 'script'].join(' ');</script></body>");
        m_server.pages.insert("/later.html",
                              "<div id=\"t\"></div><script>setTimeout(function () { "
                              "document.getElementById('t').textContent = 'arrived later'; }, 300);</script>");
        m_server.pages.insert("/entities.html", "<p>caf&eacute;&nbsp;cr&egrave;me &amp; more</p>");
        m_server.pages.insert("/analyze.html", "<h1>Heading</h1><p>one two three four. Five!</p>");
        m_server.pages.insert("/inner.html", "<p>inner frame words</p>");
        m_server.pages.insert("/links.html", "<a id=\"away\" href=\"/two.html\" target=\"_blank\">elsewhere</a>");
        m_otherOrigin.pages.insert("/inner.html", "<p>foreign frame words</p>");
        QVERIFY(m_server.start());
        QVERIFY(m_otherOrigin.start());
        m_server.pages.insert("/frames.html",
                              QStringLiteral("<p>outer words</p><iframe src=\"/inner.html\"></iframe>"
                                             "<iframe src=\"%1\"></iframe>")
                                  .arg(m_otherOrigin.url("/inner.html"))
                                  .toUtf8());

        m_main = makeWindow();
        m_grabber = openGrabber();
        QVERIFY(m_grabber);
        QTRY_COMPARE_WITH_TIMEOUT(page()->url(), QUrl(QStringLiteral("about:blank")), kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kLoadTimeout);
    }

    void cleanupTestCase()
    {
        delete m_grabber;
        m_main.reset();
    }

    void init() { DialogHooks::clear(); }

    void theBlankPageOffersNoText()
    {
        QCOMPARE(m_grabber->windowTitle(), QStringLiteral("Site grabber"));
        QVERIFY(m_grabber->isVisible());
        QCOMPARE(address()->text(), QString());
        QVERIFY(load(QStringLiteral("about:blank")));
        QVERIFY(!m_grabber->documentLoaded());
        QVERIFY(!textTabShown());
        QVERIFY(!analyze()->isEnabled());
        QCOMPARE(pageText(), QString());
    }

    void navigationStatesFollowTheBrowser()
    {
        // No scheme typed: the address is taken as http, as in a browser.
        const QString typed = m_server.url("/one.html").mid(int(qstrlen("http://")));
        QVERIFY(load(typed));
        QCOMPARE(page()->url(), QUrl(m_server.url("/one.html")));
        QCOMPARE(address()->text(), m_server.url("/one.html"));
        QVERIFY(m_grabber->documentLoaded());
        QVERIFY(textTabShown());
        QVERIFY(analyze()->isEnabled());
        QVERIFY(button("BtnRefresh")->isEnabled());
        QVERIFY(!button("BtnStop")->isEnabled());

        // "Go" opens the second page: back is possible, forward is not.
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        address()->setText(m_server.url("/two.html"));
        QTest::mouseClick(child<QPushButton>(m_grabber, "BtnGo"), Qt::LeftButton);
        QVERIFY(finished.wait(kLoadTimeout));
        QTRY_VERIFY(button("BtnBack")->isEnabled());
        QVERIFY(!button("BtnForward")->isEnabled());

        QTest::mouseClick(button("BtnBack"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page()->url(), QUrl(m_server.url("/one.html")), kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(m_grabber->documentLoaded(), kLoadTimeout);
        QTRY_VERIFY(button("BtnForward")->isEnabled());
        QCOMPARE(address()->text(), m_server.url("/one.html"));
        QCOMPARE(pageText(), QStringLiteral("First\r\nalpha beta gamma\r\n"));

        QTest::mouseClick(button("BtnForward"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page()->url(), QUrl(m_server.url("/two.html")), kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(m_grabber->documentLoaded(), kLoadTimeout);
        QTRY_VERIFY(!button("BtnForward")->isEnabled());
        QVERIFY(button("BtnBack")->isEnabled());
        QCOMPARE(pageText(), QStringLiteral("delta epsilon\r\n"));
    }

    void refreshLoadsThePageAgain()
    {
        QVERIFY(load(m_server.url("/counter")));
        QCOMPARE(pageText(), QStringLiteral("visit 1\r\n"));
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        QTest::mouseClick(button("BtnRefresh"), Qt::LeftButton);
        QVERIFY(finished.wait(kLoadTimeout));
        QTRY_VERIFY(m_grabber->documentLoaded());
        QCOMPARE(pageText(), QStringLiteral("visit 2\r\n"));
    }

    void stopEndsASlowLoad()
    {
        QVERIFY(load(m_server.url("/two.html")));
        QVERIFY(textTabShown());
        const int before = m_server.hits.value("/slow");
        address()->setText(m_server.url("/slow"));
        QTest::keyClick(address(), Qt::Key_Enter);
        // A navigation under way: nothing to take until a document has finished loading.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.hits.value("/slow") > before, kLoadTimeout);
        QTRY_VERIFY(button("BtnStop")->isEnabled());
        QVERIFY(!textTabShown());
        QVERIFY(!analyze()->isEnabled());
        QVERIFY(!m_grabber->documentLoaded());
        QVERIFY(child<QLabel>(m_grabber, "LabelStatus")->text().startsWith(QStringLiteral("Loading...")));
        // The window stays live meanwhile.
        QTest::qWait(300);
        QVERIFY(page()->isLoading());
        QVERIFY(button("BtnStop")->isEnabled());

        QTest::mouseClick(button("BtnStop"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kLoadTimeout);
        QTRY_VERIFY(!button("BtnStop")->isEnabled());
        QVERIFY(button("BtnRefresh")->isEnabled());
        QVERIFY(!analyze()->isEnabled());
        QVERIFY(!textTabShown());
        QCOMPARE(child<QLabel>(m_grabber, "LabelStatus")->text(), QString());
    }

    void linksForANewWindowOpenHere()
    {
        QVERIFY(load(m_server.url("/links.html")));
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        page()->runJavaScript(QStringLiteral("document.getElementById('away').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(page()->url(), QUrl(m_server.url("/two.html")), kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(m_grabber->documentLoaded(), kLoadTimeout);
        QCOMPARE(pageText(), QStringLiteral("delta epsilon\r\n"));
        QCOMPARE(m_grabber->findChildren<QWebEngineView*>().size(), 1);
    }

    void textOfAPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("statusOk");
        QTest::newRow("paragraph and title") << "/one.html"
                                             << "First\r\nalpha beta gamma\r\n"
                                             << true;
        QTest::newRow("written by a script") << "/script.html"
                                             << "written by script\r\n"
                                             << true;
        QTest::newRow("entities") << "/entities.html"
                                  << "caf\u00e9 cr\u00e8me & more\r\n"
                                  << true;
        // The server's own page for an unknown address is a document too, and counted as one.
        QTest::newRow("not found") << "/missing.html"
                                   << "not here\r\n"
                                   << false;
    }

    void textOfAPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(bool, statusOk);
        QVERIFY(load(m_server.url(path.toLatin1().constData()), statusOk));
        QVERIFY(m_grabber->documentLoaded());
        QVERIFY(analyze()->isEnabled());
        QCOMPARE(pageText(), text);

        // The "Text" tab shows the same text.
        QSignalSpy shown(m_grabber, &TfrmSiteGrabber::textShown);
        pages()->setCurrentWidget(child<QWidget>(m_grabber, "TabText"));
        QVERIFY(shown.wait(kLoadTimeout));
        QCOMPARE(child<QPlainTextEdit>(m_grabber, "TextView")->toPlainText(),
                 QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        // A new navigation takes the tab away until its page has loaded.
        QSignalSpy started(page(), &QWebEnginePage::loadStarted);
        QVERIFY(load(m_server.url("/two.html")));
        QVERIFY(!started.isEmpty());
        QCOMPARE(pages()->currentWidget(), child<QWidget>(m_grabber, "TabHTML"));
        QCOMPARE(child<QPlainTextEdit>(m_grabber, "TextView")->toPlainText(), QString());
    }

    void theTextIsTheDocumentAsItIsNow()
    {
        // A script that writes after the load: the text asked for later holds what it wrote.
        QVERIFY(load(m_server.url("/later.html")));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(), QStringLiteral("arrived later\r\n"), kLoadTimeout);
    }

    void analyzeTextAddsAWebRow()
    {
        QVERIFY(load(m_server.url("/analyze.html")));
        const int rows = m_main->listModel()->rowCount();
        QSignalSpy sent(m_grabber, &TfrmSiteGrabber::textSent);
        QTest::mouseClick(analyze(), Qt::LeftButton);
        QVERIFY(sent.wait(kLoadTimeout));
        QVERIFY(waitForBatch(*m_main));
        const QString text = QStringLiteral("Heading\r\none two three four. Five!\r\n");
        QCOMPARE(sent.first().at(0).toString(), text);
        QCOMPARE(GetClipboardPlainText(), text);

        FileListModel& m = *m_main->listModel();
        QCOMPARE(m.rowCount(), rows + 1);
        const tw::TListRecord& row = m.row(m.rowCount() - 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Web \\d+\\.txt$")).match(row.Values[tw::ColFileName]).hasMatch(),
                 qPrintable(row.Values[tw::ColFileName]));
        QVERIFY(row.Checked);
        QCOMPARE(row.Values[tw::ColWords], QStringLiteral("6"));
        QCOMPARE(row.Values[tw::ColSentences], QStringLiteral("3"));  // the heading is one
        QVERIFY(QFile::exists(row.Values[tw::ColFilePath]));
        // The paste command is itself again: the next paste is a "Clipboard" file.
        QCOMPARE(action(*m_main, "APasteAsText")->property("Tag").toInt(), 0);
        QVERIFY(analyze()->isEnabled());

        // The main window in the notification area still takes the page.
        m_main->hideToTray();
        QVERIFY(m_main->hiddenInTray());
        QTest::mouseClick(analyze(), Qt::LeftButton);
        QVERIFY(sent.wait(kLoadTimeout));
        QVERIFY(waitForBatch(*m_main));
        QCOMPARE(m.rowCount(), rows + 2);
        QVERIFY(m.row(m.rowCount() - 1).Values[tw::ColFileName].startsWith(QStringLiteral("Web ")));
        m_main->restoreFromTray();

        // While a batch runs every command waits: the page follows when the batch has ended.
        std::atomic<bool> release{false};
        QVERIFY(m_main->runBatch([&release] {
            while (!release.load())
                QThread::msleep(5);
        }));
        QVERIFY(m_main->controlsLocked());
        QTest::mouseClick(analyze(), Qt::LeftButton);
        QTest::qWait(500);
        QCOMPARE(m.rowCount(), rows + 2);
        release = true;
        QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), rows + 3, kLoadTimeout);
        QVERIFY(waitForBatch(*m_main));
        QVERIFY(m.row(m.rowCount() - 1).Values[tw::ColFileName].startsWith(QStringLiteral("Web ")));
    }

    void framesFollowTheOption()
    {
        auto* box = child<QCheckBox>(m_grabber, "BoxAnalyzeFrames");
        QCOMPARE(box->text(), QStringLiteral("Also extract text from frames"));
        QVERIFY(load(m_server.url("/frames.html")));
        // The frames have their own loads; their pages are asked for once they have arrived.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.hits.value("/inner.html") > 0 && m_otherOrigin.hits.value("/inner.html") > 0,
                                 kLoadTimeout);
        box->setChecked(true);
        // A frame of the same origin is read; one of another origin cannot be.
        QTRY_COMPARE_WITH_TIMEOUT(pageText(), QStringLiteral("outer words\r\ninner frame words\r\n"), kLoadTimeout);
        box->setChecked(false);
        QCOMPARE(pageText(), QStringLiteral("outer words\r\n"));
        box->setChecked(true);
    }

    void loadErrorsStayInThePage()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();  // nothing answers there now
        QVERIFY(load(url, false));
        QVERIFY(!m_grabber->documentLoaded());
        QVERIFY(!textTabShown());
        QVERIFY(!analyze()->isEnabled());
        QCOMPARE(address()->text(), url);
        QVERIFY(m_grabber->isVisible());
        // An error status without a page of the server's: the browser's error page is no document.
        QVERIFY(load(m_server.url("/empty404"), false));
        QVERIFY(!m_grabber->documentLoaded());
        QVERIFY(!analyze()->isEnabled());
        // The next address works as before.
        QVERIFY(load(m_server.url("/two.html")));
        QVERIFY(analyze()->isEnabled());
    }

    void f6MovesTheFocusToTheAddress()
    {
        // (Windows shown before may still be taking the activation.)
        QTRY_VERIFY([this] {
            m_grabber->activateWindow();
            return QApplication::activeWindow() == m_grabber;
        }());
        m_grabber->browser()->setFocus();
        QTRY_VERIFY(!address()->hasFocus());
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_F6);
        QTRY_VERIFY(address()->hasFocus());
        QCOMPARE(address()->selectedText(), address()->text());
    }

    void placementAndOptionAreStored()
    {
        // (The offscreen screen is 800 x 600: a window stored beyond it would not come back there.)
        QVERIFY(load(m_server.url("/one.html")));
        QVERIFY(load(m_server.url("/two.html")));
        m_grabber->setGeometry(QRect(QPoint(40, 30), QSize(500, 400)));
        child<QCheckBox>(m_grabber, "BoxAnalyzeFrames")->setChecked(false);
        m_grabber->close();
        tw::IniFile& ini = SettingsStore::ini();
        QCOMPARE(ini.value(QStringLiteral("frmSiteGrabber"), QStringLiteral("BoxAnalyzeFrames_Checked")),
                 QStringLiteral("FALSE"));
        QVERIFY(ini.contains(QStringLiteral("frmSiteGrabber"), QStringLiteral("NormPos")));

        // Opened again: the blank page, without the pages of its last use.
        QCOMPARE(openGrabber(), m_grabber);
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isLoading(), kLoadTimeout);
        QCOMPARE(page()->url(), QUrl(QStringLiteral("about:blank")));
        QTRY_VERIFY(!button("BtnBack")->isEnabled());
        QVERIFY(!textTabShown());
        QCOMPARE(m_grabber->geometry().size(), QSize(500, 400));

        // A window made anew (the next start) comes back where it was, with the option.
        m_grabber->close();
        delete m_grabber;
        m_grabber = openGrabber();
        QVERIFY(m_grabber);
        QCOMPARE(m_grabber->geometry(), QRect(QPoint(40, 30), QSize(500, 400)));
        QVERIFY(!child<QCheckBox>(m_grabber, "BoxAnalyzeFrames")->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(page()->url(), QUrl(QStringLiteral("about:blank")), kLoadTimeout);

        // Closing the program with the grabber open keeps where the grabber was.
        child<QCheckBox>(m_grabber, "BoxAnalyzeFrames")->setChecked(true);
        m_grabber->setGeometry(QRect(QPoint(60, 50), QSize(520, 410)));
        QVERIFY(m_main->close());
        QCOMPARE(ini.value(QStringLiteral("frmSiteGrabber"), QStringLiteral("BoxAnalyzeFrames_Checked")),
                 QStringLiteral("TRUE"));
        SettingsStore::reload();
        QCOMPARE(SettingsStore::ini().value(QStringLiteral("frmSiteGrabber"), QStringLiteral("NormPos")),
                 QStringLiteral("60,50,580,460"));
    }
};

int main(int argc, char** argv)
{
    // The browser's sandbox cannot start as root, which is how CI runs.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    TestSiteGrabber test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sitegrabber.moc"
