// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Errors nobody handled: the error window and its texts, the report mail, dump files, the same
// report shown once, silence while an automation client is served, Terminate, and a crash
// that still leaves a dump naming the faulting function.
#include "dialogs/ErrorDialog.h"
#include "dialogs/ErrorWindows.h"
#include "settings/Paths.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"
#include "options/OptionBinder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>
#include <stdexcept>

using namespace tw::gui;

namespace {

// Lists the *.dump files in the Debug folder under programFolder(), sorted by name. The list is
// empty when the folder is missing, and init removes that folder before every test.
QStringList dumps()
{
    QDir d(tw::Paths::programFolder() + QStringLiteral("/Debug"));
    return d.entryList({QStringLiteral("*.dump")}, QDir::Files, QDir::Name);
}

QString readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty string when the file cannot be opened, so a missing dump shows up as a
    // failed contains check rather than a crash.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the error window showed, by the hooks.
struct Shown {
    QString message;
    QString details;
    QString detailsButton;
    // detailsOpen is read from TfrmError::detailsShown when the handler runs. That is before any
    // extra action passed as more takes place.
    bool detailsOpen = false;
};

// Queues one handler for the next TfrmError showing. The handler records the label, the details
// text, the details button caption and the expanded state, then runs more and accepts. One call
// covers one showing, so a test queues one call per window it expects, and cleanup fails on any
// left over.
void expectErrorWindow(QList<Shown>* shown, std::function<void(QDialog*)> more = {})
{
    // The lambda keeps the raw pointer to the caller's list, so that list must live until the
    // window has been shown.
    DialogHooks::queueDialog(QStringLiteral("TfrmError"), [shown, more](QDialog* d) {
        Shown s;
        s.message = d->findChild<QLabel*>(QStringLiteral("LabelText"))->text();
        s.details = d->findChild<QPlainTextEdit*>(QStringLiteral("MemoDetails"))->toPlainText();
        s.detailsButton = d->findChild<QPushButton*>(QStringLiteral("BtnDetails"))->text();
        s.detailsOpen = static_cast<TfrmError*>(d)->detailsShown();
        shown->append(s);
        if (more)
            more(d);
        return int(QDialog::Accepted);
    });
}

// Builds a report in the shape that handleErrorReport reads: a time line, a Message: line and a
// call stack. For example, report("x") gives "1/2/26 10:00 Exception Error occurred at address
// 0x1\nMessage: x\nCall stack:\n#0 somewhere\n". The time is a parameter so that two reports with
// the same message can still differ.
QString report(const QString& message, const QString& when = QStringLiteral("1/2/26 10:00"))
{
    return when + QStringLiteral(" Exception Error occurred at address 0x1\nMessage: ") + message +
           QStringLiteral("\nCall stack:\n#0 somewhere\n");
}

// noinline keeps each level as its own stack frame under this name, so the report can name the
// thrower. Depth 3 gives four nested calls before the throw.
[[gnu::noinline]] void throwFromDeepInside(int depth)
{
    if (depth == 0)
        throw std::runtime_error("the disk is on fire");
    throwFromDeepInside(depth - 1);
}

// noinline keeps this function as its own frame, so the dump's first line can name it.
[[gnu::noinline]] void crashInTallywiseTest()
{
    // An address known only at run time, so the compiler cannot drop or replace the store.
    auto* nowhere = reinterpret_cast<volatile int*>(quintptr(qEnvironmentVariableIntValue("TW_NO_SUCH_VARIABLE")));
    *nowhere = 42;
}

// Runs only in the child process started with --terminate. The option is set away from its default
// so there is a change that could be saved; the parent then checks that no settings file was
// written.
int childTerminate()
{
    // A main window with a changed option, then Terminate in the error window.
    TfrmMain window;
    window.binder()->setValue(QStringLiteral("BoxConfirmExit.Checked"), true);
    DialogHooks::queueDialog(QStringLiteral("TfrmError"), [](QDialog* d) {
        // Terminate is pressed with the details section expanded.
        static_cast<TfrmError*>(d)->toggleDetails();
        d->findChild<QPushButton*>(QStringLiteral("BtnTerminate"))->click();
        return int(QDialog::Accepted);
    });
    // showError runs the hooked window. The handler's Terminate click is expected to end the
    // process with exit code 1 before showError returns.
    showError(QStringLiteral("Error generating report!"), QStringLiteral("no template"));
    window.close();
    return 0;  // not reached: Terminate ends the process
}

int childCrash()
{
    // The crash handler is installed before the crash, so the fault happens while it is active.
    installCrashHandler();
    crashInTallywiseTest();
    return 0;
}

} // namespace

class ErrorsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { QVERIFY(!DialogHooks::pending()); }

    void pendingTextThenOwnMessage();
    void messageLine_data();
    void messageLine();
    void sameReportShownOnce();
    void nothingWhileAutomationServed();
    void detailsStartCollapsedAtEveryShowing();
    void exceptionInAnEventHandlerReachesTheWindow();
    void reportMailCarriesStepsAndReport();
    void terminateExitsOneWithoutSaving();
    void crashLeavesADumpNamingTheFunction();

