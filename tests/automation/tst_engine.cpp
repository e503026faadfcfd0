// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine in this process over a test window, called by clients on their own connections
// through the bus daemon of dbus-run-session.
#include "BusClient.h"
#include "CliColumns.h"
#include "EngineService.h"
#include "StalledOffice.h"
#include "TestWindow.h"
#include "extraction/office/libreoffice/ConversionServer.h"
#include "settings/Paths.h"
#include "testpaths.h"

#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace tw::automation;

namespace {

// Test documents live in the word folder of the data directory fixed at build time.
QString wordFile(const char* name)
{
    return QStringLiteral(TW_TEST_DATA_DIR "/word/") + QLatin1String(name);
}

// Truncates any earlier file of that name so reruns start clean. It returns true only when the
// file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// Returns the whole log file, or an empty string when it cannot be opened. Callers cut off the
// length read earlier to get only the lines their call added.
QString logText()
{
    QFile f(tw::Paths::logFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace

// One window, one service owning the engine's bus name, and one client on its own connection are
// shared by every slot. The slots run in declared order, so option values, the window's list and
// busyChanges carry over from one to the next. Several slots restore or clear what they change,
// and columnsBeforeAnyAnalysis has to come before any AnalyzeFile.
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
    void failuresAreErrors_data();
    void failuresAreErrors();
    void longPathIsShortenedInTheLog();
    void fileUris();
    void typedStatistics();
    void statisticsOfTheWindowsList();
    void concurrentClientsGetTheirOwnRows();
    void stalledReadDoesNotStopOtherClients();
    void trayAndQuit();
    void activationStartedProcessEndsAfterItsLastClient();

private:
    // Declared first, so it is destroyed after the service and client that point at it.
    std::unique_ptr<TestWindow> m_window;
    std::unique_ptr<EngineService> m_service;
    std::unique_ptr<BusClient> m_client;
    // Its path is already used in failuresAreErrors_data, and later slots reuse files left in it,
    // such as pipe.txt.
    QTemporaryDir m_tmp;
};

void TestEngine::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session");
    m_window = std::make_unique<TestWindow>();
    m_window->show();
    // false marks the process as started by the user, not by activation. trayAndQuit relies on
    // that: clients leaving must not end it.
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
    // The client goes before the service, so its connection is not left calling an engine that is
    // already gone.
    m_client.reset();
    m_service.reset();
}

void TestEngine::columnsBeforeAnyAnalysis()
{
    // With no analysis yet, every valid column id answers with an empty string, under both method
    // names.
    for (int id = 0; id < tw::kListColumnCount; ++id) {
        QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), id), QString());
        QCOMPARE(m_client->text(QStringLiteral("FileStatistic"), id), QString());
    }
    // Ids outside the column range (-1, the one just past column 23, and a large one) answer "N/A"
    // instead of an error.
    for (int id : {-1, 24, 1000}) {
        QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), id), QStringLiteral("N/A"));
        QCOMPARE(m_client->text(QStringLiteral("FileStatistic"), id), QStringLiteral("N/A"));
    }
}

void TestEngine::booleanOptions_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("control");
    // The same property/control list the test window uses to create its check boxes, so each row
    // has a box to find.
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
    // The value is written flipped and then back, so the box ends as it was found. Each step
    // checks the reply, the box and the value read back.
    for (bool value : {!before, before}) {
        QCOMPARE(m_client->set(property, value).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(box->isChecked(), value);
        QCOMPARE(m_client->get(property).toBool(), value);
    }
}

