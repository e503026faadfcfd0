// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine in this process over a test window, called by clients on their own connections
// through the bus daemon of dbus-run-session.
#include "BusClient.h"
#include "CliColumns.h"
#include "EngineService.h"
#include "TestWindow.h"
#include "settings/Paths.h"
#include "testpaths.h"

#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <csignal>
#include <sys/stat.h>

using namespace tw::automation;

namespace {

QString wordFile(const char* name)
{
    return QStringLiteral(TW_TEST_DATA_DIR "/word/") + QLatin1String(name);
}

QString logText()
{
    QFile f(tw::Paths::logFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void columnsBeforeAnyAnalysis();
    void booleanOptions_data();
    void booleanOptions();
    void booleanValues_data();
    void booleanValues();
    void propertyErrors();
    void writingActsAsClick();
    void xmlSettings_data();
    void xmlSettings();
    void analyzeFileGivesTheColumnsOfTheCli();
    void failingFilesStillSucceed_data();
    void failingFilesStillSucceed();
    void statisticsOfTheWindowsList();
    void longAnalysisKeepsServingAndQueues();
    void trayAndQuit();
    void activationStartedProcessEndsAfterItsLastClient();

private:
    std::unique_ptr<TestWindow> m_window;
    std::unique_ptr<EngineService> m_service;
    std::unique_ptr<BusClient> m_client;
    QTemporaryDir m_tmp;
};

void TestEngine::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session");
    m_window = std::make_unique<TestWindow>();
    m_window->show();
    m_service = std::make_unique<EngineService>(m_window.get(), false);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    QVERIFY(m_service->ownsName());
    m_client = std::make_unique<BusClient>(QStringLiteral("client"));
    QVERIFY(m_client->bus().isConnected());
    QVERIFY(m_tmp.isValid());
}

void TestEngine::cleanupTestCase()
{
    m_client.reset();
    m_service.reset();
}

void TestEngine::columnsBeforeAnyAnalysis()
{
    for (int id = 0; id < tw::kListColumnCount; ++id) {
        QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), id), QString());
        QCOMPARE(m_client->text(QStringLiteral("FileStatistic"), id), QString());
    }
    for (int id : {-1, 24, 1000}) {
        QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), id), QStringLiteral("N/A"));
        QCOMPARE(m_client->text(QStringLiteral("FileStatistic"), id), QStringLiteral("N/A"));
    }
}

void TestEngine::booleanOptions_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("control");
    for (const auto& [property, control] : Engine::optionProperties())
        QTest::newRow(qPrintable(property)) << property << control;
}

void TestEngine::booleanOptions()
{
    QFETCH(QString, property);
    QFETCH(QString, control);
    auto* box = qobject_cast<QAbstractButton*>(m_window->optionControl(control));
    QVERIFY(box);
    const bool before = box->isChecked();
    for (bool value : {!before, before}) {
        QCOMPARE(m_client->set(property, value).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(box->isChecked(), value);
        QCOMPARE(m_client->get(property).toBool(), value);
    }
}

void TestEngine::booleanValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("checked");
    // Automation clients write -1 for true; any number but 0 checks the box.
    QTest::newRow("-1") << QVariant(-1) << true;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
}

void TestEngine::booleanValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, checked);
    m_window->box("BoxCountHanAsWords")->setChecked(!checked);
    QCOMPARE(m_client->set(QStringLiteral("CountHanAsWords"), value).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_window->box("BoxCountHanAsWords")->isChecked(), checked);
    QCOMPARE(m_client->get(QStringLiteral("CountHanAsWords")), QVariant(checked));
}