private:
    // A single temporary directory for the whole run. Every test and every child process gets its
    // path through TALLYWISE_HOME.
    QTemporaryDir m_home;
};

void ErrorsTest::init()
{
    // TALLYWISE_HOME is set before the Debug folder is cleared, so the folder removed is the one
    // that dumps() lists, and each test's dump count starts from zero.
    qputenv("TALLYWISE_HOME", m_home.path().toLocal8Bit());
    QDir(tw::Paths::programFolder() + QStringLiteral("/Debug")).removeRecursively();
    DialogHooks::clear();
    // Resets the two process-wide settings that tests change: the automation check and the pending
    // error text.
    setOleProcessingCheck(nullptr);
    setPendingErrorText(QString());
}

void ErrorsTest::pendingTextThenOwnMessage()
{
    QList<Shown> shown;
    expectErrorWindow(&shown);
    expectErrorWindow(&shown);
    // The pending text replaces the window's message for the next report only. The second report
    // falls back to "Error: " followed by its Message: text.
    setPendingErrorText(QStringLiteral("Error generating report!"));
    handleErrorReport(report(QStringLiteral("template missing")));
    handleErrorReport(report(QStringLiteral("second failure")));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].message, QStringLiteral("Error generating report!"));
    QVERIFY(shown[0].details.contains(QLatin1String("Message: template missing")));
    QCOMPARE(shown[1].message, QStringLiteral("Error: second failure"));
    // Each error leaves a dump with its report.
    const QStringList files = dumps();
    QCOMPARE(files.size(), 2);
    QString both;
    for (const QString& f : files)
        both += readFile(tw::Paths::programFolder() + QStringLiteral("/Debug/") + f);
    QVERIFY(both.contains(QLatin1String("template missing")) && both.contains(QLatin1String("second failure")));
    // The dump name must be eight uppercase hex digits followed by .dump. files.first() is the
    // first by name because dumps() sorts them.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}\\.dump$")).match(files.first()).hasMatch());
}

void ErrorsTest::messageLine_data()
{
    QTest::addColumn<QString>("reportText");
    QTest::addColumn<QString>("message");
    // The rows fix how the label is derived. "bad Message: nested" is expected to show as "Error:
    // bad Error: nested". A report with no Message: line gives an empty label. With two Message:
    // lines, the last one is used.
    QTest::newRow("Message: inside the message") << report(QStringLiteral("bad Message: nested")) << "Error: bad Error: nested";
    QTest::newRow("no Message: line") << QStringLiteral("1/2/26 Exception Odd occurred at address 0x2\nCall stack:\n") << "";
    QTest::newRow("the last Message: line") << QStringLiteral("d\nMessage: first\nMessage: last\n") << "Error: last";
}

void ErrorsTest::messageLine()
{
    QFETCH(QString, reportText);
    QFETCH(QString, message);
    QList<Shown> shown;
    expectErrorWindow(&shown);
    handleErrorReport(reportText);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].message, message);
    // The details must hold the report text exactly as it was passed in.
    QCOMPARE(shown[0].details, reportText);
}

void ErrorsTest::sameReportShownOnce()
{
    QList<Shown> shown;
    expectErrorWindow(&shown);
    // The repeat is the identical string, and the test expects a single window for it. The second
    // report differs only in the minute of its time line and must be shown again.
    const QString r = report(QStringLiteral("twice"), QStringLiteral("3/4/26 11:11"));
    handleErrorReport(r);
    handleErrorReport(r);
    QCOMPARE(shown.size(), 1);
    // A different report (a later minute) is shown again.
    expectErrorWindow(&shown);
    handleErrorReport(report(QStringLiteral("twice"), QStringLiteral("3/4/26 11:12")));
    QCOMPARE(shown.size(), 2);
}

void ErrorsTest::nothingWhileAutomationServed()
{
    // The check stays in force for the rest of this test and is reset to nullptr in init. No
    // handler is queued here, so cleanup's pending check holds.
    setOleProcessingCheck([] { return true; });
    handleErrorReport(report(QStringLiteral("during automation")));
    QVERIFY(dumps().isEmpty());  // and no window: no answer was queued, nothing blocked
}

void ErrorsTest::detailsStartCollapsedAtEveryShowing()
{
    QList<Shown> shown;
    int openedHeight = 0;
    // First showing: expand the details, check that the caption becomes "Advanced<<", and record
    // the expanded height. The second handler only records, so it sees how the window starts at
    // the next showing.
    expectErrorWindow(&shown, [&](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("BtnDetails"))->click();
        QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("BtnDetails"))->text(), QStringLiteral("Advanced<<"));
        openedHeight = d->height();
    });
    expectErrorWindow(&shown);
    handleErrorReport(report(QStringLiteral("one")));
    handleErrorReport(report(QStringLiteral("two")));
    QCOMPARE(shown.size(), 2);
    QVERIFY(!shown[1].detailsOpen);
    QCOMPARE(shown[1].detailsButton, QStringLiteral("Advanced>>"));
    // The expanded height must be at least 227. errorWindow()'s height, read after the collapsed
    // second showing, must be below it.
    QVERIFY(openedHeight >= 227);
    QVERIFY(errorWindow()->height() < openedHeight);
}