void TestEngine::booleanValues_data()
{
    // A value written as an integer must still read back as a boolean, matching the box.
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
    // The box is set to the opposite first, so each row proves that the write changed it.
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
    // Text is not turned into a boolean, so "yes" is refused with the standard invalid-arguments
    // error, not taken as true.
    QCOMPARE(error(m_client->set(QStringLiteral("WordHeaders"), QStringLiteral("yes"))),
             QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // Get is sent on the standard properties interface with an interface name the engine does not
    // serve.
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
    // This relies on the window's defaults: automatic analysis checked, so the coupled statistics
    // box is enabled.
    QVERIFY(autoAnalyze->isChecked());
    QVERIFY(statistics->isEnabled());
    // QAbstractButton::setChecked emits toggled but not clicked. So a click counter that goes up
    // means the engine went through the click path, not just a state change.
    const int clicks = m_window->clicks.value(QStringLiteral("BoxAutoAnalyzeFiles"));

    m_client->set(QStringLiteral("AutoAnalyzeFiles"), false);
    QVERIFY(!autoAnalyze->isChecked());
    QCOMPARE(m_window->clicks.value(QStringLiteral("BoxAutoAnalyzeFiles")), clicks + 1);  // its click reaction ran
    // The window's toggled handler disables the statistics box when automatic analysis goes off.
    QVERIFY(!statistics->isEnabled());                                                    // and the coupling

    // Writing the state it already has is no click.
    m_client->set(QStringLiteral("AutoAnalyzeFiles"), false);
    QCOMPARE(m_window->clicks.value(QStringLiteral("BoxAutoAnalyzeFiles")), clicks + 1);

    // A disabled box still takes the value, as the option it is.
    const bool was = statistics->isChecked();
    m_client->set(QStringLiteral("AnalyzeTextStatistics"), !was);
    QCOMPARE(statistics->isChecked(), !was);
    QCOMPARE(m_client->get(QStringLiteral("AnalyzeTextStatistics")).toBool(), !was);

    // Both options are restored, so later slots find the window's default coupling.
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
    // Values 0, 1 and 2 select the attributes, nodes and both radio buttons. Out-of-range writes
    // keep the start value: 5 from 0 stays 0, and -1 from 2 stays 2.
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
    // An out-of-range value is still answered with a reply, not an error.
    QCOMPARE(m_client->set(QStringLiteral("XMLSettings"), written).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_client->get(QStringLiteral("XMLSettings")).toInt(), expected);
    QVERIFY(qobject_cast<QAbstractButton*>(m_window->optionControl(checkedRadio))->isChecked());
    // Every row leaves XMLSettings at 1 (nodes).
    m_client->set(QStringLiteral("XMLSettings"), 1);
}

void TestEngine::analyzeFileGivesTheColumnsOfTheCli()
{
    const QString file = wordFile("report.docx");
    // These two options correspond to the command-line flags --numerals-as-numbers and
    // BoxWordIncludeHeaders=false, used below to compute the expected columns.
    m_client->set(QStringLiteral("CountWordWithNumsAsNums"), true);
    m_client->set(QStringLiteral("WordHeaders"), false);
    const QDBusMessage reply = m_client->call(QStringLiteral("AnalyzeFile"), {file});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QStringList columns;
    for (int id = 0; id < tw::kListColumnCount; ++id)
        columns << m_client->text(QStringLiteral("GetFileStatistic"), id);
    // Both options are restored right after the columns are read, before the command line is asked
    // for reference values with explicit flags.
    m_client->set(QStringLiteral("CountWordWithNumsAsNums"), false);
    m_client->set(QStringLiteral("WordHeaders"), true);

    const QStringList expected = cliColumns(file, {QStringLiteral("--numerals-as-numbers"), QStringLiteral("--option"),
                                                   QStringLiteral("BoxWordIncludeHeaders=false")});
    QCOMPARE(expected.size(), tw::kListColumnCount);
    QCOMPARE(columns, expected);
    // Column 23 is the file's name without its folder.
    QCOMPARE(columns.at(23), QStringLiteral("report.docx"));
    QVERIFY(columns != cliColumns(file));  // the options were really applied
    // FileStatistic is expected to answer the same as GetFileStatistic.
    QCOMPARE(m_client->text(QStringLiteral("FileStatistic"), 0), columns.at(0));
    // The window's list is not touched by a client's analysis.
    QCOMPARE(m_window->session.List.size(), 0);
    // Busy is set once and cleared once around the call. The record is emptied so later slots see
    // only their own changes.
    QCOMPARE(m_window->busyChanges, (QList<bool>{true, false}));
    m_window->busyChanges.clear();
}

void TestEngine::failuresAreErrors_data()
{
    QTest::addColumn<QString>("file");
    // The special content "mkfifo" makes the test create a named pipe at the path instead of
    // writing a file.
    QTest::addColumn<QByteArray>("content");  // written to file first when not empty
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("reason");  // the reply's message, as the command line says it
    QTest::newRow("missing") << m_tmp.filePath(QStringLiteral("gone/missing.docx")) << QByteArray()
                             << QStringLiteral("FileNotFound") << QStringLiteral("no such file");
    QTest::newRow("empty name") << QString() << QByteArray() << QStringLiteral("FileNotFound")
                                << QStringLiteral("no file name given");
    QTest::newRow("relative") << QStringLiteral("notes.txt") << QByteArray() << QStringLiteral("FileNotFound")
                              << QStringLiteral("not an absolute path (the service does not know the caller's folder)");
    QTest::newRow("folder") << m_tmp.path() << QByteArray() << QStringLiteral("NotAFile")
                            << QStringLiteral("a folder, not a file");
    QTest::newRow("fifo") << m_tmp.filePath(QStringLiteral("pipe.txt")) << QByteArray("mkfifo")
                          << QStringLiteral("NotAFile") << QStringLiteral("not a regular file (a pipe)");
    QTest::newRow("device") << QStringLiteral("/dev/zero") << QByteArray() << QStringLiteral("NotAFile")
                            << QStringLiteral("not a regular file (a device)");
    // Skipped without the question the window would ask.
    QTest::newRow("unknown format") << m_tmp.filePath(QStringLiteral("notes.xyz")) << QByteArray("Some words here.")
                                    << QStringLiteral("UnknownFormat") << QStringLiteral("unknown format");
    QTest::newRow("damaged docx") << m_tmp.filePath(QStringLiteral("damaged.docx")) << QByteArray("PK not a zip")
                                  << QStringLiteral("Damaged") << QStringLiteral("damaged: not a zip package");
    QTest::newRow("damaged pdf") << m_tmp.filePath(QStringLiteral("damaged.pdf"))
                                 << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog >> garbage")
                                 << QStringLiteral("Damaged") << QString();
}

void TestEngine::failuresAreErrors()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QFETCH(QString, reason);
    if (content == "mkfifo")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (!content.isEmpty())
        QVERIFY(writeFile(file, content));
    // A good file first: a failure leaves it as the last result.
    const QString good = wordFile("notes.docx");
    // A good file is analysed first, so the test can check that the failure leaves that result in
    // place.
    QCOMPARE(m_client->call(QStringLiteral("AnalyzeFile"), {good}).type(), QDBusMessage::ReplyMessage);
    const QString words = m_client->text(QStringLiteral("GetFileStatistic"), 0);

    const QString logBefore = logText();
    QElapsedTimer clock;
    clock.start();
    // The call is started without waiting so that finish can bound it to 20 s. A call stuck on a
    // dialog or blocked reading a pipe then fails the test instead of hanging it.
    QDBusPendingCall call = m_client->start(QStringLiteral("AnalyzeFile"), {file});
    QVERIFY2(BusClient::finish(call, 20000), "AnalyzeFile waited on something (a dialog, a pipe?)");
    const QDBusMessage reply = call.reply();
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), QStringLiteral("Tallywise.Error.") + error);
    if (!reason.isEmpty())
        QCOMPARE(reply.errorMessage(), reason);
    // The message must be a single line, since the log takes it up as part of one entry.
    QVERIFY2(!reply.errorMessage().contains(QLatin1Char('\n')), qPrintable(reply.errorMessage()));
    // Only the last two entries are checked, because the good analysis before this one also
    // recorded its own busy pair.
    QCOMPARE(m_window->busyChanges.mid(m_window->busyChanges.size() - 2), (QList<bool>{true, false}));
    m_window->busyChanges.clear();

    // After the failure, the file name and word count still belong to notes.docx.
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 23), QStringLiteral("notes.docx"));
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 0), words);
    const QString newLog = logText().mid(logBefore.size());
    // The log entry names the call and the error kind, for example "] Error:
    // OLE.AnalyzeFile->Damaged(", followed by the reply's message.
    QVERIFY2(newLog.contains(QStringLiteral("] Error: OLE.AnalyzeFile->%1(").arg(error)), qPrintable(newLog));
    QVERIFY2(newLog.contains(reply.errorMessage()), qPrintable(newLog));
}

