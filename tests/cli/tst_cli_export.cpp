// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli export: the text the core's export gives for the same files (UTF-8 on standard
// output, the program's UTF-16 form in a file), the flags it shares with count, and the exit
// statuses of count.
#include "CliApp.h"
#include "CliRun.h"
#include "extraction/pdfmaker.h"

#include "workflow/PathList.h"
#include "workflow/TextExport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using tw::test::runCli;
using tw::test::writeFixture;

namespace {

// An unreadable or missing file gives an empty array, so a comparison cannot tell it from an empty
// file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the bytes expected in an -o file: the FF FE byte order mark, then each UTF-16 code unit
// low byte first, so A (0x0041) gives 41 00; no byte is added at the end.
QByteArray utf16File(const QString& text)
{
    QByteArray b("\xFF\xFE", 2);
    for (const QChar c : text) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

} // namespace

// The program's export text is compared with what TextExportJob gives for the same files, so the
// command line must not change the text.
class CliExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameTextAsTheCore_data();
    void sameTextAsTheCore();
    void intoAFile();
    void programWritesUtf8();
    void exitStatus_data();
    void exitStatus();
    void outputEqualToInputRefused();
    void helpListsTheFlags();

private:
    // The core's export of files with the options of a fresh run.
    QString coreText(const QStringList& files, bool withoutNumbers, const QStringList& optionNames = {})
    {
        // A fresh session: only the options named here, each set to true, differ from the
        // defaults.
        tw::AnalysisSession session;
        for (const QString& o : optionNames)
            session.ctx.options.set(o, true);
        tw::TextExportSettings s;
        s.files = files;
        s.withoutNumbers = withoutNumbers;
        const tw::TextExportResult r = tw::TextExportJob(session, s).run();
        // A failed export returns a marker with its error, so a comparison shows the reason
        // instead of matching an empty text.
        return r.status == tw::TextExportStatus::Done ? r.text : QStringLiteral("<failed: %1>").arg(r.error);
    }

    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QStringList m_files;  // word, pdf, text, html
};

void CliExportTest::initTestCase()
{
    // Every run of this test process then uses a home folder that starts empty and is removed
    // afterwards.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    // The a- to d- prefixes make name order the same as the order of m_files.
    const QString word = m_dir.filePath(QStringLiteral("a-notes.docx"));
    QVERIFY(QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/word/notes.docx"), word));
    PdfMaker pdf;
    pdf.pages = {{QStringLiteral("A page of 3 lines."), QStringLiteral("Tabs\tand 42 numbers.")}, {QStringLiteral("Two.")}};
    // CRLF line ends, a tab, numerals and the UTF-8 bytes of the text checked in
    // sameTextAsTheCore; the literal is split because \x9Fe would be read as one hex escape.
    m_files << word << writeFixture(m_dir, QStringLiteral("b-page.pdf"), pdf.build())
            << writeFixture(m_dir, QStringLiteral("c-plain.txt"), "Plain 1st line,\tthen 2.5 more\r\nGr\xC3\xB6\xC3\x9F" "e 7.\r\n")
            << writeFixture(m_dir, QStringLiteral("d-page.html"), "<html><body><p>Web 2024 text</p></body></html>");
}

// With or without numbers, each for a list of files and for the folder holding them.
void CliExportTest::sameTextAsTheCore_data()
{
    QTest::addColumn<bool>("withoutNumbers");
    QTest::addColumn<bool>("folder");
    QTest::newRow("with numbers, files") << false << false;
    QTest::newRow("without numbers, files") << true << false;
    QTest::newRow("with numbers, folder") << false << true;
    QTest::newRow("without numbers, folder") << true << true;
}

void CliExportTest::sameTextAsTheCore()
{
    QFETCH(bool, withoutNumbers);
    QFETCH(bool, folder);
    QStringList files = m_files;
    // The a- to d- names now sort the other way, so output sorted by name would not match.
    std::reverse(files.begin(), files.end());  // list order, not name order
    QStringList args{QStringLiteral("export"), QStringLiteral("--quiet")};
    if (withoutNumbers)
        args << QStringLiteral("--without-numbers");
    if (folder) {
        files.clear();
        // The expected text is built from FindFiles's list, so the folder run must read the same
        // files in the same order.
        QVERIFY(tw::FindFiles(m_dir.path(), true, files));
        args << m_dir.path();
    } else {
        args << files;
    }
    const tw::test::CliRun r = runCli(args);
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.err, QString());
    const QString expected = coreText(files, withoutNumbers);
    // Checks on the expected text itself, so two failed or empty exports cannot pass the
    // comparison below: the docx was read and the UTF-8 bytes were decoded.
    QVERIFY(expected.contains(QStringLiteral("First paragraph with a note")));
    QVERIFY(expected.contains(QStringLiteral(u"Gr\u00F6\u00DFe")));
    QCOMPARE(r.out, expected);
    QCOMPARE(expected.contains(QStringLiteral("2024")), !withoutNumbers);
}

