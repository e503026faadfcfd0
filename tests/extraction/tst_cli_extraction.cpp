// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count over the formats read here, run as a separate process.
#include "extractiontest.h"
#include "pdfmaker.h"
#include "word/DocxBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Results of one CLI run, read from its JSON output and its stderr.
struct Run {
    // Stays -1 when the process does not finish within the wait in count, since count returns
    // before setting it.
    int exitCode = -1;
    // Entries of the output's "files" array without an "error" key, in the order the CLI wrote
    // them.
    QJsonArray files;       // the files counted
    QJsonArray notCounted;  // the files listed with an "error"
    // Stderr split into lines, with empty lines dropped.
    QStringList errLines;
};
} // namespace

// Each test writes its fixtures into one temporary folder shared by the whole class and runs the
// program named by TALLYWISE_CLI as a child process.
class TestCliExtraction : public QObject {
    Q_OBJECT
private slots:
    // Skips every test when TALLYWISE_CLI is unset, so the suite passes on machines where the
    // program was not built.
    void initTestCase();
    void countsEachFormat();
    void unknownFormatSkippedByDefault();
    void unknownFormatAsHtml();
    void unreadableFilesFailTheRun();
    void readerModuleMissing_data();
    void readerModuleMissing();

private:
    // Writes into m_dir and returns the path; a write failure ends the whole test process through
    // writeTestFile.
    QString write(const QString& name, const QByteArray& data);
    // An empty program means m_cli; readerModuleMissing passes a copy of the binary instead.
    Run count(const QStringList& args, const QString& program = QString());
    // Shared by all tests, so a later test writing the same name overwrites the earlier file.
    QTemporaryDir m_dir;
    QString m_cli;
};

void TestCliExtraction::initTestCase()
{
    m_cli = qEnvironmentVariable("TALLYWISE_CLI");
    if (m_cli.isEmpty())
        QSKIP("TALLYWISE_CLI is not set");
    QVERIFY(m_dir.isValid());
}

QString TestCliExtraction::write(const QString& name, const QByteArray& data)
{
    return writeTestFile(m_dir.filePath(name), data);
}

Run TestCliExtraction::count(const QStringList& args, const QString& program)
{
    QProcess p;
    // stderr is no terminal: no progress bar, but the notes that --quiet would leave out.
    p.start(program.isEmpty() ? m_cli : program, QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json")} + args);
    Run r;
    // Waits at most 60 s; on timeout the Run keeps exitCode -1 and empty lists, so the caller's
    // comparisons fail instead of hanging.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    // Output that is not a JSON object, or has no "files" key, yields an empty array.
    const QJsonArray all =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("files")).toArray();
    for (const QJsonValue& f : all)
        (f.toObject().contains(QStringLiteral("error")) ? r.notCounted : r.files) << f;
    r.errLines = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

void TestCliExtraction::countsEachFormat()
{
    PdfMaker pdf;
    pdf.pages = {{"A well-", "known fact: 42."}};
    const QStringList files = {
        write(QStringLiteral("a.html"), "<html><script>var x = 1;</script><p>Hello &amp; welcome, 3 friends.</p></html>"),
        write(QStringLiteral("a.xml"), "<a x=\"1\"><b>t</b><c/></a>"),
        write(QStringLiteral("a.c"), "int main() { puts(\"Hello world\"); /* two words */ return 0; }"),
        write(QStringLiteral("a.pdf"), pdf.build()),
        write(QStringLiteral("a.txt"), "A well-known fact: 42."),
    };
    // With comment counting on, the C file counts "Hello world" and the two words of its comment:
    // 2 + 2 = 4, as checked for row 2.
    const Run r = count(QStringList{QStringLiteral("--option"), QStringLiteral("BoxSourcesCountComments=true")} + files);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.errLines.isEmpty(), qPrintable(r.errLines.join(QLatin1Char('\n'))));
    // Rows 0 to 4 below rely on the CLI listing files in the order they were passed.
    QCOMPARE(r.files.size(), 5);
    // JSON numbers come back as doubles and are turned into text, so 3.0 compares as "3"; strings
    // are returned as they are, and a missing caption gives an empty string.
    auto field = [&r](int row, const char* caption) {
        const QJsonValue v = r.files[row].toObject().value(QLatin1String(caption));
        return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
    };
    // "Hello & welcome, 3 friends.": 3 words, 1 number.
    QCOMPARE(field(0, "Only words"), QStringLiteral("3"));
    // 3 words plus the number 3 give 4.
    QCOMPARE(field(0, "Words & numbers"), QStringLiteral("4"));
    // Only the element text "t" is a word; the attribute value and the tag names are not counted.
    QCOMPARE(field(1, "Only words"), QStringLiteral("1"));
    QCOMPARE(field(2, "Only words"), QStringLiteral("4"));
    // The PDF counts as the same sentence in a text file: the hyphen ending its first line stays.
    for (const char* caption : {"Only words", "Words & numbers", "Characters", "Characters in numbers", "Sentences"})
        QCOMPARE(field(3, caption), field(4, caption));
    // "A well-known fact: 42." has 22 characters, of which 3 are spaces; the other 19 match this
    // count.
    QCOMPARE(field(4, "Characters"), QStringLiteral("19"));
}