void TestEngine::longPathIsShortenedInTheLog()
{
    // A path of 100000 characters that cannot exist, so the reply must be FileNotFound.
    const QString path = QStringLiteral("/") + QString(100000, QLatin1Char('a')) + QStringLiteral(".txt");
    const QString logBefore = logText();
    const QDBusMessage reply = m_client->call(QStringLiteral("AnalyzeFile"), {path});
    QCOMPARE(reply.errorName(), QStringLiteral("Tallywise.Error.FileNotFound"));
    const QString newLog = logText().mid(logBefore.size());
    QVERIFY(newLog.contains(QStringLiteral("OLE.AnalyzeFile->FileNotFound(/aaa")));
    // The log line starts with the path, but the whole new log text stays under 400 characters, so
    // the path is shortened there.
    QVERIFY2(newLog.size() < 400, qPrintable(QString::number(newLog.size())));
}

void TestEngine::fileUris()
{
    // A name that is not UTF-8 (Latin-1 "café"), which a D-Bus string cannot carry.
    const QByteArray folder = QFile::encodeName(m_tmp.path());
    // The byte 0xE9 on its own is not valid UTF-8, so this name can reach the engine only
    // percent-encoded in a URI.
    const QByteArray name = folder + "/caf\xe9 b.txt";
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray text = "One two three.\n";
        QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
        ::close(fd);
    }
    // toPercentEncoding keeps the slashes and escapes the space and the 0xE9 byte, giving an ASCII
    // URI that a D-Bus string can carry.
    const QString uri = QStringLiteral("file://") + QString::fromLatin1(name.toPercentEncoding("/"));
    QCOMPARE(m_client->call(QStringLiteral("AnalyzeFile"), {uri}).type(), QDBusMessage::ReplyMessage);
    // The file holds "One two three.", so the word column is 3.
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 0), QStringLiteral("3"));
    // The name column shows the undecodable byte as U+FFFD, while path_bytes below returns the
    // exact bytes.
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 23), QStringLiteral("caf\uFFFD b.txt"));
    const QDBusMessage typed = m_client->call(QStringLiteral("GetFileStatistics"));
    const QVariantMap values = qdbus_cast<QVariantMap>(typed.arguments().value(0));
    QCOMPARE(values.value(QStringLiteral("path_bytes")).toByteArray(), name);
    // An ordinary path as a URI, with "localhost"; another host is refused.
    const QString notes = wordFile("notes.docx");
    const QString localhost =
        QStringLiteral("file://localhost") + QString::fromUtf8(QFile::encodeName(notes).toPercentEncoding("/"));
    QCOMPARE(m_client->call(QStringLiteral("AnalyzeFile"), {localhost}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 23), QStringLiteral("notes.docx"));
    // A host other than empty or localhost is refused with the same error as a missing file.
    QCOMPARE(m_client->call(QStringLiteral("AnalyzeFile"), {QStringLiteral("file://elsewhere/x.txt")}).errorName(),
             QStringLiteral("Tallywise.Error.FileNotFound"));
    ::unlink(name.constData());  // QTemporaryDir cannot see the name to remove it
}

