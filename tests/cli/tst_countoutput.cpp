// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count: what it writes. JSON with numbers against a golden file, the amounts in
// every format, numbers in the locale asked for, a table aligned for wide names, standard
// input, the ms-words warning, and Ctrl+C while LibreOffice converts.
#include "CliApp.h"
#include "CliRun.h"
#include "InterruptGuard.h"
#include "TextWidth.h"
#include "extraction/office/libreoffice/LibreOfficeServer.h"
#include "odf/OdfFixture.h"
#include "testpaths.h"
#include "workflow/Pipeline.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A process of the group pgid that has not ended (zombies waiting for init count as ended).
bool groupIsRunning(pid_t pgid)
{
    // Scans every /proc entry. Entries that are not processes, or that ended meanwhile, fail to
    // open and are skipped.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid pgrp ...: the fields after the last ')'.
        const QString line = QString::fromLatin1(stat.readAll());
        // The command name in parentheses may itself contain spaces or ")". Splitting starts after
        // the last ")" and its following space, so field 0 is the state, 1 the parent pid and 2
        // the process group.
        const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        // Any process in the group that is not a zombie ("Z") counts as running.
        if (fields.size() > 2 && fields.at(2).toInt() == pgid && fields.at(0) != QLatin1String("Z"))
            return true;
    }
    return false;
}
} // namespace

// Tests what count writes. Some cases run the built program as a child process, with its own
// environment and real signals. Others call tw::cli::run in-process.
class TestCountOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonGolden();
    void amountsInEveryFormat_data();
    void amountsInEveryFormat();
    void numbersInTheLocale_data();
    void numbersInTheLocale();
    void tableAlignsWideNames_data();
    void tableAlignsWideNames();
    void standardInput();
    void msWordsWithoutStoredCountIsSaid_data();
    void msWordsWithoutStoredCountIsSaid();
    void quietLeavesOutNotesNotErrors_data();
    void quietLeavesOutNotesNotErrors();
    void secondInterruptEndsTheProcess();
    void interruptEndsLibreOfficeAtOnce();
    void interruptWhileStandardInputIsAwaited();
    void partsInEveryFormat();

private:
    QString file(const QString& name, const QByteArray& content);
    QProcess* cli(const QStringList& args, const QStringList& env = {});
    QTemporaryDir m_dir;
    // Paths of two fixtures made in initTestCase, which QtTest runs before any test function.
    QString m_hello, m_numbers;
};

void TestCountOutput::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // "Hello world. Bye!" has 3 words, which the amount tests price at 0.30.
    m_hello = file(QStringLiteral("hello.txt"), "Hello world. Bye!");
    m_numbers = file(QStringLiteral("numbers.txt"), "Pi is 3.14 exactly.");
}

QString TestCountOutput::file(const QString& name, const QByteArray& content)
{
    return tw::test::writeFixture(m_dir, name, content);
}

// The program run as a user runs it, in the environment given (LANG=..., LC_NUMERIC=...).
QProcess* TestCountOutput::cli(const QStringList& args, const QStringList& env)
{
    // Parented to the test object, so it is deleted with it. Callers wait on it themselves.
    auto* p = new QProcess(this);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // LC_ALL and LC_NUMERIC are dropped and LANG is set to C.UTF-8 first, so the output is in the
    // C locale unless env overrides it.
    e.remove(QStringLiteral("LC_ALL"));
    e.remove(QStringLiteral("LC_NUMERIC"));
    e.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const QString& kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p->setProcessEnvironment(e);
    // Starts asynchronously. TW_CLI_PATH is the path of the built program.
    p->start(QStringLiteral(TW_CLI_PATH), args);
    return p;
}