void TestEngine::propertyErrors()
{
    auto error = [this](const QDBusMessage& m) { return m.type() == QDBusMessage::ErrorMessage ? m.errorName() : QString(); };
    QCOMPARE(error(m_client->set(QStringLiteral("Version"), QStringLiteral("9.9.9.9"))),
             QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    QCOMPARE(error(m_client->set(QStringLiteral("NoSuchOption"), true)),
             QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
    QCOMPARE(error(m_client->set(QStringLiteral("WordHeaders"), QStringLiteral("yes"))),
             QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    QCOMPARE(error(m_client->call(QStringLiteral("Get"), {QStringLiteral("other.Interface"), QStringLiteral("Version")},
                                  BusClient::kProperties)),
             QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"));
    // All properties at once, as clients read them to show an object.
    const QDBusMessage all = m_client->call(QStringLiteral("GetAll"), {kInterfaceName}, BusClient::kProperties);
    QCOMPARE(all.type(), QDBusMessage::ReplyMessage);
    const QVariantMap map = qdbus_cast<QVariantMap>(all.arguments().value(0));
    QCOMPARE(map.size(), int(Engine::optionProperties().size()) + 2);  // the booleans, XMLSettings, Version
    QCOMPARE(map.value(QStringLiteral("WordHeaders")).toBool(), m_window->box("BoxWordIncludeHeaders")->isChecked());
    QCOMPARE(map.value(QStringLiteral("Version")).toString(), m_client->get(QStringLiteral("Version")).toString());
}

void TestEngine::writingActsAsClick()
{
    auto* autoAnalyze = m_window->box("BoxAutoAnalyzeFiles");
    auto* statistics = m_window->box("BoxAnalyzeTextStatistics");
    QVERIFY(autoAnalyze->isChecked());
    QVERIFY(statistics->isEnabled());
    const int clicks = m_window->clicks.value(QStringLiteral("BoxAutoAnalyzeFiles"));

    m_client->set(QStringLiteral("AutoAnalyzeFiles"), false);
    QVERIFY(!autoAnalyze->isChecked());
    QCOMPARE(m_window->clicks.value(QStringLiteral("BoxAutoAnalyzeFiles")), clicks + 1);  // its click reaction ran
    QVERIFY(!statistics->isEnabled());                                                    // and the coupling

    // Writing the state it already has is no click.
    m_client->set(QStringLiteral("AutoAnalyzeFiles"), false);
    QCOMPARE(m_window->clicks.value(QStringLiteral("BoxAutoAnalyzeFiles")), clicks + 1);

    // A disabled box still takes the value, as the option it is.
    const bool was = statistics->isChecked();
    m_client->set(QStringLiteral("AnalyzeTextStatistics"), !was);
    QCOMPARE(statistics->isChecked(), !was);
    QCOMPARE(m_client->get(QStringLiteral("AnalyzeTextStatistics")).toBool(), !was);

    m_client->set(QStringLiteral("AnalyzeTextStatistics"), was);
    m_client->set(QStringLiteral("AutoAnalyzeFiles"), true);
    QVERIFY(statistics->isEnabled());
}

void TestEngine::xmlSettings_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("checkedRadio");
    QTest::newRow("0 attributes") << 1 << 0 << 0 << QStringLiteral("RadioXMLAttributes");
    QTest::newRow("1 nodes") << 2 << 1 << 1 << QStringLiteral("RadioXMLNodes");
    QTest::newRow("2 both") << 0 << 2 << 2 << QStringLiteral("RadioXMLBoth");
    QTest::newRow("5 ignored") << 0 << 5 << 0 << QStringLiteral("RadioXMLAttributes");
    QTest::newRow("-1 ignored") << 2 << -1 << 2 << QStringLiteral("RadioXMLBoth");
}

void TestEngine::xmlSettings()
{
    QFETCH(int, start);
    QFETCH(int, written);
    QFETCH(int, expected);
    QFETCH(QString, checkedRadio);
    m_client->set(QStringLiteral("XMLSettings"), start);
    QCOMPARE(m_client->get(QStringLiteral("XMLSettings")).toInt(), start);
    QCOMPARE(m_client->set(QStringLiteral("XMLSettings"), written).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_client->get(QStringLiteral("XMLSettings")).toInt(), expected);
    QVERIFY(qobject_cast<QAbstractButton*>(m_window->optionControl(checkedRadio))->isChecked());
    m_client->set(QStringLiteral("XMLSettings"), 1);
}

void TestEngine::analyzeFileGivesTheColumnsOfTheCli()
{
    const QString file = wordFile("report.docx");
    m_client->set(QStringLiteral("CountWordWithNumsAsNums"), true);
    m_client->set(QStringLiteral("WordHeaders"), false);
    const QDBusMessage reply = m_client->call(QStringLiteral("AnalyzeFile"), {file});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QStringList columns;
    for (int id = 0; id < tw::kListColumnCount; ++id)
        columns << m_client->text(QStringLiteral("GetFileStatistic"), id);
    m_client->set(QStringLiteral("CountWordWithNumsAsNums"), false);
    m_client->set(QStringLiteral("WordHeaders"), true);

    const QStringList expected = cliColumns(file, {QStringLiteral("--numerals-as-numbers"), QStringLiteral("--option"),
                                                   QStringLiteral("BoxWordIncludeHeaders=false")});
    QCOMPARE(expected.size(), tw::kListColumnCount);
    QCOMPARE(columns, expected);
    QCOMPARE(columns.at(23), QStringLiteral("report.docx"));
    QVERIFY(columns != cliColumns(file));  // the options were really applied
    QCOMPARE(m_client->text(QStringLiteral("FileStatistic"), 0), columns.at(0));
    // The window's list is not touched by a client's analysis.
    QCOMPARE(m_window->session.List.size(), 0);
    QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
    m_window->busyChanges.clear();
}

void TestEngine::failingFilesStillSucceed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("logged");  // the reason in the log line; empty: no line
    QTest::newRow("missing") << m_tmp.filePath(QStringLiteral("gone/missing.docx")) << QByteArray()
                             << QStringLiteral("File not found");
    // Skipped without the question the window would ask.
    QTest::newRow("unknown format") << m_tmp.filePath(QStringLiteral("notes.xyz")) << QByteArray("Some words here.")
                                    << QString();
    QTest::newRow("damaged docx") << m_tmp.filePath(QStringLiteral("damaged.docx")) << QByteArray("PK not a zip")
                                  << QStringLiteral("Not a zip archive");
}

void TestEngine::failingFilesStillSucceed()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString logBefore = logText();
    QDBusPendingCall call = m_client->start(QStringLiteral("AnalyzeFile"), {file});
    QVERIFY2(BusClient::finish(call), "AnalyzeFile waited on something (a dialog?)");
    QCOMPARE(call.reply().type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
    m_window->busyChanges.clear();
    // The columns are those of a file with nothing counted.
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 23), QFileInfo(file).fileName());
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 10), file);
    for (int id : {0, 1, 3, 4})
        QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), id), QStringLiteral("0"));
    const QString newLog = logText().mid(logBefore.size());
    if (logged.isEmpty()) {
        QCOMPARE(newLog, QString());
    } else {
        QVERIFY2(newLog.contains(QLatin1String("] Error: OLE.AnalyzeFile->")), qPrintable(newLog));
        QVERIFY2(newLog.contains(logged), qPrintable(newLog));
    }
}

