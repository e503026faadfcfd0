// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as clients meet it: registered with its switches, started by D-Bus activation on
// the first call, ending after its last client; gdbus call and the example script as clients.
#include "CliColumns.h"
#include "StartMode.h"
#include "testpaths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tw::automation;

namespace {

// The program's path, fixed at build time; serverProcesses compares running executables against
// it, and the registration test expects it in the service file's Exec line.
const QString kProgram = QStringLiteral(TW_PROGRAM_PATH);

QString wordFile(const char* name)
{
    return QStringLiteral(TW_TEST_DATA_DIR "/word/") + QLatin1String(name);
}

// Outcome of one child process; exitCode stays -1 when the process timed out or did not exit
// normally, so a comparison with 0 or 1 fails in both cases.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 120 s. On a time-out the child is killed and waited for, so no process outlives the
// test, and only err is filled with "timed out".
Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crash reports -1 rather than whatever exitCode() would give for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// One gdbus call, a connection of its own; the printed reply, e.g. "('12',)".
Run gdbusCall(const QString& method, const QStringList& arguments = {})
{
    // Each call runs a separate gdbus process, so each opens its own bus connection and drops it
    // on exit, as a one-shot script client would.
    return run(QStringLiteral("gdbus"), QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                                                    QStringLiteral("--dest"), kBusName, QStringLiteral("--object-path"),
                                                    kObjectPath, QStringLiteral("--method"), method}
                                            + arguments);
}

QString gdbusText(const Run& r)
{
    // Takes the single string out of gdbus's tuple print: "('12',)" gives "12". Any other output
    // comes back as "<out err>", so a failed comparison shows what gdbus printed instead of an
    // empty string.
    static const QRegularExpression text(QStringLiteral("^\\('(.*)',\\)$"));
    const auto m = text.match(r.out.trimmed());
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<%1 %2>").arg(r.out, r.err);
}

bool nameHasOwner()
{
    // Asks the bus daemon whether any connection now owns the engine's name; value() blocks until
    // the daemon answers.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kBusName).value();
}

// Processes running the program, found by their executable.
QList<qint64> serverProcesses()
{
    QList<qint64> pids;
    // Both sides are canonical paths, so a symlinked or relative build path still matches the
    // /proc/<pid>/exe link.
    const QString target = QFileInfo(kProgram).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        // Skips non-numeric entries such as "self"; a process whose exe link cannot be read gives
        // an empty path and never matches.
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == target)
            pids << pid;
    }
    return pids;
}

// The condition is tested before the deadline, so it returns true as soon as the condition holds,
// even with a zero timeout. Between tests, qWait keeps the event loop running in 100 ms steps.
bool waitUntil(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

// The slots run in declared order. The activation tests rely on registerPerUser writing the
// per-user service file and on no engine owning the name beforehand.
class TestActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void registration_data();
    void registration();
    void activationFromNothingAndEndAfterTheLastClient();
    void quitEndsTheProcessThoughAClientStays();
    void scriptWithoutDisplayStartsAndEndsTheProgram();

private:
    void registerPerUser();
};

void TestActivation::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session");
    // Per-user registration writes under XDG_DATA_HOME. This guard makes sure that folder is a
    // throwaway one for the test run, not the user's own data folder.
    QVERIFY2(qEnvironmentVariable("XDG_DATA_HOME").contains(QLatin1String("home_")),
             "runs with a data folder of its own (XDG_DATA_HOME)");
    // Every activation test starts from no running engine, so a stray server would make the
    // process counts meaningless.
    QVERIFY(!nameHasOwner());
}