void TestCountOutput::jsonGolden()
{
    // Three paths are given, and the middle one does not exist.
    QProcess* p = cli({"count", "--format", "json", "-j", "1", "--rate", "0.1", "--tax", "19", "--discount", "10",
                       "--currency", "usd", m_hello, m_dir.filePath(QStringLiteral("missing.txt")), m_numbers});
    QVERIFY(p->waitForFinished(30000));
    // The missing file makes the exit code 1, but all three rows are still written.
    QCOMPARE(p->exitCode(), 1);  // the missing file
    QString out = QString::fromUtf8(p->readAllStandardOutput());
    // The temporary folder changes every run. It is replaced by "DIR" so the golden file can hold
    // fixed paths.
    out.replace(m_dir.path(), QStringLiteral("DIR"));
    QFile golden(QStringLiteral(TW_TEST_DATA_DIR "/cli/count.json"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString expected = QString::fromUtf8(golden.readAll());
    // On a mismatch the actual output is printed in full, so the difference can be seen.
    if (out != expected)
        qWarning().noquote() << "got:\n" << out;
    QCOMPARE(out, expected);
    // And a JSON parser reads it: the key order is the column order.
    const QJsonObject root = QJsonDocument::fromJson(out.toUtf8()).object();
    // The missing file has a row too, which gives 3.
    QCOMPARE(root.value(QStringLiteral("files")).toArray().size(), 3);
}

void TestCountOutput::amountsInEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("expected");  // texts the output holds
    // 8 words and numbers at 0.10: 0.80; discount 10%: 0.08; tax 19% of 0.72: 0.1368; total 0.8568.
    QTest::newRow("table") << "table"
                           << QStringList{"Amount", "0.30", "0.50", "Net amount:           0.80 USD",
                                          "Discount amount:      0.08 USD", "Tax amount:           0.14 USD",
                                          "Total amount:         0.86 USD"};
    // Each CSV line starts with an empty first field. The per-file row keeps four decimals (0.27 ×
    // 19% = 0.0513, and 0.27 + 0.0513 = 0.3213), while the totals row has two.
    QTest::newRow("csv") << "csv"
                         << QStringList{",File name,Amount,Discount amount,Tax amount,Total amount\n",
                                        ",hello.txt,0.30,0.03,0.0513,0.3213\n", ",Totals,0.80,0.08,0.14,0.86\n"};
}

void TestCountOutput::amountsInEveryFormat()
{
    QFETCH(QString, format);
    QFETCH(QStringList, expected);
    QProcess* p = cli({"count", "--format", format, "--rate", "0.1", "--tax", "19", "--discount", "10", "--currency",
                       "usd", m_hello, m_numbers});
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitCode(), 0);
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    // Each fragment is checked on its own. On failure the whole output is printed.
    for (const QString& e : expected)
        QVERIFY2(out.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + out));
}

void TestCountOutput::numbersInTheLocale_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("totals");  // the CSV's totals row
    // Under a German locale the decimal separator is a comma, so fields with a decimal part are
    // quoted to keep the CSV columns intact.
    const QString german = QStringLiteral("3,3,\"0,00%\",15,17,,,\"0,31\",2,\"0,02\"");
    const QString point = QStringLiteral("3,3,0.00%,15,17,,,0.31,2,0.02");
    QTest::newRow("C") << QStringList{} << QStringList{} << point;
    QTest::newRow("German") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{} << german;
    // A rate written with a decimal comma is accepted under the German locale. The expected totals
    // row is the same as in the row without --rate.
    QTest::newRow("German, a German rate") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"--rate", "0,08"} << german;
    // LC_NUMERIC=C takes precedence over LANG for numbers.
    QTest::newRow("German, LC_NUMERIC=C") << QStringList{"LANG=de_DE.UTF-8", "LC_NUMERIC=C"} << QStringList{} << point;
    // --locale takes precedence over the environment.
    QTest::newRow("German, --locale C") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"--locale", "C"} << point;
    // --locale alone switches to German numbers even when the environment is C.
    QTest::newRow("--locale de_DE") << QStringList{} << QStringList{"--locale", "de_DE"} << german;
}