void TestEngine::typedStatistics()
{
    const QString file = wordFile("report.docx");
    QCOMPARE(m_client->call(QStringLiteral("AnalyzeFile"), {file}).type(), QDBusMessage::ReplyMessage);
    const QDBusMessage reply = m_client->call(QStringLiteral("GetFileStatistics"));
    // a{sv} is a map from name to variant, so numbers keep their types instead of being formatted
    // as text.
    QCOMPARE(reply.signature(), QStringLiteral("a{sv}"));
    const QVariantMap values = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    // The same keys and numbers as the command line's JSON; "N/A" is absent there as null here.
    const QJsonObject cli = cliJsonRow(file);
    QVERIFY(!cli.isEmpty());
    for (auto it = cli.constBegin(); it != cli.constEnd(); ++it) {
        if (it.value().isNull()) {
            QVERIFY2(!values.contains(it.key()), qPrintable(it.key()));
            continue;
        }
        QVERIFY2(values.contains(it.key()), qPrintable(it.key()));
        // Strings must match exactly. Numbers are compared within 1e-9, so a double that went
        // through JSON still matches.
        if (it.value().isString())
            QCOMPARE(values.value(it.key()).toString(), it.value().toString());
        else
            QVERIFY2(qAbs(values.value(it.key()).toDouble() - it.value().toDouble()) < 1e-9, qPrintable(it.key()));
    }
    // No extra keys: the map holds exactly the JSON keys whose values are not null.
    QCOMPARE(values.size(),
             cli.size() - int(std::count_if(cli.begin(), cli.end(), [](const QJsonValue& v) { return v.isNull(); })));
    // Counts are integers, fractions doubles, whatever the locale's decimal separator.
    QCOMPARE(values.value(QStringLiteral("Only words")).metaType().id(), QMetaType::LongLong);
    QCOMPARE(values.value(QStringLiteral("Words (MS Office)")).metaType().id(), QMetaType::LongLong);
    QCOMPARE(values.value(QStringLiteral("Lines")).metaType().id(), QMetaType::Double);
    QCOMPARE(values.value(QStringLiteral("Rate")).metaType().id(), QMetaType::Double);
    QCOMPARE(values.value(QStringLiteral("File name")).toString(), QStringLiteral("report.docx"));

    // The window's totals the same way.
    m_window->addFiles({wordFile("notes.docx")});
    const QVariantMap totals =
        qdbus_cast<QVariantMap>(m_client->call(QStringLiteral("GetTotals")).arguments().value(0));
    QCOMPARE(totals.value(QStringLiteral("Files")).toLongLong(), 1);
    QCOMPARE(totals.value(QStringLiteral("Only words")).toLongLong(), m_window->session.Totals.WordCount.toLongLong());
    QCOMPARE(totals.value(QStringLiteral("Lines")).metaType().id(), QMetaType::Double);
    QCOMPARE(totals.value(QStringLiteral("Currency")).toString(), QStringLiteral("EUR"));
    QVERIFY(totals.contains(QStringLiteral("Total amount")));
    // Empties the list so that the next slot's count of two rows holds.
    m_window->session.RemoveAll();
}

