// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli metadata: one report line per file in the order given, exit 0 when every file
// was treated, 1 when any was not (the others are still treated), 2 on usage errors.

#include "cli/CliRun.h"
#include "tools/MetadataFixtures.h"


#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using tw::test::runCli;
using namespace twtest;

// Runs the metadata subcommand in process through runCli for most checks, and once through the
// installed program so that the real exit status is checked as well.
class TestMetadataCli : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so each test starts with its own empty
    // temporary folder.
    void init();
    void treatsEveryFile();
    void keepStreams();
    void failuresGiveExitOne();
    void usageErrors_data();
    void usageErrors();
    void help();
    void programExitCode();

private:
    // Replaced in init before each test; the unique_ptr destroys the previous QTemporaryDir, which
    // by default removes that folder and its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMetadataCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Gives a package and a plain text file to one run and expects one report line for each, in
// argument order.
void TestMetadataCli::treatsEveryFile()
{
    const QString docx = m_dir->filePath(QStringLiteral("letter.docx"));
    QVERIFY(writeDocx(docx) && ageOfficePackage(docx));
    const QString txt = m_dir->filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(txt, "notes"));
    // Gives the text file one extra stream; keepStreams shows that it is named
    // user.xdg.origin.url.
    QVERIFY(markDownload(txt));
    // The ampersand in the title tests XML escaping: core.xml must then hold it as &amp;.
    const auto r = runCli({QStringLiteral("metadata"), QStringLiteral("--title"), QStringLiteral("New & Title"),
                           QStringLiteral("--author"), QStringLiteral("Ann"), QStringLiteral("--company"),
                           QStringLiteral("ACME"), docx, txt});
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.err, QString());
    // The text file has no document properties, but its single stream is still counted and
    // removed.
    QCOMPARE(r.out, docx + QStringLiteral(": properties rewritten; no extra streams\n") + txt
                        + QStringLiteral(": no document properties; 1 stream removed\n"));
    const QHash<QString, QByteArray> parts = packageParts(docx);
    const QByteArray core = parts.value(QStringLiteral("docprops/core.xml"));
    QVERIFY(core.contains("<dc:title>New &amp; Title</dc:title>"));
    QVERIFY(core.contains("<dc:creator>Ann</dc:creator>"));
    // No trace of the fixture's old values may remain, not even beside the new ones.
    QVERIFY(!core.contains("Old"));
    QVERIFY(parts.value(QStringLiteral("docprops/app.xml")).contains("<Company>ACME</Company>"));
    // The custom properties part is dropped as a whole, not just emptied.
    QVERIFY(!parts.contains(QStringLiteral("docprops/custom.xml")));
    QCOMPARE(streamNames(txt), QStringList());
}

// With --keep-streams the stream survives, and the report line leaves out the streams clause
// altogether.
void TestMetadataCli::keepStreams()
{
    const QString txt = m_dir->filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(txt, "notes"));
    QVERIFY(markDownload(txt));
    const auto r = runCli({QStringLiteral("metadata"), QStringLiteral("--keep-streams"), txt});
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.out, txt + QStringLiteral(": no document properties\n"));
    QCOMPARE(streamNames(txt), QStringList{QStringLiteral("user.xdg.origin.url")});
}