void ErrorsTest::exceptionInAnEventHandlerReachesTheWindow()
{
    QList<Shown> shown;
    expectErrorWindow(&shown);
    // A zero-delay timer makes the exception leave an event handler inside the event loop, so the
    // ErrorCatchingApplication created in main has to catch it. QTRY_COMPARE keeps the loop
    // running until the window has been shown.
    QTimer::singleShot(0, qApp, [] { throwFromDeepInside(3); });
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown[0].message, QStringLiteral("Error: the disk is on fire"));
    // The report names where it was thrown, not only where it was caught.
    const QString details = shown[0].details;
    QVERIFY2(details.contains(QLatin1String("Exception std::runtime_error occurred in ")), qPrintable(details));
    // The first line of the details must name the function that threw, not only the place where
    // the exception was caught.
    QVERIFY2(details.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("throwFromDeepInside")), qPrintable(details));
    QVERIFY2(details.contains(QLatin1String("tst_errors.cpp")), qPrintable(details));
    QCOMPARE(dumps().size(), 1);
}

void ErrorsTest::reportMailCarriesStepsAndReport()
{
    QList<Shown> shown;
    // This part runs inside the error window's handler, which then accepts. The report button
    // opens TfrmErrorReport, which is answered by the second queued handler.
    expectErrorWindow(&shown, [](QDialog* d) {
        static_cast<TfrmError*>(d)->toggleDetails();
        d->findChild<QPushButton*>(QStringLiteral("BtnReport"))->click();
    });
    QUrl mailed;
    // Captures the URL instead of opening it. It is set back to nullptr right after the report so
    // that later tests do not see it.
    setExternalUrlCatcher([&](const QUrl& url) {
        mailed = url;
        return true;
    });
    DialogHooks::queueDialog(QStringLiteral("TfrmErrorReport"), [](QDialog* d) {
        // The steps text contains &, % and parentheses, which must survive encoding into the
        // mailto query. The compare below uses FullyDecoded values.
        d->findChild<QPlainTextEdit*>(QStringLiteral("MemoDetails"))->setPlainText(QStringLiteral("Added a file & pressed F9 (100%)"));
        d->findChild<QPushButton*>(QStringLiteral("BtnSend"))->click();
        return d->result();
    });
    const QString r = report(QStringLiteral("mail me"));
    handleErrorReport(r);
    setExternalUrlCatcher(nullptr);
    QCOMPARE(mailed.scheme(), QStringLiteral("mailto"));
    const QUrlQuery q(mailed);
    QCOMPARE(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Tallywise %1 Error report").arg(QStringLiteral(TALLYWISE_VERSION)));
    // Expected body: the typed steps, CRLF, "Exception:", CRLF, then the report unchanged.
    QCOMPARE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("Added a file & pressed F9 (100%)\r\nException:\r\n") + r);
}

void ErrorsTest::terminateExitsOneWithoutSaving()
{
    // The same executable runs with --terminate in a child process, so Terminate ends that child
    // rather than the test runner.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALLYWISE_HOME"), m_home.path());
    child.setProcessEnvironment(env);
    // The settings file is removed first, so its absence after an exit code of 1 shows that the
    // changed option was not saved.
    QFile::remove(tw::Paths::settingsFilePath());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--terminate")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY(!QFile::exists(tw::Paths::settingsFilePath()));
}

void ErrorsTest::crashLeavesADumpNamingTheFunction()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALLYWISE_HOME"), m_home.path());
    child.setProcessEnvironment(env);
    // A crashing child must end with CrashExit yet leave exactly one dump under the shared home.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--crash")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QStringList files = dumps();
    QCOMPARE(files.size(), 1);
    const QString dump = readFile(tw::Paths::programFolder() + QStringLiteral("/Debug/") + files.first());
    // The first line of the dump must name the signal, the function and the source file.
    QVERIFY2(dump.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("Exception SEGV occurred in ")), qPrintable(dump));
    QVERIFY2(dump.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("crashInTallywiseTest")), qPrintable(dump));
    QVERIFY2(dump.contains(QLatin1String("Message: Segmentation fault")), qPrintable(dump));
    QVERIFY2(dump.section(QLatin1Char('\n'), 0, 0).contains(QLatin1String("tst_errors.cpp")), qPrintable(dump));
    QVERIFY2(dump.contains(QLatin1String("\n#1 ")), qPrintable(dump));  // the callers follow
}

int main(int argc, char** argv)
{
    // Defaults the Qt platform to offscreen so the windows need no display. A value that is
    // already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The application is created before the arguments are checked, so both child modes also run
    // inside ErrorCatchingApplication.
    ErrorCatchingApplication app(argc, argv);
    // argc == 2 means exactly one argument. The child modes return before qExec, so QtTest never
    // sees --terminate or --crash.
    if (argc == 2 && qstrcmp(argv[1], "--terminate") == 0)
        return childTerminate();
    if (argc == 2 && qstrcmp(argv[1], "--crash") == 0)
        return childCrash();
    ErrorsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errors.moc"