void TestActivation::registration_data()
{
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("folder");
    // Per-user switches are expected to write into XDG_DATA_HOME/dbus-1/services, and all-users
    // switches into the first data folder.
    const QString user = qEnvironmentVariable("XDG_DATA_HOME") + QLatin1String("/dbus-1/services");
    // section(':', 0, 0) keeps the first entry only: "/a:/b" gives "/a".
    const QString system = qEnvironmentVariable("XDG_DATA_DIRS").section(QLatin1Char(':'), 0, 0)
                           + QLatin1String("/dbus-1/services");
    QTest::newRow("per user") << QStringLiteral("-regserverperuser") << QStringLiteral("-unregserverperuser") << user;
    // The rows also show that switches are accepted with a leading slash as well as a dash, in any
    // case.
    QTest::newRow("per user, slash and capitals") << QStringLiteral("/RegServerPerUser")
                                                  << QStringLiteral("/UNREGSERVERPERUSER") << user;
    QTest::newRow("all users") << QStringLiteral("-regserver") << QStringLiteral("-unregserver") << system;
    QTest::newRow("all users, slash") << QStringLiteral("/RegServer") << QStringLiteral("/unregserver") << system;
}

void TestActivation::registration()
{
    QFETCH(QString, add);
    QFETCH(QString, remove);
    QFETCH(QString, folder);
    const QString file = folder + QLatin1String("/Tallywise.Engine.service");
    // Removing any leftover first means the checks below see only what this run wrote.
    QFile::remove(file);

    const Run reg = run(kProgram, {add});
    QCOMPARE(reg.exitCode, 0);
    QVERIFY2(reg.out.contains(file), qPrintable(reg.out + reg.err));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The Exec line starts the program with -Embedding, the start mode used for activation.
    QCOMPARE(text, QStringLiteral("[D-BUS Service]\nName=Tallywise.Engine\nExec=%1 -Embedding\n").arg(kProgram));
    QVERIFY(!nameHasOwner());  // registering starts no server

    const Run unreg = run(kProgram, {remove});
    QCOMPARE(unreg.exitCode, 0);
    QVERIFY(!QFile::exists(file));
    // Removing what is not there is no error.
    QCOMPARE(run(kProgram, {remove}).exitCode, 0);
}

// The service file alone is not enough for a daemon that is already running; ReloadConfig lets the
// following activation find the new name.
void TestActivation::registerPerUser()
{
    QCOMPARE(run(kProgram, {QStringLiteral("-regserverperuser")}).exitCode, 0);
    // The bus reads its service folders again.
    const QDBusMessage reload = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
    QCOMPARE(reload.type(), QDBusMessage::ReplyMessage);
}

void TestActivation::activationFromNothingAndEndAfterTheLastClient()
{
    registerPerUser();
    QVERIFY(!nameHasOwner());
    QVERIFY(serverProcesses().isEmpty());

    const QString file = wordFile("report.docx");
    // The first call on an unowned name makes the daemon start the registered program. A void
    // method prints "()".
    const Run analyze = gdbusCall(QStringLiteral("Tallywise.IEngine.AnalyzeFile"), {file});
    QCOMPARE(analyze.exitCode, 0);
    QCOMPARE(analyze.out.trimmed(), QStringLiteral("()"));
    QVERIFY(nameHasOwner());
    const QList<qint64> servers = serverProcesses();
    QCOMPARE(servers.size(), 1);

    // Every column by a call of its own, each on a new connection: the same process answers.
    QStringList columns;
    // Each column id is fetched by a separate gdbus connection. The resulting list must equal the
    // command-line program's columns for the same file.
    for (int id = 0; id < tw::kListColumnCount; ++id)
        columns << gdbusText(gdbusCall(QStringLiteral("Tallywise.IEngine.GetFileStatistic"), {QString::number(id)}));
    QCOMPARE(columns, cliColumns(file));
    // An identical pid list shows that the short-lived connections did not start a second process.
    QCOMPARE(serverProcesses(), servers);

    // Once the last gdbus process has exited, no client remains, and the started program must give
    // up the name and then exit.
    QVERIFY2(waitUntil([] { return !nameHasOwner(); }, 20000), "the started process did not end after its last client");
    QVERIFY(waitUntil([] { return serverProcesses().isEmpty(); }, 5000));
}