void TestEngine::statisticsOfTheWindowsList()
{
    m_window->addFiles({wordFile("report.docx"), wordFile("notes.docx")});
    QCOMPARE(m_window->session.List.size(), 2);
    const tw::TotalsDisplay& t = m_window->session.Totals;
    // GetStatistics ids map to fields of the window's totals. Ids 5 and 6 are numbers in the
    // totals and are compared through QString::number.
    const QList<std::pair<int, QString>> expected = {
        {0, t.WordCount}, {1, t.WordCountWithNums}, {2, t.PercentOfNums}, {3, t.CharCount},
        {4, t.CharsWithSpacesCount}, {5, QString::number(t.TotalSpacesRedundant)},
        {6, QString::number(t.TotalSpacesInNumbers)}, {7, t.LineCount}, {8, t.SentenceCount}, {9, t.PageCount},
        {18, t.WordsRepetitions}, {20, t.SentencesRepetitions}};
    for (const auto& [id, text] : expected)
        QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), id), text);
    // Guards against every expected value being empty, which would make the comparisons above pass
    // trivially.
    QVERIFY(t.WordCount.toInt() > 0);
    // Ids without a total, and ids out of range, answer an empty string here, not "N/A" as
    // GetFileStatistic does.
    for (int id : {10, 11, 19, 21, 23, -1, 24})
        QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), id), QString());
}

