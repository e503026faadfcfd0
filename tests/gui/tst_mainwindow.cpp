// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the main window: the tray, collapsing the settings, the toolbar after a restart,
// the update check against a local server, the single-instance rule, Ctrl+A in a field and in
// the list, and the command line.
#include "MainWindowTest.h"

#include "settings/FormStorage.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"
#include "shell/InstanceMarker.h"
#include "shell/StartupOptions.h"
#include "shell/UpdateCheck.h"
#include "shell/WebAddresses.h"

#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

using namespace tw::gui;
using namespace twtest;

namespace {

// Answers every HTTP request with body, or closes the connection at once when body is null.
class TinyHttpServer : public QTcpServer {
public:
    // Each accepted connection gets a handler that waits for the end of the request headers and
    // then writes one HTTP 200 answer with m_body as plain text before closing; the body is sent
    // as it is, including when it is empty.
    explicit TinyHttpServer(QByteArray body) : m_body(std::move(body))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Every pending connection is taken in one pass, so connections that arrive together
            // are all served.
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Replies only once a blank line ending the headers is in the data read; until
                    // then the handler returns and waits for more.
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    // Content-Length is the body's size and "Connection: close" is sent, so the
                    // client reads exactly the body and sees the end of the stream.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                             + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    s->disconnectFromHost();
                });
            }
        });
    }

private:
    // The answer body, taken once by the constructor and sent to every client.
    QByteArray m_body;
};