// Without --unknown-as, files of unknown formats are left out but do not fail the run.
void TestCliExtraction::unknownFormatSkippedByDefault()
{
    const QString unknown1 = write(QStringLiteral("notes.xhtml"), "<p>text</p>");
    const QString unknown2 = write(QStringLiteral("README"), "plain words");
    const QString known = write(QStringLiteral("k.txt"), "known words");
    const Run r = count({unknown1, known, unknown2});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.files.size(), 1);
    QCOMPARE(r.notCounted.size(), 2);
    // Only the first skipped entry has its exact reason checked.
    QCOMPARE(r.notCounted[0].toObject().value(QLatin1String("error")).toString(), QStringLiteral("unknown format, skipped"));
    // Exactly one stderr line for each skipped file, in argument order; the known file adds none.
    QCOMPARE(r.errLines.size(), 2);
    QVERIFY(r.errLines[0].contains(QLatin1String("notes.xhtml")));
    QVERIFY(r.errLines[0].contains(QLatin1String("skipped")));
    QVERIFY(r.errLines[1].contains(QLatin1String("README")));
}

void TestCliExtraction::unknownFormatAsHtml()
{
    // Read as HTML, the two paragraphs give three words.
    const QString unknown = write(QStringLiteral("page.xhtml"), "<p>one two</p><p>three</p>");
    const Run r = count({QStringLiteral("--unknown-as"), QStringLiteral("html"), unknown});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.files.size(), 1);
    QCOMPARE(r.files[0].toObject().value(QLatin1String("Only words")).toInt(), 3);
    QVERIFY(r.errLines.isEmpty());
}

// A PDF that asks for a password and an XML file cut off inside a tag are the two unreadable
// inputs.
void TestCliExtraction::unreadableFilesFailTheRun()
{
    PdfMaker locked;
    locked.pages = {{"secret"}};
    locked.passwordProtected = true;
    const QString pdf = write(QStringLiteral("locked.pdf"), locked.build());
    const QString xml = write(QStringLiteral("broken.xml"), "<a><b>kept</b><c");
    const QString ok = write(QStringLiteral("fine.txt"), "fine");
    const Run r = count({pdf, xml, ok});
    // Unlike skipped unknown formats, a file that cannot be read makes the exit code 1.
    QCOMPARE(r.exitCode, 1);
    // The good file is counted; the two bad ones are listed with their reason, not made-up counts.
    QCOMPARE(r.files.size(), 1);
    QCOMPARE(r.notCounted.size(), 2);
    const QString err = r.errLines.join(QLatin1Char('\n'));
    QVERIFY2(err.contains(QLatin1String("locked.pdf")) && err.contains(QLatin1String("password")), qPrintable(err));
    // The file name must be followed directly by ": damaged".
    QVERIFY2(err.contains(QLatin1String("broken.xml: damaged")), qPrintable(err));
}

// Each row gives the file extension, the document bytes, text that each per-file error must
// contain, and the module that stderr must report as not found.
void TestCliExtraction::readerModuleMissing_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("module");
    PdfMaker pdf;
    pdf.pages = {{"Some text"}};
    QTest::newRow("pdf") << "pdf" << pdf.build() << "PDF reader" << "tallywise-pdf.so";
    QTest::newRow("docx") << "docx" << tw::test::DocxBuilder(tw::test::para("Some text")).zip()
                          << "zip package support" << "tallywise-zip.so";
}

void TestCliExtraction::readerModuleMissing()
{
    // A copy of the program away from its build tree and installation finds no modules: each
    // file that needs one fails with a reason that says so, the other files are still counted.
    QFETCH(QString, extension);
    QFETCH(QByteArray, document);
    QFETCH(QString, what);
    QFETCH(QString, module);
    // The copy lives in a fresh temporary folder, away from the modules the original finds.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString program = bin.filePath(QStringLiteral("tallywise-cli"));
    // Only the executable is copied.
    QVERIFY(QFile::copy(m_cli, program));
    const QString one = write(QStringLiteral("one.") + extension, document);
    const QString two = write(QStringLiteral("two.") + extension, document);
    const QString txt = write(QStringLiteral("three.txt"), "three words here");
    // Where the module is, the same document counts.
    const Run found = count({one});
    QCOMPARE(found.exitCode, 0);
    QCOMPARE(found.files.size(), 1);
    QCOMPARE(found.files[0].toObject().value(QLatin1String("Only words")).toInt(), 2);

    // The text file sits between the two documents, so a failed module load does not stop the
    // files after it.
    const Run r = count({one, txt, two}, program);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.files.size(), 1);
    // "three words here" gives 3.
    QCOMPARE(r.files[0].toObject().value(QLatin1String("Only words")).toInt(), 3);
    QCOMPARE(r.notCounted.size(), 2);
    for (const QJsonValue& v : r.notCounted)
        QVERIFY2(v.toObject().value(QLatin1String("error")).toString().contains(what),
                 qPrintable(v.toObject().value(QLatin1String("error")).toString()));
    const QString err = r.errLines.join(QLatin1Char('\n'));
    QVERIFY2(err.contains(QLatin1String("one.") + extension) && err.contains(QLatin1String("two.") + extension)
                 && err.contains(module + QLatin1String(" not found")),
             qPrintable(err));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCliExtraction)
#include "tst_cli_extraction.moc"