void TestEngine::concurrentClientsGetTheirOwnRows()
{
    // Two clients call at the same time, each with its own file: every row a client reads is
    // its own file's, name and counts together.
    const QString three = m_tmp.filePath(QStringLiteral("three.txt"));
    const QString five = m_tmp.filePath(QStringLiteral("five.txt"));
    QVERIFY(writeFile(three, "one two three"));
    QVERIFY(writeFile(five, "one two three four five"));
    BusClient other(QStringLiteral("other"));
    // The two files from the previous slot are still listed; the count is taken so the end can
    // show it did not change.
    const qsizetype rows = m_window->session.List.size();
    struct Pending {
        QDBusPendingCall analyze, name, words, typed;
    };
    QList<Pending> mine, theirs;
    // Fifteen rounds, each starting four calls per client without waiting. The two clients' calls
    // interleave at the engine, while each connection's own calls stay in order.
    for (int i = 0; i < 15; ++i) {
        for (auto [client, file, list] : {std::tuple{m_client.get(), three, &mine}, std::tuple{&other, five, &theirs}})
            list->append({client->start(QStringLiteral("AnalyzeFile"), {file}),
                          client->start(QStringLiteral("GetFileStatistic"), {23}),
                          client->start(QStringLiteral("GetFileStatistic"), {0}),
                          client->start(QStringLiteral("GetFileStatistics"))});
    }
    // three.txt must read 3 words and five.txt 5, in every row and in the typed map alike, so no
    // client ever sees the other's result.
    for (auto [list, name, words] :
         {std::tuple{&mine, QStringLiteral("three.txt"), 3}, std::tuple{&theirs, QStringLiteral("five.txt"), 5}}) {
        for (Pending& p : *list) {
            for (QDBusPendingCall* c : {&p.analyze, &p.name, &p.words, &p.typed})
                QVERIFY(BusClient::finish(*c));
            QCOMPARE(p.analyze.reply().type(), QDBusMessage::ReplyMessage);
            QCOMPARE(p.name.reply().arguments().value(0).toString(), name);
            QCOMPARE(p.words.reply().arguments().value(0).toString(), QString::number(words));
            const QVariantMap typed = qdbus_cast<QVariantMap>(p.typed.reply().arguments().value(0));
            QCOMPARE(typed.value(QStringLiteral("File name")).toString(), name);
            QCOMPARE(typed.value(QStringLiteral("Only words")).toLongLong(), words);
        }
    }
    // The window's list is no one's result.
    QCOMPARE(m_window->session.List.size(), rows);
    m_window->busyChanges.clear();
    // A client that has gone leaves nothing behind.
    other.disconnect();
    // QTRY_COMPARE polls until only m_client is counted, or until its default time-out runs out.
    QTRY_COMPARE(m_service->clientCount(), 1);
}

