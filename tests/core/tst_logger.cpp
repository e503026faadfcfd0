// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The log file: one "[date] Level: text" line per entry, and writers in several processes at
// once never write inside each other's lines.
#include "settings/Logger.h"
#include "settings/Paths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {
// Each child process writes this many lines, so the parent expects exactly 2 * kLines lines in the
// shared log.
constexpr int kLines = 400;
constexpr int kLineLength = 20000;  // far beyond any pipe or page buffer

// Builds one log text: kLineLength copies of the letter, a space, then the index. For example,
// payload('A', 3) is 20000 'A's followed by " 3". The index lets the reader check each writer's
// order.
QString payload(QChar c, int i) { return QString(kLineLength, c) + QStringLiteral(" %1").arg(i); }

// Runs in a child process. It stops and returns 1 at the first Information call that reports
// failure, so the parent's exit-code check fails. It returns 0 only after all kLines lines were
// written.
int writeLines(QChar c)
{
    for (int i = 0; i < kLines; ++i)
        if (!Logger::Information(payload(c, i)))
            return 1;
    return 0;
}
} // namespace

class LoggerTest : public QObject {
    Q_OBJECT
private slots:
    void lineFormat();
    void concurrentProcessesNeverInterleave();
    void unwritableLogReportsWhy();
};

// Points TALLYWISE_HOME at a fresh temporary folder, so the log that Paths::logFilePath names
// starts empty and holds only these two entries.
void LoggerTest::lineFormat()
{
    QTemporaryDir home;
    qputenv("TALLYWISE_HOME", home.path().toLocal8Bit());
    QVERIFY(Logger::Error(QStringLiteral("OLE.AnalyzeFile->Boom")));
    QVERIFY(Logger::Warning(QStringLiteral("second")));
    QFile f(Paths::logFilePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    QVERIFY(all.endsWith("\r\n"));
    // Each line ends in CRLF. trimmed() drops the final CRLF, and splitting on '\n' leaves the
    // '\r' on every line but the last. That is why the first pattern ends in \r and the second
    // line is only searched with contains.
    const QList<QByteArray> lines = all.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(QRegularExpression(QStringLiteral("^\\[[^\\]]+\\] Error: OLE\\.AnalyzeFile->Boom\\r$"))
                .match(QString::fromLocal8Bit(lines.at(0)))
                .hasMatch());
    // Warning entries are labelled "Warn", not "Warning".
    QVERIFY(lines.at(1).contains("] Warn: second"));
}

// Starts two copies of this test binary in write mode, one writing 'A' lines and one writing 'B'
// lines. Both get the same TALLYWISE_HOME, so they append to one log at the same time.
void LoggerTest::concurrentProcessesNeverInterleave()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALLYWISE_HOME"), home.path());
    QProcess a, b;
    for (auto [p, letter] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        p->setProcessEnvironment(env);
        // Re-runs this same executable. main sees "--write-log" plus a letter (argc == 3) and
        // calls writeLines instead of the tests.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-log"), QLatin1String(letter)});
    }
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    QFile f(home.filePath(QStringLiteral("Tallywise.log")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Splitting on CRLF with SkipEmptyParts drops the empty piece after the final line end. Any
    // other empty piece would be dropped too.
    const QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 * kLines);
    // Accepts a line only if it holds exactly kLineLength copies of one letter. A line mixing A
    // and B, or cut short, fails to match.
    const QRegularExpression whole(QStringLiteral("^\\[[^\\]]+\\] Info: (A{%1}|B{%1}) (\\d+)$").arg(kLineLength));
    QHash<QString, int> next;  // each writer's lines arrive whole and in its own order
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = whole.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line.left(80) + QStringLiteral("...")));
        const QString who = m.captured(1).left(1);
        // QHash::operator[] inserts 0 for a new key, so each letter's indices must run 0, 1, 2, …
        // with no gap or reordering.
        QCOMPARE(m.captured(2).toInt(), next[who]++);
    }
    // The final counts confirm that each writer's kLines lines all arrived.
    QCOMPARE(next.value(QStringLiteral("A")), kLines);
    QCOMPARE(next.value(QStringLiteral("B")), kLines);
}

void LoggerTest::unwritableLogReportsWhy()
{
    QTemporaryDir home;
    qputenv("TALLYWISE_HOME", home.path().toLocal8Bit());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Tallywise.log")));  // a folder where the file should be
    QString error;
    // Writing must fail because the log path is a folder. The reported error must name the log
    // file.
    QVERIFY(!Logger::Error(QStringLiteral("x"), &error));
    QVERIFY2(error.contains(QStringLiteral("Tallywise.log")), qPrintable(error));
}

// One binary serves two roles: child writer (when given --write-log and a letter) or the test
// runner. QCoreApplication is built first because applicationFilePath needs it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--write-log") == 0)
        return writeLines(QLatin1Char(argv[2][0]));
    LoggerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logger.moc"