// Writes one key of the "Web" section straight into the settings file, then reloads the store; it
// must run before makeWindow for the window to read the new value.
void setWebSetting(const QString& key, const QString& value)
{
    tw::IniFile ini;
    ini.load(tw::Paths::settingsFilePath());
    ini.setValue(QStringLiteral("Web"), key, value);
    QVERIFY(ini.save(tw::Paths::settingsFilePath()));
    SettingsStore::reload();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Removing the settings file and reloading the store makes each test start from default
    // settings.
    void init()
    {
        DialogHooks::clear();
        openedUrls().clear();
        QFile::remove(tw::Paths::settingsFilePath());
        SettingsStore::reload();
    }

    void escapeHidesToTheTrayAndAClickBringsItBack()
    {
        auto w = makeWindow();
        // Escape hides the window to the tray instead of closing it; the tray icon shows only
        // while the window is hidden.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->hiddenInTray());
        QVERIFY(!w->isVisible());
        QVERIFY(w->tray()->isVisible());
        QVERIFY(!w->close());  // a hidden window cannot be closed
        // A message box first brings the window back.
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
        // The message box's answer was queued just before, so the call returns without waiting for
        // input.
        AppMessageBox(QStringLiteral("Hello"));
        QVERIFY(w->isVisible());
        QVERIFY(!w->tray()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->hiddenInTray());
        emit w->tray()->activated(QSystemTrayIcon::Context);  // other buttons do nothing
        QVERIFY(!w->isVisible());
        emit w->tray()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(w->isVisible());
        QVERIFY(!w->hiddenInTray());
        QVERIFY(!w->tray()->isVisible());
    }

    void minimisingGoesToTheTrayOnlyWhenAsked()
    {
        auto w = makeWindow();
        // Window state changes pass through the window system, so the result is waited for with
        // QTRY.
        w->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(w->isMinimized());
        QVERIFY(!w->hiddenInTray());
        w->showNormal();
        QTRY_VERIFY(!w->isMinimized());
        // The action is checkable and toggles on, so from here minimising hides the window to the
        // tray.
        action(*w, "AMinimizeToTray")->trigger();
        QVERIFY(action(*w, "AMinimizeToTray")->isChecked());
        w->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(w->hiddenInTray());
        QVERIFY(!w->isVisible());
        // A click on the tray icon brings the window back in its normal state, not minimised.
        emit w->tray()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
    }

    void collapsingTheSettingsTakesThePagesHeight()
    {
        auto w = makeWindow();
        auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        QAction* toggle = action(*w, "AToggleLowerPanel");
        // The panel's start state depends on the settings, so it is expanded first if needed.
        if (pages->isHidden())
            toggle->trigger();
        QVERIFY(!pages->isHidden());
        auto* lower = w->findChild<QWidget*>(QStringLiteral("PanelLower"));
        // The lower panel's Height is set to 269 and the window to 673 before collapsing, so the
        // sizes below follow from these values.
        lower->setProperty("Height", 269);
        w->resize(w->width(), 673);
        QTRY_COMPARE(w->height(), 673);
        // Collapsing shrinks the window from 673 to 423 and raises the minimum height to the new
        // height.
        toggle->trigger();
        QTRY_COMPARE(w->height(), 423);
        QVERIFY(pages->isHidden());
        QCOMPARE(w->minimumHeight(), 423);
        QCOMPARE(toggle->property("Tag").toInt(), 0);
        // The hidden pages keep 269 in their Tag, the Height set on the lower panel above; the
        // toggle's Tag is 0 while collapsed and 1 while expanded.
        QCOMPARE(pages->property("Tag").toInt(), 269);
        toggle->trigger();
        // Expanding again gives back the full 673, and the minimum height follows.
        QTRY_COMPARE(w->height(), 673);
        QVERIFY(!pages->isHidden());
        QCOMPARE(w->minimumHeight(), 673);
        QCOMPARE(toggle->property("Tag").toInt(), 1);
    }

    void theToolbarStaysWhereItWasAfterARestart()
    {
        {
            // The first window lives only in this block, so it is destroyed before the second one
            // is built.
            auto w = makeWindow();
            action(*w, "AToolbarBottom")->trigger();
            QVERIFY(action(*w, "AToolbarBottom")->isChecked());
            QVERIFY(!action(*w, "AToolbarTop")->isChecked());
            // Closing stores the toolbar choice in the settings file; reloading the store then
            // makes the next window read it from there.
            QVERIFY(w->close());
        }
        SettingsStore::reload();
        auto w = makeWindow();
        QVERIFY(action(*w, "AToolbarBottom")->isChecked());
        auto* buttons = w->findChild<QWidget*>(QStringLiteral("PanelListButtons"));
        QVERIFY(buttons->isVisible());
        // At the bottom, the button panel lies below the list.
        QVERIFY(buttons->y() > w->list()->y());
        // The three toolbar actions exclude each other: choosing Off hides the panel and unchecks
        // Bottom.
        action(*w, "AToolbarOff")->trigger();
        QVERIFY(buttons->isHidden());
        QVERIFY(!action(*w, "AToolbarBottom")->isChecked());
    }

    void updateCheck_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("serverRuns");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("pageOpened");
        // The reply is the program's own version with a leading space and a trailing CRLF, so the
        // check must ignore that whitespace to call it up to date.
        const QByteArray same = " " + programVersion().toUtf8() + "\r\n";
        QTest::newRow("same version") << same << true << QStringLiteral("Current version of Tallywise is up to date!") << false;
        // A different version shows nothing and opens the product page instead.
        QTest::newRow("other version") << QByteArray("9.9.9.9") << true << QString() << true;
        // With no server the connection fails, and the failure message is the expected text.
        QTest::newRow("no server") << QByteArray() << false << QStringLiteral("Connection to server failed!") << false;
    }
    void updateCheck()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, serverRuns);
        QFETCH(QString, message);
        QFETCH(bool, pageOpened);
        TinyHttpServer server(answer);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The port of a server that really listened is taken, so closing it leaves a local port
        // where connections are refused.
        const quint16 port = server.serverPort();
        if (!serverRuns)
            server.close();  // nobody listens there any more
        // Both web settings are written before the window is made, so the window uses the local
        // server and the local product page.
        setWebSetting(QStringLiteral("UpdateUrl"), QStringLiteral("http://127.0.0.1:%1/version.php").arg(port));
        setWebSetting(QStringLiteral("ProductPage"), QStringLiteral("http://127.0.0.1/tallywise"));
        auto w = makeWindow();
        // One OK answer is queued for a message box, and the error window's text is captured, so
        // neither outcome blocks the test.
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
        // A failure shows the error window.
        QString errorWindowText;
        expectErrorWindow(&errorWindowText);
        // The spy is set up before the action is triggered so that a quick finish is not missed;
        // the wait allows up to 20 seconds.
        QSignalSpy done(w->updateCheck(), &UpdateCheck::finished);
        action(*w, "ACheckForUpdates")->trigger();
        QVERIFY(done.wait(20000));
        // Message boxes and the error window are joined, so a row's message may appear in either
        // one.
        const QString shown = DialogHooks::messages().join(QLatin1Char('\n')) + errorWindowText;
        // An empty expected message means nothing at all was shown.
        if (message.isEmpty())
            QVERIFY(shown.isEmpty());
        else
            QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(openedUrls().contains(QStringLiteral("http://127.0.0.1/tallywise")), pageOpened);
    }

    void aSecondInstanceAsks()
    {
        // Both markers use the same name, so the second sees the first as held elsewhere while the
        // first one exists.
        InstanceMarker first(QStringLiteral("TallywiseTest"));
        QVERIFY(applyInstanceRule(first, false));  // nobody there: it takes the marker
        QVERIFY(first.held());
        QVERIFY(DialogHooks::messages().isEmpty());

        InstanceMarker second(QStringLiteral("TallywiseTest"));
        QVERIFY(second.heldElsewhere());
        DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
        // Answering No to the question refuses the second instance.
        QVERIFY(!applyInstanceRule(second, false));
        QCOMPARE(DialogHooks::messages(), QStringList{QStringLiteral("Create new instance of Tallywise?")});
        // The same marker asks again on each call; answering Yes lets the second instance start.
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
        QVERIFY(applyInstanceRule(second, false));
        // Clearing drops the recorded messages, so the check below sees only the automated call.
        DialogHooks::clear();
        QVERIFY(applyInstanceRule(second, true));  // started by automation: no question
        QVERIFY(DialogHooks::messages().isEmpty());
    }

    void ctrlASelectsTheFieldsTextOrTheRows()
    {
        auto w = makeWindow();
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("a.txt")), "a");
        writeText(dir.filePath(QStringLiteral("b.txt")), "b");
        // Adding a folder brings in both files; their rows appear only once the batch has
        // finished.
        w->addFolder(dir.path());
        QVERIFY(waitForBatch(*w));
        // Keyboard focus and shortcuts need an active window, so the test waits until the window
        // is active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        auto* currency = w->findChild<QLineEdit*>(QStringLiteral("EditCurrency"));
        QVERIFY(currency);
        currency->setFocus();
        QTRY_VERIFY(currency->hasFocus());
        QVERIFY(!action(*w, "ASelectAll")->isEnabled());  // the field has the keys now
        QTest::keyClick(currency, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A in the field selects the whole default currency "EUR" and leaves the list's
        // selection empty.
        QCOMPARE(currency->selectedText(), QStringLiteral("EUR"));
        QVERIFY(w->list()->selectedRows().isEmpty());

        w->list()->setFocus();
        QTRY_VERIFY(w->list()->hasFocus());
        QVERIFY(action(*w, "ASelectAll")->isEnabled());
        // With the list focused the action is enabled again, and Ctrl+A selects both rows.
        QTest::keyClick(w->list(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->list()->selectedRows(), (QVector<int>{0, 1}));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("automation");
        QTest::addColumn<QStringList>("paths");
        const QString p = QStringLiteral("tallywise");
        // A debug word right after the program name switches debug mode on in any letter case and
        // is not taken as a path; the program name itself is never a path.
        QTest::newRow("debug first") << QStringList{p, "DEBUG", "a.txt"} << true << false << QStringList{"a.txt"};
        QTest::newRow("Debug first") << QStringList{p, "Debug"} << true << false << QStringList{};
        // The same word in second place is only a path.
        QTest::newRow("debug second") << QStringList{p, "a.txt", "debug"} << false << false << QStringList{"a.txt", "debug"};
        // "-Embedding" marks a start by automation and is not a path.
        QTest::newRow("embedding") << QStringList{p, "-Embedding"} << false << true << QStringList{};
        // The automation switch needs this exact case: "-embedding" neither sets it nor becomes a
        // path.
        QTest::newRow("embedding other case") << QStringList{p, "-embedding"} << false << false << QStringList{};
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        const StartupOptions o = StartupOptions::parse(arguments);
        // QTEST compares each field with the data column of that name for the current row.
        QTEST(o.debugMode, "debug");
        QTEST(o.startedByAutomation, "automation");
        QTEST(o.paths, "paths");
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
