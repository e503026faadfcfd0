// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine with LibreOffice: one conversion server serves the calls of its clients one after
// another and ends after an idle time.
#include "BusClient.h"
#include "EngineService.h"
#include "TestWindow.h"
#include "extraction/office/libreoffice/LibreOfficeServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace tw::automation;

// One test object whose temporary folder holds the generated documents for the whole run:
// initTestCase writes them and the test slot reads them.
class TestEngineOffice : public QObject {
    Q_OBJECT

private slots:
    // Skips the test when there is no session bus or no LibreOffice, then turns one text of seven
    // words into two legacy Word files.
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run under dbus-run-session");
        if (tw::LibreOfficeServer::findOffice().isEmpty())
            QSKIP("LibreOffice is not installed");
        QVERIFY(m_tmp.isValid());
        // Two legacy Word documents, written by LibreOffice from a text.
        const QString txt = m_tmp.filePath(QStringLiteral("source.txt"));
        QFile f(txt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Seven words in a legacy Word document.\n");
        f.close();
        // The documents come from a server of the test's own, closed before the slots run, so it
        // is not the server the engine keeps and counts.
        tw::LibreOfficeServer maker;
        for (const char* name : {"first.doc", "second.doc"}) {
            const tw::ConversionResult r =
                maker.convert(txt, m_tmp.filePath(QLatin1String(name)), QStringLiteral("MS Word 97"));
            QVERIFY2(r.ok(), qPrintable(r.details));
        }
        maker.close();
    }

    void conversionServerIsKeptBetweenCalls()
    {
        TestWindow window;
        EngineService service(&window, false);
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        Engine* engine = service.engine();
        // With an idle time of 3000 ms, the wait of 6000 ms below gives the engine twice that time
        // to drop its server.
        engine->setServerIdleMs(3000);
        BusClient client(QStringLiteral("office-client"));

        // Durations of the two calls; they are only logged and never compared.
        qint64 ms[2] = {0, 0};
        int i = 0;
        for (const char* name : {"first.doc", "second.doc"}) {
            QElapsedTimer clock;
            clock.start();
            const QDBusMessage reply =
                client.call(QStringLiteral("AnalyzeFile"), {m_tmp.filePath(QLatin1String(name))});
            ms[i++] = clock.elapsed();
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            // Statistic 0 is the word count of the seven-word source text, and statistic 23 is the
            // file's name.
            QCOMPARE(client.text(QStringLiteral("GetFileStatistic"), 0), QStringLiteral("7"));
            QCOMPARE(client.text(QStringLiteral("GetFileStatistic"), 23), QLatin1String(name));
        }
        qInfo("AnalyzeFile of a legacy .doc: first %lld ms (LibreOffice starts), second %lld ms", ms[0], ms[1]);
        // A start count of 1 after two calls shows the second call reused the running server.
        // dynamic_cast yields null if the engine holds some other kind of server.
        auto* office = dynamic_cast<tw::LibreOfficeServer*>(engine->conversionServer().get());
        QVERIFY(office);
        QCOMPARE(office->startCount(), 1);
        const qint64 pid = office->officePid();
        QVERIFY(pid > 0);
        // kill with signal 0 sends nothing and only tests whether the process still exists.
        QVERIFY(::kill(pid_t(pid), 0) == 0);

        // Nobody calls: LibreOffice ends after the idle time.
        QTRY_VERIFY_WITH_TIMEOUT(!engine->conversionServer(), 6000);
        // The process may outlive the engine's pointer to it, so its exit is given a longer
        // timeout than the engine's release.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(pid), 0) != 0, 20000);
        service.stop();
    }

private:
    QTemporaryDir m_tmp;
};

QTEST_MAIN(TestEngineOffice)
#include "tst_engineoffice.moc"
