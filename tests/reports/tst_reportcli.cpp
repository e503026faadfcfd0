// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's reports: count --report/--template/--stats/--force and the templates
// command, run in process with captured streams and a private TALLYWISE_HOME.

#include "cli/CliRun.h"
#include "io/TextFile.h"
#include "testpaths.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using tw::test::runCli;
using Run = tw::test::CliRun;

namespace {

// Returns the file's text, or the marker "<unreadable>" when LoadWideStringFromFile fails, so
// equality checks and positive contains checks fail on a missing report instead of quietly
// comparing an empty string.
QString readText(const QString& file)
{
    QString s;
    return LoadWideStringFromFile(file, s) ? s : QStringLiteral("<unreadable>");
}

} // namespace

// All slots share one private home (m_home) and one work folder (m_work) for the whole run. Files
// one slot leaves in the home stay there for later slots, so templateArgument and templatesCommand
// each set up or clear the Templates folder they rely on.
class TestReportCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reportOfThreeFiles();
    void hostileFileName();
    void neverOverwritesWithoutForce();
    void templateArgument_data();
    void templateArgument();
    void statistics_data();
    void statistics();
    void templatesCommand();

private:
    // m_home is handed to the program through TALLYWISE_HOME; m_work holds the copied fixtures and
    // every output file named through out().
    QTemporaryDir m_home, m_work;
    QStringList m_files;
    QString out(const char* name) const { return m_work.filePath(QLatin1String(name)); }
};

void TestReportCli::initTestCase()
{
    // Fixes the default QLocale so that any number text formatted through it does not depend on
    // the machine running the tests.
    QLocale::setDefault(QLocale::c());
    // This must happen before the first runCli call; templatesCommand later expects "templates
    // folder" to print a path inside this directory.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    // The three copied fixtures are expected in the order alpha, beta, gamma, which
    // reportOfThreeFiles checks in the output.
    m_files = tw::test::copyReportFixtures(m_work.path());
    QCOMPARE(m_files.size(), 3);
}