void TestCountOutput::numbersInTheLocale()
{
    QFETCH(QStringList, env);
    QFETCH(QStringList, options);
    QFETCH(QString, totals);
    QProcess* p = cli(QStringList{"count", "--format", "csv"} + options + QStringList{m_hello}, env);
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitCode(), 0);
    // Empty lines are skipped, so the last line is the totals row.
    const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.last().startsWith(totals), qPrintable(lines.last()));
}

void TestCountOutput::tableAlignsWideNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("options");
    // The CJK and Hangul names use characters that take two terminal columns each, so character
    // counts and display columns differ.
    QTest::newRow("Japanese and ASCII names") << QStringList{"\u65E5\u672C\u8A9E\u306E\u540D\u524D.txt", "a.txt"}
                                              << QStringList{};
    QTest::newRow("Hangul, with paths") << QStringList{"\uD55C\uAD6D\uC5B4.txt", "long-ascii-name.txt"}
                                        << QStringList{"--paths"};
}

void TestCountOutput::tableAlignsWideNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, options);
    QStringList files;
    for (const QString& n : names)
        files << file(n, "Two words.");
    QString out, err;
    QTextStream so(&out), se(&err);
    QCOMPARE(tw::cli::run(QStringList{"tallywise-cli", "count", "--quiet"} + options + files, so, se), 0);
    so.flush();
    const QStringList lines = out.split(QLatin1Char('\n'));
    // Each row's first count ends in the column where the header's "Only words" ends.
    const QString header = lines.at(0);
    // The header column ends where "Only words" (10 characters) ends, measured in display columns
    // with tw::cli::DisplayWidth.
    const int end = tw::cli::DisplayWidth(header.left(header.indexOf(QLatin1String("Only words")) + 10));
    for (int i = 1; i <= names.size(); ++i) {
        const QString& row = lines.at(i);
        // Without --paths a row shows the file name. With --paths it shows the full path.
        QVERIFY2(row.contains(options.isEmpty() ? names.at(i - 1) : files.at(i - 1)), qPrintable(row));
        // Finds the first double space after the name, then skips spaces to the first count. This
        // assumes the names contain no double spaces.
        qsizetype at = row.indexOf(QLatin1String("  "));
        while (row.at(at) == QLatin1Char(' '))
            ++at;
        // Measured up to and including that digit, the width must match the header's end column,
        // which means the count is right-aligned under its header.
        QCOMPARE(tw::cli::DisplayWidth(row.left(at + 1)), end);  // "2" is the row's only words
    }
}

void TestCountOutput::standardInput()
{
    // "-" appears before and after hello.txt. Standard input is read once and its row comes first.
    QProcess* p = cli({"count", "--format", "json", "-", m_hello, "-"});
    QVERIFY(p->waitForStarted());
    p->write("Text from a pipe. Three sentences? Yes!\n");
    // Closing the write channel gives the program end of input, so it can finish reading.
    p->closeWriteChannel();
    QVERIFY(p->waitForFinished(30000));
    QCOMPARE(p->exitCode(), 0);
    const QJsonArray files =
        QJsonDocument::fromJson(p->readAllStandardOutput()).object().value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);  // "-" twice is one text
    const QJsonObject piped = files.at(0).toObject();
    QCOMPARE(piped.value(QStringLiteral("File path")).toString(), QStringLiteral("-"));
    QCOMPARE(piped.value(QStringLiteral("File name")).toString(), QStringLiteral("-"));
    // 7 words and 3 sentences in the piped line.
    QCOMPARE(piped.value(QStringLiteral("Only words")).toInt(), 7);
    QCOMPARE(piped.value(QStringLiteral("Sentences")).toInt(), 3);
    QCOMPARE(files.at(1).toObject().value(QStringLiteral("File name")).toString(), QStringLiteral("hello.txt"));
}