// -o writes the UTF-16 form with nothing on standard output, and three jobs must not change the
// order of the files.
void CliExportTest::intoAFile()
{
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("text.txt"));
    tw::test::CliRun r = runCli(QStringList{QStringLiteral("export"), QStringLiteral("-o"), target, QStringLiteral("-j"),
                                            QStringLiteral("3"), QStringLiteral("--numerals-as-numbers")}
                                + m_files);
    QCOMPARE(r.rc, 0);
    QVERIFY(r.out.isEmpty());
    const QByteArray written = readBytes(target);
    // The core gets --numerals-as-numbers as its internal option name.
    QCOMPARE(written, utf16File(coreText(m_files, false, {QStringLiteral("BoxCountWordWithNumsAsNums.Checked")})));

    // An existing file is kept without --force and replaced with it.
    r = runCli({QStringLiteral("export"), QStringLiteral("-o"), target, QStringLiteral("--without-numbers"), m_files[2]});
    // Refused as a usage error, and the target keeps its bytes.
    QCOMPARE(r.rc, 2);
    QVERIFY2(r.err.contains(QStringLiteral("already exists")), qPrintable(r.err));
    QCOMPARE(readBytes(target), written);
    r = runCli({QStringLiteral("export"), QStringLiteral("--force"), QStringLiteral("--output"), target,
                QStringLiteral("--without-numbers"), m_files[2]});
    QCOMPARE(r.rc, 0);
    QCOMPARE(readBytes(target), utf16File(coreText({m_files[2]}, true)));
    // "-" is standard output.
    r = runCli({QStringLiteral("export"), QStringLiteral("-o"), QStringLiteral("-"), m_files[2]});
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.out, coreText({m_files[2]}, false));
    // Only text.txt is left: no file named - and no hidden or temporary leftovers.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("text.txt")});
}

// Unlike -o, standard output gets UTF-8; the long timeout allows for the real process and its
// default jobs.
void CliExportTest::programWritesUtf8()
{
    // The program itself, with its default number of jobs, on standard output.
    QProcess p;
    p.start(QStringLiteral(TW_CLI_PATH), QStringList{QStringLiteral("export"), QStringLiteral("--quiet")} + m_files);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), coreText(m_files, false).toUtf8());
}

// Exit status 0 when every file is read, 1 when a file is not exported, 2 for usage errors; the
// capital words are placeholders replaced in exitStatus.
void CliExportTest::exitStatus_data()
{
    QTest::addColumn<QStringList>("args");  // FILES stands for the four files
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("err");       // a part of standard error
    QTest::addColumn<bool>("textOut");      // the good files' text is written
    const QString files = QStringLiteral("FILES");
    QTest::newRow("all read") << QStringList{files} << 0 << QString() << true;
    // A missing file is reported by its name and the other files are still exported.
    QTest::newRow("missing file") << QStringList{files, QStringLiteral("NOPE")} << 1 << QStringLiteral("missing.txt: no such file")
                                  << true;
    QTest::newRow("only missing") << QStringList{QStringLiteral("NOPE")} << 1 << QStringLiteral("no file was exported")
                                  << false;
    QTest::newRow("unknown format skipped") << QStringList{files, QStringLiteral("ODD")} << 1
                                            << QStringLiteral("unknown format") << true;
    QTest::newRow("unknown format read") << QStringList{QStringLiteral("--unknown-as"), QStringLiteral("text"), files,
                                                        QStringLiteral("ODD")}
                                         << 0 << QString() << true;
    // Unlike a missing file, a damaged one leaves standard output empty even with four good files
    // beside it.
    QTest::newRow("damaged file") << QStringList{files, QStringLiteral("DAMAGED")} << 1
                                  << QStringLiteral("nothing written") << false;
    QTest::newRow("no files") << QStringList{} << 2 << QStringLiteral("no files given") << false;
    // Count-only flags are refused for export as usage errors.
    QTest::newRow("pricing flag") << QStringList{QStringLiteral("--rate"), QStringLiteral("0.1"), files} << 2
                                  << QStringLiteral("--rate does not apply to export") << false;
    QTest::newRow("report flag") << QStringList{QStringLiteral("--words"), QStringLiteral("w.txt"), files} << 2
                                 << QStringLiteral("--words does not apply") << false;
    QTest::newRow("unknown flag") << QStringList{QStringLiteral("--nope"), files} << 2 << QStringLiteral("nope")
                                  << false;
    QTest::newRow("output is a folder") << QStringList{QStringLiteral("-o"), QStringLiteral("DIR"), files} << 2
                                        << QStringLiteral("is a folder") << false;
    QTest::newRow("output folder missing") << QStringList{QStringLiteral("-o"), QStringLiteral("DIR/no/x.txt"), files}
                                           << 2 << QStringLiteral("no such folder") << false;
}