void TestEngine::statisticsOfTheWindowsList()
{
    m_window->addFiles({wordFile("report.docx"), wordFile("notes.docx")});
    QCOMPARE(m_window->session.List.size(), 2);
    const tw::TotalsDisplay& t = m_window->session.Totals;
    const QList<std::pair<int, QString>> expected = {
        {0, t.WordCount}, {1, t.WordCountWithNums}, {2, t.PercentOfNums}, {3, t.CharCount},
        {4, t.CharsWithSpacesCount}, {5, QString::number(t.TotalSpacesRedundant)},
        {6, QString::number(t.TotalSpacesInNumbers)}, {7, t.LineCount}, {8, t.SentenceCount}, {9, t.PageCount},
        {18, t.WordsRepetitions}, {20, t.SentencesRepetitions}};
    for (const auto& [id, text] : expected)
        QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), id), text);
    QVERIFY(t.WordCount.toInt() > 0);
    for (int id : {10, 11, 19, 21, 23, -1, 24})
        QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), id), QString());
}

void TestEngine::longAnalysisKeepsServingAndQueues()
{
    // A pipe stands for a document that takes long: reading it waits until the test writes.
    const QString fifo = m_tmp.filePath(QStringLiteral("slow.txt"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    BusClient other(QStringLiteral("other"));

    QDBusPendingCall slow = m_client->start(QStringLiteral("AnalyzeFile"), {fifo});
    QTRY_COMPARE(m_window->busyChanges, (QList<bool>{true}));
    QVERIFY(!m_window->isEnabled());
    QDBusPendingCall waiting = other.start(QStringLiteral("AnalyzeFile"), {wordFile("notes.docx")});
    QDBusPendingCall column = other.start(QStringLiteral("GetFileStatistic"), {23});
    QDBusPendingCall option = other.start(QStringLiteral("Get"), {kInterfaceName, QStringLiteral("WordHeaders")},
                                          BusClient::kProperties);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // The event loop runs: the bus is answered (a ping) and the window repaints.
        QCOMPARE(other.call(QStringLiteral("Ping"), {}, QStringLiteral("org.freedesktop.DBus.Peer")).type(),
                 QDBusMessage::ReplyMessage);
        m_window->repaint();
        QTest::qWait(500);
        for (QDBusPendingCall* c : {&slow, &waiting, &column, &option})
            QVERIFY(!c->isFinished());
    }
    {
        // Opening the pipe lets the reader go on; it may close its end before anything is written.
        ::signal(SIGPIPE, SIG_IGN);
        QFile writer(fifo);
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    }
    QVERIFY(BusClient::finish(slow));
    QCOMPARE(slow.reply().type(), QDBusMessage::ReplyMessage);
    QVERIFY(BusClient::finish(waiting));
    QVERIFY(BusClient::finish(column));
    QVERIFY(BusClient::finish(option));
    // The second client's calls ran after the first analysis, in the order they came.
    QCOMPARE(column.reply().arguments().value(0).toString(), QStringLiteral("notes.docx"));
    QCOMPARE(option.reply().type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_window->busyChanges, (QList<bool>{true, false, true, false}));
    QVERIFY(m_window->isEnabled());
    m_window->busyChanges.clear();
}

void TestEngine::trayAndQuit()
{
    m_window->show();
    QCOMPARE(m_client->call(QStringLiteral("MinimizeToTray")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(m_window->isHidden());
    QVERIFY(m_window->trayShown);
    QCOMPARE(m_client->call(QStringLiteral("RestoreFromTray")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->quitRequests, 0);
    QCOMPARE(m_client->call(QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_window->quitRequests, 1);
    // A process the user started never ends by itself when clients go.
    QCOMPARE(m_service->clientCount(), 1);
    m_client->disconnect();
    QTRY_COMPARE(m_service->clientCount(), 0);
    QTest::qWait(300);
    QCOMPARE(m_window->quitRequests, 1);
    m_client = std::make_unique<BusClient>(QStringLiteral("client2"));
}

void TestEngine::activationStartedProcessEndsAfterItsLastClient()
{
    // A second engine as an activation-started process would have it, on a connection of its
    // own; clients reach it by its unique name.
    const QString serverName = QStringLiteral("activated");
    QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, serverName);
    TestWindow window;
    EngineService service(&window, true);
    service.setQuitDelay(800);
    QString error;
    QVERIFY2(service.start(&error, serverBus), qPrintable(error));

    {
        // One connection per call, as gdbus call does: the process stays between them.
        for (int i = 0; i < 3; ++i) {
            BusClient once(QStringLiteral("once%1").arg(i), serverBus.baseService());
            QCOMPARE(once.call(QStringLiteral("AnalyzeFile"), {wordFile("notes.docx")}).type(), QDBusMessage::ReplyMessage);
            QCOMPARE(once.text(QStringLiteral("GetFileStatistic"), 23), QStringLiteral("notes.docx"));
            once.disconnect();
            QTest::qWait(300);
            QCOMPARE(window.quitRequests, 0);
        }
        // A client that so far only set an option is a client too.
        BusClient staying(QStringLiteral("staying"), serverBus.baseService());
        QCOMPARE(staying.set(QStringLiteral("CountHanAsWords"), true).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(service.clientCount(), 1);
        QTest::qWait(1500);
        QCOMPARE(window.quitRequests, 0);  // a connected client keeps it
        QCOMPARE(service.clientCount(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.quitRequests, 1, 5000);
    service.stop();
    QDBusConnection::disconnectFromBus(serverName);
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