void TestCountOutput::msWordsWithoutStoredCountIsSaid_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("note");  // empty: none
    // The document's path comes from the test data folder.
    const QString docx = QStringLiteral(TW_TEST_DATA_DIR "/word/report.docx");  // stores no word count
    // A plain text file cannot carry a stored word count, so --rating-type ms-words prices it at 0
    // and says so.
    QTest::newRow("a text file") << m_hello << QStringList{"--rating-type", "ms-words"}
                                 << "hello.txt: not a word-processor document: --rating-type ms-words prices it 0";
    QTest::newRow("a document without statistics")
        << docx << QStringList{"--rating-type", "ms-words"}
        << "report.docx: the document stores no word count (LibreOffice and other programs may not write one)";
    // An empty note means stderr must be completely empty.
    QTest::newRow("another rating type") << docx << QStringList{"--rating-type", "words"} << QString();
}

void TestCountOutput::msWordsWithoutStoredCountIsSaid()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, note);
    QString out, err;
    QTextStream so(&out), se(&err);
    // The exit code is 0 even when a note is printed.
    QCOMPARE(tw::cli::run(QStringList{"tallywise-cli", "count", "--quiet"} + options + QStringList{file}, so, se), 0);
    se.flush();
    if (note.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.contains(note), qPrintable(err));
}

// -q and --quiet must behave alike. Without either, notes appear.
void TestCountOutput::quietLeavesOutNotesNotErrors_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("notes");
    QTest::newRow("default") << QStringList{} << true;
    QTest::newRow("-q") << QStringList{"-q"} << false;
    QTest::newRow("--quiet") << QStringList{"--quiet"} << false;
}

void TestCountOutput::quietLeavesOutNotesNotErrors()
{
    QFETCH(QStringList, options);
    QFETCH(bool, notes);
    const QString odd = file(QStringLiteral("odd.zzq"), "Odd format.");
    QString out, err;
    QTextStream so(&out), se(&err);
    // One file of unknown type, one missing file and one normal file.
    const int rc = tw::cli::run(QStringList{"tallywise-cli", "count", "--format", "json"} + options
                                    + QStringList{odd, m_dir.filePath(QStringLiteral("gone.txt")), m_hello},
                                so, se);
    so.flush();
    se.flush();
    // The missing file alone causes exit code 1. The skipped format does not change it.
    QCOMPARE(rc, 1);  // the missing file
    // The "unknown format" note is printed only without quiet. The missing-file error is printed
    // in every row.
    QCOMPARE(err.contains(QLatin1String("odd.zzq: unknown format, skipped")), notes);
    QVERIFY2(err.contains(QLatin1String("gone.txt: no such file")), qPrintable(err));
    // Either way the skipped file is in the output, with its reason.
    const QJsonArray files = QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("files")).toArray();
    // All three paths have rows. The skipped one comes first, with its reason under "error".
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.at(0).toObject().value(QStringLiteral("error")).toString(), QStringLiteral("unknown format, skipped"));
}

void TestCountOutput::secondInterruptEndsTheProcess()
{
    // In a child of its own: the second Ctrl+C ends the process it arrives in.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        tw::AnalysisSession session;
        tw::cli::InterruptGuard guard(session);
        raise(SIGINT);
        // Exit code 3 means the first interrupt did not set both flags.
        if (!guard.interrupted() || !session.cancelRequested())
            _exit(3);
        raise(SIGINT);
        // Exit code 4 would mean the second SIGINT did not end the child.
        _exit(4);  // not reached
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // If the child exited normally, its exit code is shown in the failure message.
    QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(WEXITSTATUS(status))));
    // The child must have been ended by SIGINT itself, not by another signal.
    QCOMPARE(WTERMSIG(status), SIGINT);
}

