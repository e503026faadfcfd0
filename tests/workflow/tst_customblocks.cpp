// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Custom text blocks: extract and remove, line by line, match case, trailing spaces, the
// separator count, and analysis scripts.
#include "counting/CustomBlocks.h"
#include "io/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

// Registers BlockAction so it can serve as a data column type.
Q_DECLARE_METATYPE(tw::BlockAction)

class TestCustomBlocks : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void trailingSpaces_data();
    void trailingSpaces();
    void extractedBlocksCount();
    void scriptParsing();
    void scriptRunsInOrder();
    void addToBatchLines();
    void matchCaseApplicable_data();
    void matchCaseApplicable();
    void scriptFiles();
};

void TestCustomBlocks::commands_data()
{
    QTest::addColumn<BlockAction>("action");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("lineByLine");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("separators");

    // Short names keep the rows readable; X extracts and R removes.
    const BlockAction X = BlockAction::Extract, R = BlockAction::Remove;
    const QString braces = QStringLiteral("abc {hello} def {world} ghi");
    // Extract blanks everything outside the blocks and keeps each block in its place. In this
    // example, 27 characters minus the two 7-character blocks leaves 13 blanked, which matches the
    // separator count.
    QTest::newRow("extract keeps blocks in place") << X << false << false << false << "{" << "}" << braces
                                                   << "    {hello}     {world}    " << 13;
    // Remove blanks the 14 characters of the two blocks, and the 14 matches the separator count.
    QTest::newRow("remove blanks blocks") << R << false << false << false << "{" << "}" << braces
                                          << "abc         def         ghi" << 14;
    // When no block is found, extract leaves an empty text.
    QTest::newRow("extract: start never occurs") << X << false << false << false << "#" << "" << "abc" << "" << 0;
    // A start without a following end is not a block, so extract leaves nothing.
    QTest::newRow("extract: no end after start") << X << false << false << false << "{" << "}" << "abc {def" << ""
                                                 << 2;
    // An empty end closes the block at the end of its line. CR LF stays in place.
    QTest::newRow("extract line by line") << X << false << true << false << "#" << "" << "a #b\r\nc #d\r\n"
                                          << "  #b\r\n  #d\r\n" << 8;
    QTest::newRow("extract line by line: last line without break loses its block")
        << X << false << true << false << "#" << "" << "a #b\r\nc #d" << "  #b\r\n    " << 8;
    QTest::newRow("extract line by line: one line without break") << X << false << true << false << "#" << ""
                                                                   << "x #y" << "" << 2;
    // An empty start opens the block at the start of the line, and the block runs through ";". So
    // "a;b" becomes "a; ".
    QTest::newRow("extract line by line, end text only") << X << false << true << false << "" << ";"
                                                         << "a;b\r\nc;d" << "a; \r\nc; " << 5;
    // By default case is ignored, so "<B>" matches "<b>".
    QTest::newRow("extract ignores case") << X << false << false << false << "<B>" << "</B>" << "a <b>X</b> c"
                                          << "  <b>X</b>  " << 4;
    QTest::newRow("extract matching case") << X << true << false << false << "<B>" << "</B>" << "a <b>X</b> c"
                                           << "" << 0;
    // When both texts are empty, extract keeps the whole text, while remove empties it.
    QTest::newRow("extract, both texts empty: unchanged") << X << false << false << false << "" << "" << "a b"
                                                          << "a b" << 0;
    // Extract first turns " x" into three blanks; the trailing-space pass then drops them before
    // CR LF.
    QTest::newRow("extract then trailing spaces") << X << false << false << true << "{" << "}"
                                                  << "{a}  x\r\n{b}" << "{a}\r\n{b}" << 5;
    // Remove leaves an unterminated block as it stands.
    QTest::newRow("remove: unterminated block stays") << R << false << false << false << "{" << "}"
                                                      << "a {b} c {d" << "a     c {d" << 3;
    // An empty end makes the removed block run to the end of the text.
    QTest::newRow("remove to the end of the text") << R << false << false << false << "#" << "" << "ab #cd"
                                                   << "ab    " << 3;
    QTest::newRow("remove line by line") << R << false << true << false << "//" << "" << "a // x\r\nb // y"
                                         << "a     \r\nb     " << 8;
    // In line-by-line mode a block must open and close on one line; the block that crosses a line
    // break is kept.
    QTest::newRow("remove line by line: block across lines stays")
        << R << false << true << false << "{" << "}" << "a {b\r\nc} d {e} f" << "a {b\r\nc} d     f" << 3;
    QTest::newRow("remove, both texts empty: text emptied") << R << false << false << false << "" << ""
                                                            << "a b" << "" << 0;
    QTest::newRow("blanking keeps CR and LF and counts them") << R << false << false << false << "[" << "]"
                                                              << "a[\r\n]b" << "a \r\n b" << 4;
}