void TestEngine::stalledReadDoesNotStopOtherClients()
{
    // The document it provides is expected to stall during analysis until release() is called.
    StalledOffice office;
    const QString stalled = office.document();
    const QString small = m_tmp.filePath(QStringLiteral("small.txt"));
    QVERIFY(writeFile(small, "two words"));
    const QString pipe = m_tmp.filePath(QStringLiteral("pipe.txt"));
    // failuresAreErrors may already have made this pipe in the same folder, and mkfifo on an
    // existing name would fail.
    if (!QFileInfo::exists(pipe))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Engine* engine = m_service->engine();
    const int limit = 8000;
    // A short limit keeps the test quick; it is reset to 300000 ms at the end for later slots.
    engine->setCallLimitMs(limit);

    BusClient other(QStringLiteral("other2"));
    QElapsedTimer clock;
    clock.start();
    QDBusPendingCall slow = m_client->start(QStringLiteral("AnalyzeFile"), {stalled});
    // Waits until the engine reports that it is serving the stalled call, so the other client's
    // calls really arrive while it is running.
    QTRY_VERIFY(engine->serving());
    // Meanwhile another client is served at once: a pipe refused, a file counted, the version.
    QCOMPARE(other.call(QStringLiteral("AnalyzeFile"), {pipe}).errorName(), QStringLiteral("Tallywise.Error.NotAFile"));
    QCOMPARE(other.call(QStringLiteral("AnalyzeFile"), {small}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(other.text(QStringLiteral("GetFileStatistic"), 0), QStringLiteral("2"));
    QVERIFY(!other.get(QStringLiteral("Version")).toString().isEmpty());
    QVERIFY(!slow.isFinished());

    // The stalled call ends with an error at its limit; its client goes on.
    QVERIFY(BusClient::finish(slow, limit + 10000));
    QCOMPARE(slow.reply().errorName(), QStringLiteral("Tallywise.Error.TimedOut"));
    // At least 90% of the limit is accepted, which with 8000 ms means 7200 ms.
    QVERIFY2(clock.elapsed() >= limit * 9 / 10, qPrintable(QString::number(clock.elapsed())));  // a coarse timer
    // The same client that timed out is served normally afterwards.
    QCOMPARE(m_client->call(QStringLiteral("AnalyzeFile"), {small}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_client->text(QStringLiteral("GetFileStatistic"), 23), QStringLiteral("small.txt"));

    office.release();
    engine->setCallLimitMs(300000);
    // After the stalled document is released, any conversion server the engine holds is shut down.
    if (const auto server = engine->conversionServer())
        server->close();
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
    // The test window only counts Quit requests and keeps running, so the remaining slots can go
    // on.
    QCOMPARE(m_client->call(QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_window->quitRequests, 1);
    // A process the user started never ends by itself when clients go.
    QCOMPARE(m_service->clientCount(), 1);
    // Dropping the only client brings the count to zero. 300 ms later there is still only the one
    // Quit, because this service was started as user-started.
    m_client->disconnect();
    QTRY_COMPARE(m_service->clientCount(), 0);
    QTest::qWait(300);
    QCOMPARE(m_window->quitRequests, 1);
    // A fresh client under a new name, since the old one has disconnected.
    m_client = std::make_unique<BusClient>(QStringLiteral("client2"));
}

void TestEngine::activationStartedProcessEndsAfterItsLastClient()
{
    // A second engine as an activation-started process would have it, on a connection of its
    // own; clients reach it by its unique name.
    const QString serverName = QStringLiteral("activated");
    // A connection of its own, under a private name, because the shared service already owns the
    // well-known name. Clients below address this engine by the connection's unique name.
    QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, serverName);
    TestWindow window;
    EngineService service(&window, true);
    // An 800 ms delay between the last client leaving and the quit request.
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
        // 1500 ms is well past the delay, yet the one connected client still prevents a quit.
        QTest::qWait(1500);
        QCOMPARE(window.quitRequests, 0);  // a connected client keeps it
        QCOMPARE(service.clientCount(), 1);
    }
    // Once staying is gone at the end of the block, exactly one quit request is expected within 5
    // s.
    QTRY_COMPARE_WITH_TIMEOUT(window.quitRequests, 1, 5000);
    // The service is stopped and its private connection dropped before the local window goes out
    // of scope.
    service.stop();
    QDBusConnection::disconnectFromBus(serverName);
}

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