void TestCountOutput::interruptEndsLibreOfficeAtOnce()
{
    // Skipped on machines where tw::LibreOfficeServer::findOffice finds no LibreOffice.
    if (tw::LibreOfficeServer::findOffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    // Two texts, then a legacy file: LibreOffice starts for it, and Ctrl+C comes meanwhile.
    const QString legacy = file(QStringLiteral("legacy.doc"), QByteArray(4096, 'x'));
    QProcess* p = cli({"count", "-j", "1", "--format", "json", m_hello, m_numbers, legacy},
                      {QStringLiteral("TALLYWISE_HOME=") + m_dir.filePath(QStringLiteral("home"))});
    QVERIFY(p->waitForStarted());
    // LibreOffice's bridge is the program's child: once it runs, the texts are counted.
    const QString childrenFile = QStringLiteral("/proc/%1/task/%1/children").arg(p->processId());
    QElapsedTimer t;
    t.start();
    QString children;
    while (children.isEmpty() && t.elapsed() < 30000 && p->state() == QProcess::Running) {
        QThread::msleep(20);
        QFile f(childrenFile);
        if (f.open(QIODevice::ReadOnly))
            children = QString::fromLatin1(f.readAll()).trimmed();
    }
    QVERIFY2(!children.isEmpty(), "LibreOffice was not started");
    // The first child's pid is used later as the process group to check.
    const pid_t bridge = children.section(QLatin1Char(' '), 0, 0).toInt();
    QThread::msleep(300);
    // The SIGINT goes to the program, not to LibreOffice.
    QCOMPARE(::kill(pid_t(p->processId()), SIGINT), 0);
    t.restart();
    QVERIFY(p->waitForFinished(30000));
    // Not the quarter minute a graceful LibreOffice quit takes.
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    // Exit code 130 is 128 plus SIGINT's number 2, the usual code for a process ended by Ctrl+C.
    QCOMPARE(p->exitCode(), 130);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    // The two text files were counted before the interrupt, and the message says so.
    QVERIFY2(err.contains(QLatin1String("cancelled after 2 of 3 files")), qPrintable(err));
    QVERIFY2(!err.contains(QLatin1String("legacy.doc:")), qPrintable(err));  // no error for the file cancelled
    const QJsonArray files =
        QJsonDocument::fromJson(p->readAllStandardOutput()).object().value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 3);
    // The cancelled file still has its row, marked as not counted.
    QCOMPARE(files.at(2).toObject().value(QStringLiteral("error")).toString(), QStringLiteral("not counted: cancelled"));
    // Nothing of LibreOffice's process group is left running.
    QTRY_VERIFY_WITH_TIMEOUT(!groupIsRunning(bridge), 5000);
}

void TestCountOutput::interruptWhileStandardInputIsAwaited()
{
    // "-" makes the program wait on standard input, which this test never writes or closes.
    QProcess* p = cli({"count", m_hello, "-"});
    QVERIFY(p->waitForStarted());
    // Nothing is written to its standard input: it waits there (in poll) until Ctrl+C.
    const QString syscall = QStringLiteral("/proc/%1/syscall").arg(p->processId());
    QElapsedTimer t;
    t.start();
    bool waiting = false;
    while (!waiting && t.elapsed() < 30000 && p->state() == QProcess::Running) {
        QThread::msleep(20);
        QFile f(syscall);
        if (!f.open(QIODevice::ReadOnly))
            QSKIP("this system does not show a process's system call");
        const QByteArray number = f.readAll().split(' ').value(0);
        waiting = number == "7" || number == "271";  // poll, ppoll (x86-64)
    }
    if (!waiting)
        QSKIP("the waiting system call is not known on this platform");
    // The signal is sent only once the process is known to be blocked in poll or ppoll.
    QCOMPARE(::kill(pid_t(p->processId()), SIGINT), 0);
    QVERIFY(p->waitForFinished(5000));
    // NormalExit with exit code 130 means the program handled the signal and exited by itself,
    // rather than being killed by it.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 130);
    // The message names standard input as what was being waited for.
    QVERIFY(QString::fromUtf8(p->readAllStandardError()).contains(QLatin1String("cancelled while standard input")));
}