void CliExportTest::exitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, rc);
    QFETCH(QString, err);
    QFETCH(bool, textOut);
    // Fixtures for a row go into their own folder, not into m_dir, which the folder rows read.
    QTemporaryDir extra;
    QStringList expanded{QStringLiteral("export")};
    // FILES becomes the four files, NOPE a path that does not exist, ODD and DAMAGED fresh
    // fixtures; other arguments get DIR replaced by the row's folder.
    for (const QString& a : args) {
        if (a == QLatin1String("FILES"))
            expanded << m_files;
        else if (a == QLatin1String("NOPE"))
            expanded << extra.filePath(QStringLiteral("missing.txt"));
        else if (a == QLatin1String("ODD"))
            expanded << writeFixture(extra, QStringLiteral("notes.odd"), "Odd words.");
        else if (a == QLatin1String("DAMAGED"))
            expanded << writeFixture(extra, QStringLiteral("broken.docx"), "PK\x03\x04 not a document");
        else
            expanded << QString(a).replace(QStringLiteral("DIR"), extra.path());
    }
    const tw::test::CliRun r = runCli(expanded);
    QCOMPARE(r.rc, rc);
    // contains() of an empty string is true, so rows without error text check only the exit
    // status.
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    if (textOut)
        QVERIFY2(r.out.startsWith(coreText({m_files[0]}, false)), qPrintable(r.out.left(200)));
    else
        QCOMPARE(r.out, QString());
}

// The target is c-plain.txt inside the folder given as input; even with --force this is refused
// with 2 and the file keeps its bytes.
void CliExportTest::outputEqualToInputRefused()
{
    const QByteArray before = readBytes(m_files[2]);
    const tw::test::CliRun r =
        runCli({QStringLiteral("export"), QStringLiteral("--force"), QStringLiteral("-o"), m_files[2], m_dir.path()});
    QCOMPARE(r.rc, 2);
    QVERIFY2(r.err.contains(tw::kExportTargetInListText), qPrintable(r.err));
    QCOMPARE(readBytes(m_files[2]), before);
}

void CliExportTest::helpListsTheFlags()
{
    const tw::test::CliRun usage = runCli({QStringLiteral("--help")});
    // The newline and two-space indent match the entry in the command list, not any mention of
    // export.
    QVERIFY(usage.out.contains(QStringLiteral("\n  export ")));
    const tw::test::CliRun help = runCli({QStringLiteral("help"), QStringLiteral("export")});
    QCOMPARE(help.rc, 0);
    QCOMPARE(runCli({QStringLiteral("export"), QStringLiteral("--help")}).out, help.out);
    // Flags shared with count are listed; pricing and report flags of count are not.
    for (const char* flag : {"--without-numbers", "--output", "--force", "--unknown-as", "--jobs", "--script",
                             "--blocks-start", "--numerals-as-numbers", "--option", "--quiet"})
        QVERIFY2(help.out.contains(QLatin1String(flag)), flag);
    for (const char* flag : {"--rate", "--format", "--report", "--words", "--invoice"})
        QVERIFY2(!help.out.contains(QLatin1String(flag)), flag);
}

QTEST_GUILESS_MAIN(CliExportTest)
#include "tst_cli_export.moc"