// Four files fail in different ways, except the last; the exit code is 1, yet the good file is
// still rewritten and every line keeps its argument order.
void TestMetadataCli::failuresGiveExitOne()
{
    const QString missing = m_dir->filePath(QStringLiteral("missing.docx"));
    const QString locked = m_dir->filePath(QStringLiteral("locked.docx"));
    QVERIFY(writeDocx(locked));
    // Mode 0444 makes the package read-only, so the tool must report it and leave it untouched.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0444) == 0);
    // Bytes taken before the run, so the file can later be shown to be byte for byte unchanged.
    const QByteArray lockedBytes = fileBytes(locked);
    const QString damaged = m_dir->filePath(QStringLiteral("damaged.docx"));
    QVERIFY(writeFile(damaged, "not a package"));
    const QString good = m_dir->filePath(QStringLiteral("good.docx"));
    QVERIFY(writeDocx(good));
    const auto r = runCli({QStringLiteral("metadata"), QStringLiteral("--author"), QStringLiteral("Ann"), missing,
                           locked, damaged, good});
    QCOMPARE(r.rc, 1);
    // SkipEmptyParts drops the empty piece after the final newline, so the list holds exactly one
    // entry per file.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{
                        missing + QStringLiteral(": not changed: the file does not exist"),
                        locked + QStringLiteral(": not changed: the file is read-only"),
                        damaged + QStringLiteral(": properties not changed: the document is damaged or not of the kind "
                                                 "its name says; no extra streams"),
                        good + QStringLiteral(": properties rewritten; no extra streams"),
                    }));
    QCOMPARE(fileBytes(locked), lockedBytes);
    QCOMPARE(fileBytes(damaged), QByteArray("not a package"));
}

// Each row gives the arguments after "metadata" and a piece of text that standard error must
// contain.
void TestMetadataCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no files") << QStringList{QStringLiteral("--title"), QStringLiteral("T")}
                              << QStringLiteral("no files given");
    // 256 characters, one above the limit of 255, so this is the shortest value that is rejected.
    QTest::newRow("too long") << QStringList{QStringLiteral("--company"), QString(256, QLatin1Char('c')),
                                             QStringLiteral("x.docx")}
                              << QStringLiteral("--company: the company is longer than 255 characters");
    // \x07 is a control character inside an otherwise ordinary title.
    QTest::newRow("control character") << QStringList{QStringLiteral("--title"), QStringLiteral("a\x07"),
                                                      QStringLiteral("x.docx")}
                                       << QStringLiteral("--title: the title holds a character");
    QTest::newRow("unknown flag") << QStringList{QStringLiteral("--colour"), QStringLiteral("x.docx")}
                                  << QStringLiteral("unknown option '--colour'");
    // The flag comes after the file and has no value, so flags are still read after file names.
    QTest::newRow("value missing") << QStringList{QStringLiteral("x.docx"), QStringLiteral("--title")}
                                   << QStringLiteral("Missing value after '--title'");
}

// A usage error must give exit code 2 and print no report line, even though x.docx is named.
void TestMetadataCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const auto r = runCli(QStringList{QStringLiteral("metadata")} + args);
    QCOMPARE(r.rc, 2);
    // Matches a substring, so other text may surround the message; standard error is printed if
    // the check fails.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

void TestMetadataCli::help()
{
    const auto own = runCli({QStringLiteral("metadata"), QStringLiteral("--help")});
    QCOMPARE(own.rc, 0);
    for (const char* flag : {"--title", "--subject", "--author", "--keywords", "--comments", "--category", "--manager",
                             "--company", "--keep-streams"})
        QVERIFY2(own.out.contains(QLatin1String(flag)), flag);
    QVERIFY(own.out.startsWith(QLatin1String("Usage: tallywise-cli metadata [options] FILE...")));
    QCOMPARE(runCli({QStringLiteral("help"), QStringLiteral("metadata")}).out, own.out);
    // The newline, the two leading spaces and the two trailing spaces pin how the subcommand
    // appears in the global command list.
    QVERIFY(runCli({QStringLiteral("--help")}).out.contains(QLatin1String("\n  metadata FILE...  ")));
}

void TestMetadataCli::programExitCode()
{
    // The installed program's status, as a script sees it.
    QProcess p;
    // TW_CLI_PATH is a compile-time macro naming the built executable, so this checks the process
    // status rather than runCli's return value.
    p.start(QStringLiteral(TW_CLI_PATH),
            {QStringLiteral("metadata"), m_dir->filePath(QStringLiteral("missing.doc"))});
    // Fails the test if the program has not finished within 60 seconds.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             m_dir->filePath(QStringLiteral("missing.doc")) + QStringLiteral(": not changed: the file does not exist\n"));
}

// GUILESS main: these tests need no GUI application object.
QTEST_GUILESS_MAIN(TestMetadataCli)
#include "tst_metadatacli.moc"