void TestReportCli::reportOfThreeFiles()
{
    // The currency is given in lower case, and the bold total is expected as "USD 4.80", so it
    // comes out upper-cased in the report.
    const Run r = runCli(QStringList{"count", "--quiet", "--rate", "0.1", "--tax", "20", "--currency", "usd", "--report",
                                  out("three.htm")}
                      + m_files);
    QCOMPARE(r.rc, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QString html = readText(out("three.htm"));
    // The rows in list order, then the totals row of the default template.
    const qsizetype a = html.indexOf(QLatin1String(">alpha.txt</td>")), b = html.indexOf(QLatin1String(">beta.txt</td>")),
                    g = html.indexOf(QLatin1String(">gamma.txt</td>"));
    // a > 0 rules out a missing alpha (-1). The strict chain then forces beta and gamma to be
    // present too, and to appear in argument order.
    QVERIFY(a > 0 && a < b && b < g);
    QVERIFY(html.contains(QLatin1String("Total: 3 file(s)")));
    QVERIFY(html.contains(QLatin1String("<b>USD 4.80</b>")));
    // No placeholder of either family may survive, so every placeholder in the default template
    // was replaced.
    QVERIFY(!html.contains(QLatin1String("%document_")) && !html.contains(QLatin1String("%totals_")));
}

void TestReportCli::hostileFileName()
{
    QTemporaryDir dir;
    // The name combines a tag, an ampersand and both quote kinds, so each must be escaped in the
    // report cell.
    const QString hostile = dir.filePath(QStringLiteral("<img src=x onerror=alert(1)>&'\".txt"));
    QVERIFY(QFile::copy(m_files.first(), hostile));
    const QString report = dir.filePath(QStringLiteral("r.htm"));
    QCOMPARE(runCli({"count", "--quiet", "--report", report, hostile}).rc, 0);
    const QString html = readText(report);
    // The cell must hold <, >, &, ' and " as &lt;, &gt;, &amp;, &#39; and &quot;.
    QVERIFY(html.contains(QLatin1String(">&lt;img src=x onerror=alert(1)&gt;&amp;&#39;&quot;.txt</td>")));
    QVERIFY(!html.contains(QLatin1String("<img")));
}

void TestReportCli::neverOverwritesWithoutForce()
{
    // Both targets are pre-filled with "mine", so a refusal can be proven by the content staying
    // unchanged.
    const QString report = out("kept.htm"), stats = out("kept.txt");
    QVERIFY(SaveWideStringToFile(QStringLiteral("mine"), report));
    Run r = runCli({"count", "--report", report, m_files.first()});
    QCOMPARE(r.rc, 2);
    QVERIFY(r.err.contains(QLatin1String("already exists (use --force to replace it)")));
    QVERIFY(r.out.isEmpty());  // refused before counting
    QCOMPARE(readText(report), QStringLiteral("mine"));

    QVERIFY(SaveWideStringToFile(QStringLiteral("mine"), stats));
    // The same exit code 2 and no-overwrite rule applies to an existing --stats target.
    QCOMPARE(runCli({"count", "--stats", stats, m_files.first()}).rc, 2);
    QCOMPARE(readText(stats), QStringLiteral("mine"));

    // With --force, both existing files are replaced in a single run.
    r = runCli({"count", "--quiet", "--force", "--report", report, "--stats", stats, m_files.first()});
    QCOMPARE(r.rc, 0);
    QVERIFY(readText(report).contains(QLatin1String("alpha.txt")));
    QVERIFY(readText(stats).startsWith(QLatin1String("Tallywise generated statistics")));

    QCOMPARE(runCli({"count", "--report", m_work.path(), m_files.first()}).rc, 2);  // a folder
    // Even with --force, giving the same path to --report and --stats is rejected with exit code
    // 2.
    QCOMPARE(runCli({"count", "--force", "--report", report, "--stats", report, m_files.first()}).rc, 2);
}

void TestReportCli::templateArgument_data()
{
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("expected");
    // Template names in the Templates folder are matched regardless of case and with or without
    // the extension. "words=21;" is the folder template expanded for the first fixture.
    QTest::newRow("template of the folder, by name in other case") << "WORDS ONLY" << 0 << "words=21;";
    QTest::newRow("template of the folder, with extension") << "words only.htm" << 0 << "words=21;";
    // "$WORK" is replaced with the work folder in the test body, so this row passes a full path to
    // a template outside the Templates folder.
    QTest::newRow("a file path") << "$WORK/own.html" << 0 << "[alpha.txt]";
    QTest::newRow("the built-in one") << "default" << 0 << "Rating type: words, report is created by";
    // Both failing rows expect exit code 2. The test body then checks that no report exists and
    // that stderr is not empty.
    QTest::newRow("unknown") << "nothing" << 2 << "";
    QTest::newRow("without --report") << "default" << 2 << "";
}

void TestReportCli::templateArgument()
{
    QFETCH(QString, arg);
    QFETCH(int, rc);
    QFETCH(QString, expected);
    // The template files are rewritten on every row, so each row works no matter what earlier rows
    // or slots left behind.
    const QString folder = m_home.filePath(QStringLiteral("Tallywise/Templates"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(SaveWideStringToFile(QStringLiteral("<!--%document_lines_start%-->words=%document_words%;<!--%document_lines_end%-->"),
                                 folder + QStringLiteral("/Words only.htm")));
    QVERIFY(SaveWideStringToFile(QStringLiteral("<!--%document_lines_start%-->[%document_file_name%]<!--%document_lines_end%-->"),
                                 m_work.filePath(QStringLiteral("own.html"))));
    arg.replace(QLatin1String("$WORK"), m_work.path());
    const QString report = out("templated.htm");
    // Deletes the previous row's report, so that a failing row can be judged by the report's
    // absence.
    QFile::remove(report);
    QStringList args{"count", "--quiet", "--template", arg, m_files.first()};
    // The row is recognised by its data tag. It is the only row run without --report.
    if (QByteArray(QTest::currentDataTag()) != "without --report")
        args << "--report" << report;
    const Run r = runCli(args);
    QCOMPARE(r.rc, rc);
    if (rc == 0)
        QVERIFY2(readText(report).contains(expected), qPrintable(readText(report)));
    else
        QVERIFY(!QFile::exists(report) && !r.err.isEmpty());
}

void TestReportCli::statistics_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("userTemplate");  // written to the program folder as Statistics.<ext>
    QTest::addColumn<QString>("expected");
    // The built-in text statistics use CRLF line ends and a padded label column; 3 is the number
    // of fixture files.
    QTest::newRow("built-in text") << "s.txt" << "" << "Files:                3\r\n";
    QTest::newRow("built-in HTML") << "s.htm" << "" << "<font face=\"Arial\" size=\"2\">&nbsp;34</font>";
    // The user template is picked by the output's extension. A .txt output uses Statistics.txt,
    // and a .html output uses Statistics.htm.
    QTest::newRow("user's text template") << "s2.txt" << "Statistics.txt" << "34 words";
    // "%words% words" expands to "34 words", so %words% is the fixtures' total word count, the
    // same 34 shown in the built-in HTML cell.
    QTest::newRow("user's HTML template") << "s2.html" << "Statistics.htm" << "34 words";
}

void TestReportCli::statistics()
{
    QFETCH(QString, file);
    QFETCH(QString, userTemplate);
    QFETCH(QString, expected);
    // The user template is placed in the home root, not in the Templates folder.
    const QString tmpl = m_home.filePath(userTemplate);
    if (!userTemplate.isEmpty())
        QVERIFY(SaveWideStringToFile(QStringLiteral("%words% words"), tmpl));
    const Run r = runCli(QStringList{"count", "--quiet", "--stats", m_work.filePath(file)} + m_files);
    // Removed before the assertions, so a failing comparison cannot leave the template behind for
    // the next row.
    if (!userTemplate.isEmpty())
        QFile::remove(tmpl);
    QCOMPARE(r.rc, 0);
    const QString text = readText(m_work.filePath(file));
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void TestReportCli::templatesCommand()
{
    const QString folder = m_home.filePath(QStringLiteral("Tallywise/Templates"));
    // Starting with no Templates folder means "list" shows only the built-in entry.
    QDir(folder).removeRecursively();
    Run r = runCli({"templates", "list"});
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.out, QStringLiteral("<Default template>\n"));
    // "folder" prints the path even though the folder was just removed.
    QCOMPARE(runCli({"templates", "folder"}).out.trimmed(), folder);

    // Creates a three-column template with a total only under amount, and retitles the words
    // column "Wörter".
    r = runCli({"templates", "create", "Short", "--columns", "document,words,amount", "--totals", "amount", "--title",
             "words=W\u00f6rter"});
    QCOMPARE(r.rc, 0);
    QCOMPARE(r.out.trimmed(), folder + QStringLiteral("/Short.htm"));
    const QString text = readText(folder + QStringLiteral("/Short.htm"));
    // The header row uses the custom title. The totals row has blank cells for document and words
    // and a right-aligned %totals_amount% cell.
    QVERIFY(text.contains(QStringLiteral("  <td class=\"td1\">W\u00f6rter</td>\r\n  <td class=\"td1\">Amount</td>\r\n\t</tr>")));
    QVERIFY(text.contains(QLatin1String("<td class=\"td3\">&nbsp;</td>\r\n<td class=\"td3\">&nbsp;</td>\r\n"
                                        "<td class=\"td3\" align=\"right\">%totals_amount%</td>")));
    // "show" finds the template by a lower-case name without its extension and prints the file
    // unchanged.
    QCOMPARE(runCli({"templates", "show", "short"}).out, text);

    // Creating over an existing template without --force returns 1, not the 2 given for bad
    // arguments below, and leaves the file as it was.
    r = runCli({"templates", "create", "Short"});
    QCOMPARE(r.rc, 1);
    QVERIFY(r.err.contains(QLatin1String("--force")));
    QCOMPARE(readText(folder + QStringLiteral("/Short.htm")), text);
    QCOMPARE(runCli({"templates", "create", "Short", "--force"}).rc, 0);
    // The forced rebuild has no --columns, and its file contains a "Characters & spaces" column
    // that the three-column version lacked.
    QVERIFY(readText(folder + QStringLiteral("/Short.htm")).contains(QLatin1String(">Characters & spaces</td>")));
    QCOMPARE(runCli({"templates", "create", "Bad", "--columns", "nonsense"}).rc, 2);
    QCOMPARE(runCli({"templates", "create", "Bad", "--totals", "rate"}).rc, 2);  // no totals cell
    // A name that climbs out of the folder is refused with exit code 1 and the save error message.
    r = runCli({"templates", "create", "../outside"});
    QCOMPARE(r.rc, 1);
    QVERIFY(r.err.contains(QLatin1String("Error saving template! Filename may be incorrect!")));

    // rename matches the old name regardless of case and prints the new file name with .htm added.
    QCOMPARE(runCli({"templates", "rename", "short", "Long"}).out, QStringLiteral("Long.htm\n"));
    QVERIFY(SaveWideStringToFile(QStringLiteral("x"), folder + QStringLiteral("/Other.html")));
    // Renaming Other.html to "long" fails while Long.htm exists.
    r = runCli({"templates", "rename", "other", "long"});
    QCOMPARE(r.rc, 1);
    QVERIFY(r.err.contains(QLatin1String("Failed to rename file!")));
    QCOMPARE(runCli({"templates", "delete", "other"}).rc, 0);
    QCOMPARE(runCli({"templates", "list"}).out, QStringLiteral("<Default template>\nLong.htm\n"));
    QCOMPARE(runCli({"templates", "delete", "<Default template>"}).rc, 1);  // no such file to delete
    QVERIFY(runCli({"templates", "show", "default"}).out.startsWith(QLatin1String("<html>\r\n")));
    // A bare "templates" is a usage error (2), while "--help" succeeds.
    QCOMPARE(runCli({"templates"}).rc, 2);
    QCOMPARE(runCli({"templates", "--help"}).rc, 0);
}

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_reportcli.moc"