void TestActivation::quitEndsTheProcessThoughAClientStays()
{
    registerPerUser();
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kBusName, kObjectPath, kInterfaceName,
                                                       QStringLiteral("GetFileStatistic"));
    call.setArguments({0});
    // The 60 s limit covers the program's start-up. This test's own session connection stays open
    // afterwards and counts as a client.
    const QDBusMessage first = bus.call(call, QDBus::Block, 60000);  // starts it; this connection stays
    QCOMPARE(first.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(first.arguments().value(0).toString(), QString());  // nothing analysed yet
    QCOMPARE(serverProcesses().size(), 1);
    // Waiting several seconds shows that the open connection keeps the program alive over time,
    // not only at the moment of the call.
    QTest::qWait(6000);
    QVERIFY(nameHasOwner());  // a connected client keeps it running

    // Quit sent from another connection must end the process within 3 s even though this test's
    // connection is still open.
    const Run quit = gdbusCall(QStringLiteral("Tallywise.IEngine.Quit"));
    QCOMPARE(quit.exitCode, 0);
    QVERIFY(waitUntil([] { return !nameHasOwner() && serverProcesses().isEmpty(); }, 3000));
}

void TestActivation::scriptWithoutDisplayStartsAndEndsTheProgram()
{
    // A machine without a display where Tallywise does not run: a bus of its own, no display.
    registerPerUser();
    // Removing the display variables and the bus address leaves the script with no display and no
    // inherited session. dbus-run-session gives it a private bus, and the per-user registration
    // just made is what lets that bus start the program.
    const QString script = QStringLiteral(TW_SOURCE_DIR "/scripts/tallywise-engine-client");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    // A folder of a document and a damaged one: the statistics of the first, the error of the other.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("notes.docx"));
    QVERIFY(QFile::copy(wordFile("notes.docx"), file));
    QFile damaged(folder.filePath(QStringLiteral("broken.docx")));
    // The bytes begin like a zip package but are not one, so the analysis must fail as damaged.
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("PK not a zip") > 0);
    damaged.close();
    const Run r =
        run(QStringLiteral("dbus-run-session"),
            {QStringLiteral("--"), script, QStringLiteral("--set"), QStringLiteral("WordFooters=false"), folder.path()},
            env);
    // Exit code 1 is expected because one of the two files failed, even though the other was
    // counted.
    QVERIFY2(r.exitCode == 1, qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("broken.docx: damaged: not a zip package")), qPrintable(r.err));
    // The script prints one JSON object per line, expected in this order: the broken file's error,
    // the good file's statistics, then the totals.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QJsonObject broken = QJsonDocument::fromJson(lines.at(0).toUtf8()).object();
    QCOMPARE(broken.value(QStringLiteral("error")).toString(), QStringLiteral("Damaged"));
    const QJsonObject statistics =
        QJsonDocument::fromJson(lines.at(1).toUtf8()).object().value(QStringLiteral("statistics")).toObject();
    const QJsonObject cli =
        cliJsonRow(file, {QStringLiteral("--option"), QStringLiteral("BoxWordIncludeFooters=false")});
    for (const char* key : {"Only words", "Words & numbers", "Characters", "Lines", "Words (MS Office)", "File name"})
        QCOMPARE(statistics.value(QLatin1String(key)), cli.value(QLatin1String(key)));
    const QJsonObject totals =
        QJsonDocument::fromJson(lines.at(2).toUtf8()).object().value(QStringLiteral("totals")).toObject();
    // Only the file that was counted enters the totals, giving one file.
    QCOMPARE(totals.value(QStringLiteral("Files")).toInt(), 1);
    QCOMPARE(totals.value(QStringLiteral("Only words")), cli.value(QStringLiteral("Only words")));
    // Its bus gone, the started process ends too.
    QVERIFY2(waitUntil([] { return serverProcesses().isEmpty(); }, 5000), "the started process outlived the script");
}

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
