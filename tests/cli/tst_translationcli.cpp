// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Translation files on the command line: the flags that choose their text, the counts of units
// as paragraphs, the export of what is counted, and the one-line error of a damaged file.
#include "CliApp.h"
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using tw::test::runCli;
using tw::test::writeFixture;

namespace {

// Two units without a sentence end each: counted as two sentences, not one running on.
const QByteArray kPo = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                       "msgid \"Open the file\"\nmsgstr \"Datei öffnen\"\n\n"
                       "#, fuzzy\nmsgid \"Close the window\"\nmsgstr \"Fenster\"\n\n"
                       "msgid \"Quit now\"\nmsgstr \"\"\n";

// Parses the JSON that the count command prints and returns the first object of its "files" array.
// Output that is not JSON, or that has no such array, gives an empty object, so the counts read as
// 0 and the comparisons fail.
QJsonObject firstFile(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("files")).toArray().at(0).toObject();
}

}  // namespace

// Each slot runs the command line through runCli and checks its exit code, standard output or
// standard error. The fixtures go into one temporary directory that all slots share.
class TestTranslationCli : public QObject {
    Q_OBJECT
private slots:
    // Stops the run at once when the temporary directory could not be made, since every fixture
    // written into it would then fail.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void flags_data();
    void flags();
    void badFlagValue();
    void exportsWhatIsCounted();
    void damagedFileIsAnError();
    void helpNamesTheFlags();

private:
    // Lives as long as the test object; the fixtures written into it are removed with it.
    QTemporaryDir m_dir;
};

// Expected counts of kPo, row by row. The source texts are 3 + 3 + 2 = 8 words in 3 units. The
// targets "Datei öffnen" and "Fenster" are 3 words in 2 units, and the empty msgstr adds nothing.
// "both" adds these to 11 words and 5 sentences. The units still to translate are the fuzzy one
// and the empty one, 3 + 2 = 5 words. The two stored options give the same 3 and 2 as the target
// flag. The header's empty msgid adds nothing in any row.
void TestTranslationCli::flags_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("sentences");
    QTest::newRow("source by default") << QStringList() << 8 << 3;
    QTest::newRow("target") << QStringList{"--translation-text", "target"} << 3 << 2;
    QTest::newRow("both") << QStringList{"--translation-text", "both"} << 11 << 5;
    QTest::newRow("source to translate") << QStringList{"--to-translate-only"} << 5 << 2;
    QTest::newRow("as a stored option") << QStringList{"--option", "RadioTranslationTarget=true", "--option",
                                                       "RadioTranslationSource=false"}
                                        << 3 << 2;
}

// Writes the same ui.po for each row, overwriting the previous one. The row's flags go between the
// fixed arguments and the file path.
void TestTranslationCli::flags()
{
    QFETCH(QStringList, args);
    QFETCH(int, words);
    QFETCH(int, sentences);
    const QString po = writeFixture(m_dir, QStringLiteral("ui.po"), kPo);
    const tw::test::CliRun r = runCli(QStringList{"count", "--quiet", "--format", "json"} + args + QStringList{po});
    QCOMPARE(r.rc, 0);
    const QJsonObject file = firstFile(r.out);
    QCOMPARE(file.value(QStringLiteral("Only words")).toInt(), words);
    QCOMPARE(file.value(QStringLiteral("Sentences")).toInt(), sentences);
}

// An unknown value of --translation-text must give exit code 2 and an error that names the flag.
// The test never writes x.po.
void TestTranslationCli::badFlagValue()
{
    const tw::test::CliRun r = runCli({"count", "--translation-text", "middle", "x.po"});
    QCOMPARE(r.rc, 2);
    QVERIFY2(r.err.contains(QLatin1String("--translation-text")), qPrintable(r.err));
}

// Export and count share the two filters. The output is trimmed, so a final line break does not
// matter.
void TestTranslationCli::exportsWhatIsCounted()
{
    const QString po = writeFixture(m_dir, QStringLiteral("exp.po"), kPo);
    const tw::test::CliRun r = runCli({"export", "--to-translate-only", "--translation-text", "target", po});
    QCOMPARE(r.rc, 0);
    // Only the fuzzy entry has a target among the units still to translate.
    QCOMPARE(r.out.trimmed(), QStringLiteral("Fenster"));
}

// The damaged file comes first, so the good one after it must still be counted. The run gives exit
// code 1 and exactly one line on standard error, with the file name and its parse position. Both
// files appear in the JSON in command-line order, and the second has the same 8 source words as
// the default row of flags.
void TestTranslationCli::damagedFileIsAnError()
{
    const QString bad = writeFixture(m_dir, QStringLiteral("bad.xlf"), "<xliff version=\"1.2\">\n<file>\n</xliff>");
    const QString good = writeFixture(m_dir, QStringLiteral("good.po"), kPo);
    const tw::test::CliRun r = runCli({"count", "--format", "json", bad, good});
    QCOMPARE(r.rc, 1);
    // SkipEmptyParts keeps a final line feed from counting as a second line.
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QLatin1String("bad.xlf")) && lines[0].contains(QLatin1String("line 3: mismatched tag")),
             qPrintable(lines[0]));
    // The damaged file is listed with its reason, not with counts of nothing.
    const QJsonArray files = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    QVERIFY(files[0].toObject().value(QStringLiteral("error")).toString().contains(QLatin1String("mismatched tag")));
    QCOMPARE(files[1].toObject().value(QStringLiteral("Only words")).toInt(), 8);
}

// Help for the count command exits with 0 and must name both translation flags on standard output.
void TestTranslationCli::helpNamesTheFlags()
{
    const tw::test::CliRun r = runCli({"count", "--help"});
    QCOMPARE(r.rc, 0);
    QVERIFY(r.out.contains(QLatin1String("--translation-text")));
    QVERIFY(r.out.contains(QLatin1String("--to-translate-only")));
}

// Defines main with a QCoreApplication and runs the private slots in declaration order. The moc
// include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTranslationCli)
#include "tst_translationcli.moc"