void TestCustomBlocks::commands()
{
    QFETCH(BlockAction, action);
    QFETCH(bool, matchCase);
    QFETCH(bool, lineByLine);
    QFETCH(bool, trailing);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, separators);

    CustomBlockSettings s;
    // The member order differs from the column order: action, match case, trailing spaces, line by
    // line, then the start and end texts.
    s.command = {action, matchCase, trailing, lineByLine, {start, end}};
    int count = 0;
    ProcessCustomBlocks(text, count, s);
    QCOMPARE(text, expected);
    QCOMPARE(count, separators);
}

void TestCustomBlocks::trailingSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Only spaces before a CR are dropped. Lines ending in a lone LF are left unchanged.
    QTest::newRow("before CR LF") << "a   \r\nb" << "a\r\nb";
    QTest::newRow("no CR: unchanged") << "a   \nb   " << "a   \nb   ";
    // The first character of a line is never dropped, even when it is a space.
    QTest::newRow("first character stays") << "   \r\nx" << " \r\nx";
    // A bare CR counts as a line end too.
    QTest::newRow("every line") << "a \rb  \r\n" << "a\rb\r\n";
    // Spaces at the very end of the text, with no CR after them, remain.
    QTest::newRow("end of text untouched") << "a \r\nb  " << "a\r\nb  ";
}

void TestCustomBlocks::trailingSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    RemoveTrailingSpaces(text);
    QCOMPARE(text, expected);
}

void TestCustomBlocks::extractedBlocksCount()
{
    // The separator count makes up for the blanks: the example text then counts no spaces.
    QString text = QStringLiteral("abc {hello} def {world} ghi");
    int count = 0;
    CustomBlockSettings s;
    // The default settings extract brace blocks, as the default command written by AddToBatchLines
    // shows.
    ProcessCustomBlocks(text, count, s);
    // The result "    {hello}     {world}    " holds 13 spaces, the same as the count, so the
    // difference is zero.
    QCOMPARE(text.count(QLatin1Char(' ')) - count, 0);
    // 27 characters minus 13 spaces leaves the 14 characters of the two blocks.
    QCOMPARE(text.size() - text.count(QLatin1Char(' ')), 14);
}

void TestCustomBlocks::scriptParsing()
{
    // The script shows the parsing rules. Lines outside [begin] and [end] are ignored. Lines are
    // trimmed. Keys ignore case, and a value keeps everything after the first colon, as "a:b"
    // does.
    const QString script = QStringLiteral(
        "ignored line\n"
        "  [begin]  \n"
        "  ACTION:1\n"
        "  matchcase:1\n"
        "  removespaces:0\n"
        "  linebreaks:2\n"
        "  start:a:b\n"
        "  end:c\n"
        "[end]\n"
        "[begin]\n"
        "  action:0\n"
        "  removespaces:1\n"
        "[end]\n"
        "[begin]\n"
        "  action:0\n"
        "  removespaces:0\n"
        "  linebreaks:0\n"
        "[end]\n");
    const QVector<CustomBlockCommand> c = ParseScript(script);
    // The third command is valid but is also dropped, so parsing stops at the first invalid
    // command.
    QCOMPARE(c.size(), 1);  // the second command lacks "linebreaks": the batch ends there
    QCOMPARE(c[0].action, BlockAction::Remove);
    QVERIFY(c[0].matchCase);
    QVERIFY(!c[0].removeTrailingSpaces);
    QVERIFY(c[0].lineByLine);
    QCOMPARE(c[0].block.Opening, QStringLiteral("a:b"));
    QCOMPARE(c[0].block.Closing, QStringLiteral("c"));

    // A non-numeric action rejects the command.
    QCOMPARE(ParseScript(QStringLiteral("[begin]\naction:x\nremovespaces:0\nlinebreaks:0\n[end]")).size(), 0);
    // A command without [end] is rejected.
    QCOMPARE(ParseScript(QStringLiteral("[begin]\naction:0\nremovespaces:0\nlinebreaks:0\n")).size(), 0);
    // CR LF line ends are accepted. Start and end are optional, and match case defaults to off.
    const auto noTexts = ParseScript(QStringLiteral("[begin]\r\naction:0\r\nremovespaces:0\r\nlinebreaks:0\r\n[end]"));
    QCOMPARE(noTexts.size(), 1);
    QVERIFY(noTexts[0].block.Opening.isEmpty() && noTexts[0].block.Closing.isEmpty());
    QVERIFY(!noTexts[0].matchCase);
}