// --parts: a line per part in the table, "parts" in JSON, two columns a part in CSV; the parts
// add up to the file's row, in every format and with -j 1 as with -j 2.
void TestCountOutput::partsInEveryFormat()
{
    // The ODT has a body paragraph ("Body words here 12."), a footnote of 3 words ("A foot note")
    // and a page header of 2 words ("Head line").
    const QString doc = m_dir.filePath(QStringLiteral("parts.odt"));
    QVERIFY(twtest::writeOdt(
        doc,
        "<text:p>Body words here 12.<text:note text:note-class=\"footnote\"><text:note-citation>1"
        "</text:note-citation><text:note-body><text:p>A foot note</text:p></text:note-body></text:note>"
        "</text:p>",
        QByteArray(),
        "<style:master-page style:name=\"Standard\"><style:header><text:p>Head line</text:p>"
        "</style:header></style:master-page>"));
    QString jsonOne;
    // The same run with one and with two jobs must give byte-identical JSON.
    for (const char* jobs : {"1", "2"}) {
        QProcess* p = cli({"count", "--parts", "--format", "json", "-j", QLatin1String(jobs), doc, m_hello});
        QVERIFY(p->waitForFinished(30000));
        QCOMPARE(p->exitCode(), 0);
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        if (jobs == QLatin1String("1"))
            jsonOne = out;
        else
            QCOMPARE(out, jsonOne);
    }
    const QJsonArray files =
        QJsonDocument::fromJson(jsonOne.toUtf8()).object().value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    const QJsonObject row = files.at(0).toObject();
    const QJsonObject parts = row.value(QStringLiteral("parts")).toObject();
    // QJsonObject::keys() returns the keys sorted, so this is the alphabetical set of parts, not
    // their output order.
    QCOMPARE(parts.keys(), (QStringList{"body", "footnotes", "headers"}));
    // For each of the four counts, the values of all parts must add up to the file's own row.
    for (const char* column : {"Only words", "Words & numbers", "Characters", "Characters & spaces"}) {
        const QString key = QLatin1String(column);
        int sum = 0;
        for (const QString& part : parts.keys())
            sum += parts.value(part).toObject().value(key).toInt();
        QCOMPARE(sum, row.value(key).toInt());
    }
    QCOMPARE(parts.value(QStringLiteral("footnotes")).toObject().value(QStringLiteral("Only words")).toInt(), 3);
    QCOMPARE(parts.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Only words")).toInt(), 2);
    // A plain text is all body.
    QCOMPARE(files.at(1).toObject().value(QStringLiteral("parts")).toObject().keys(), QStringList{"body"});

    QProcess* table = cli({"count", "--parts", doc});
    QVERIFY(table->waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(table->readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY(lines.at(1).startsWith(QLatin1String("parts.odt")));
    QVERIFY2(lines.at(2).startsWith(QLatin1String("  Body ")), qPrintable(lines.at(2)));
    QVERIFY(lines.at(3).startsWith(QLatin1String("  Headers and footers ")));
    QVERIFY(lines.at(4).startsWith(QLatin1String("  Footnotes and endnotes ")));

    QProcess* csv = cli({"count", "--parts", "--format", "csv", doc});
    QVERIFY(csv->waitForFinished(30000));
    const QStringList rows = QString::fromUtf8(csv->readAllStandardOutput()).split(QLatin1Char('\n'));
    // The header and first data row are split on plain commas. This relies on no field containing
    // a comma, which holds in the C locale these runs use.
    const QStringList header = rows.at(0).split(QLatin1Char(','));
    const QStringList values = rows.at(1).split(QLatin1Char(','));
    // Part columns are named "<part>: <column>".
    const qsizetype footnotes = header.indexOf(QStringLiteral("Footnotes and endnotes: Words & numbers"));
    // Greater than 0, because index 0 is the first column, not a part column.
    QVERIFY(footnotes > 0);
    QCOMPARE(values.at(footnotes), QStringLiteral("3"));
    // The header must have 46 fields in all, written as 28 + 18.
    QCOMPARE(header.size(), 28 + 18);
}

// A QCoreApplication-based test main with no GUI.
QTEST_GUILESS_MAIN(TestCountOutput)
#include "tst_countoutput.moc"