void TestCustomBlocks::scriptRunsInOrder()
{
    CustomBlockSettings s;
    // With a batch enabled, the script's commands run in order on the text.
    s.batchEnabled = true;
    s.command.block = {QStringLiteral("#"), QString()};  // the dialog's own command is not used
    s.script = QStringLiteral(
        "[begin]\naction:0\nremovespaces:0\nlinebreaks:0\nstart:{\nend:}\n[end]\n"
        "[begin]\naction:1\nremovespaces:0\nlinebreaks:0\nstart:(\nend:)\n[end]\n");
    QString text = QStringLiteral("x {a (b) c} y");
    int count = 0;
    ProcessCustomBlocks(text, count, s);
    // First, extract keeps "{a (b) c}" and blanks 4 characters. Then remove blanks "(b)", 3 more,
    // which gives the count of 4 + 3.
    QCOMPARE(text, QStringLiteral("  {a     c}  "));
    QCOMPARE(count, 4 + 3);

    s.script.clear();  // batch on with an empty script: nothing applies
    text = QStringLiteral("x {a} y");
    count = 0;
    ProcessCustomBlocks(text, count, s);
    QCOMPARE(text, QStringLiteral("x {a} y"));
    QCOMPARE(count, 0);
}

void TestCustomBlocks::addToBatchLines()
{
    // A default command is written as extract with braces and all flags 0. The call without the
    // flag writes no matchcase line.
    CustomBlockCommand c;
    QCOMPARE(AddToBatchLines(c, false),
             QStringList({"[begin]", "  action:0", "  removespaces:0", "  linebreaks:0", "  start:{", "  end:}", "[end]"}));
    // The order is action, match case, trailing spaces, line by line, then the start and end
    // texts. The empty end writes no "end:" line.
    c = {BlockAction::Remove, true, true, true, {QStringLiteral("Rem"), QString()}};
    const QStringList lines = AddToBatchLines(c, true);
    QCOMPARE(lines, QStringList({"[begin]", "  action:1", "  matchcase:1", "  removespaces:1", "  linebreaks:1",
                                 "  start:Rem", "[end]"}));
    // Parsing the written lines gives back every field, so writing and parsing agree.
    const QVector<CustomBlockCommand> back = ParseScript(lines);
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].action, c.action);
    QCOMPARE(back[0].matchCase, c.matchCase);
    QCOMPARE(back[0].removeTrailingSpaces, c.removeTrailingSpaces);
    QCOMPARE(back[0].lineByLine, c.lineByLine);
    QCOMPARE(back[0].block.Opening, c.block.Opening);
    QCOMPARE(back[0].block.Closing, c.block.Closing);
}

void TestCustomBlocks::matchCaseApplicable_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("enabled");
    // Match case is offered only when one of the texts holds a letter that has case.
    QTest::newRow("braces") << "{" << "}" << false;
    QTest::newRow("digits and marks") << "1#" << "<>" << false;
    QTest::newRow("letter in start") << "<b>" << "" << true;
    QTest::newRow("letter in end") << "" << "Ä" << true;
    // Both this row and the next lie outside the Basic Multilingual Plane, so they are stored as
    // surrogate pairs; only the Deseret character is a cased letter.
    QTest::newRow("Deseret letter") << QStringLiteral("\U00010400") << "" << true;
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << "" << false;
}

void TestCustomBlocks::matchCaseApplicable()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, enabled);
    QCOMPARE(MatchCaseApplicable(start, end), enabled);
}

void TestCustomBlocks::scriptFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // .tas is appended only when missing; an existing extension in any case is kept.
    QCOMPARE(ScriptFileName(QStringLiteral("a/x")), QStringLiteral("a/x.tas"));
    QCOMPARE(ScriptFileName(QStringLiteral("a/x.TAS")), QStringLiteral("a/x.TAS"));

    // The guillemets are non-ASCII, so the round trip also checks the text encoding.
    const QStringList lines = AddToBatchLines({BlockAction::Extract, false, false, false, {"«", "»"}}, true);
    const QString path = dir.filePath(QStringLiteral("s.tas"));
    QString error;
    QVERIFY2(SaveScriptFile(path, lines, &error), qPrintable(error));
    QStringList back;
    QVERIFY(LoadScriptFile(path, back, &error));
    QCOMPARE(back, lines);

    // A script written as UTF-16 with a byte-order mark reads the same.
    const QString wide = dir.filePath(QStringLiteral("w.tas"));
    // The lines are joined with CR LF and written in the wide format with a byte-order mark;
    // loading must split them back the same way.
    QVERIFY(SaveWideStringToFile(lines.join(QStringLiteral("\r\n")), wide));
    QVERIFY(LoadScriptFile(wide, back));
    QCOMPARE(back, lines);

    // A missing file fails and fills the error text.
    QVERIFY(!LoadScriptFile(dir.filePath(QStringLiteral("missing.tas")), back, &error));
    QVERIFY(!error.isEmpty());
    // Saving into a folder that does not exist fails.
    QVERIFY(!SaveScriptFile(dir.filePath(QStringLiteral("no/such/folder.tas")), lines, &error));
}

QTEST_GUILESS_MAIN(TestCustomBlocks)
#include "tst_customblocks.moc"
