// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Program sources: which extensions are sources, and the literals and comments cut out of them.
#include "extraction/ProgramSource.h"

#include <QtTest>

using namespace tw;

namespace {
// Pieces joined by "|" in place of the U+0000 U+0020 separators, for readable expectations.
QString readable(QString res)
{
    // The length 2 is given because the separator starts with U+0000, where a plain C string would
    // end; each NUL-space pair becomes one "|", so "Hello\0 note\0 " reads "Hello|note|".
    return res.replace(QLatin1String("\0 ", 2), QLatin1String("|"));
}
} // namespace

// Each slot ending in _data fills a table whose rows QtTest feeds, one run per row, to the slot of
// the same name without the suffix.
class TestProgramSource : public QObject {
    Q_OBJECT
private slots:
    void extensions_data();
    void extensions();
    void pieces_data();
    void pieces();
    void options_data();
    void options();
    void appendsToExistingText();
};

void TestProgramSource::extensions_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<int>("position");
    // An entry's index plus one is the position IsProgramSourceExtension must return, so ".PAS"
    // gives 1 and ".JS" gives 10; the loop bound 10 is the table's length.
    const char* table[] = {".PAS", ".DPR", ".DPK", ".DFM", ".XFM", ".C", ".CPP", ".PHP", ".JAVA", ".JS"};
    for (int i = 0; i < 10; ++i)
        QTest::newRow(table[i]) << QString::fromLatin1(table[i]) << i + 1;
    // ".js" still gives 10, so the match ignores case; the rows after it all expect 0, including
    // ".PAS" without its dot and the empty string.
    QTest::newRow("lower case") << ".js" << 10;
    QTest::newRow("header") << ".H" << 0;
    QTest::newRow("project group") << ".BPG" << 0;
    QTest::newRow("project") << ".DPROJ" << 0;
    QTest::newRow("no dot") << "PAS" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestProgramSource::extensions()
{
    QFETCH(QString, ext);
    QFETCH(int, position);
    QCOMPARE(IsProgramSourceExtension(ext), position);
}

void TestProgramSource::pieces_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("pieces");  // each piece followed by "|"
    QTest::newRow("pascal string and brace comment") << ".PAS" << "Caption := 'Hello'; {note}\r\n" << "Hello|note|";
    QTest::newRow("pascal star comment") << ".DPR" << "x (* star *) y" << " star |";
    // Neither the carriage return nor the line feed after "// c1" ends up in the piece, so it is "
    // c1" and the next piece is the string "a".
    QTest::newRow("pascal line comment eats the line feed") << ".PAS" << "// c1\r\nx := 'a';" << " c1|a|";
    // 'It''s' comes out as the two pieces "It" and "s": the doubled quote closes one string and
    // opens the next, rather than standing for one quote.
    QTest::newRow("pascal doubled quote splits") << ".PAS" << "s := 'It''s';" << "It|s|";
    // An unclosed comment runs to the end of the source and keeps its CR LF.
    QTest::newRow("pascal unterminated comment") << ".PAS" << "x := 1; { rest\r\nof file" << " rest\r\nof file|";
    QTest::newRow("pascal unterminated string") << ".DFM" << "Caption = 'open" << "open|";
    // An opening quote or brace as the last character yields no piece at all, not the empty piece
    // of the "empty literal" row.
    QTest::newRow("pascal opening as last character") << ".PAS" << "x := '" << "";
    QTest::newRow("pascal brace as last character") << ".PAS" << "x {" << "";
    QTest::newRow("c string and line comment") << ".C" << "printf(\"Hi there\"); // done\r\nx;" << "Hi there| done|";
    QTest::newRow("c block comment") << ".CPP" << "int a; /* block */ int b;" << " block |";
    QTest::newRow("c unterminated block comment") << ".JAVA" << "a = \"s\"; /* never" << "s|";
    QTest::newRow("c unterminated string") << ".JS" << "a = \"never" << "";
    // A backslash does not escape the quote: the first string ends at the quote right after it,
    // giving "say \", and the next two quotes make an empty piece, hence "say \\||".
    QTest::newRow("c escaped quote ends early") << ".C" << "p(\"say \\\"hi\\\"\");" << "say \\||";
    QTest::newRow("comment opening inside a string") << ".PHP" << "$u = \"http://x\";" << "http://x|";
    // An empty literal still gets its separator, so the result is the single "|".
    QTest::newRow("empty literal") << ".C" << "s = \"\";" << "|";
    QTest::newRow("line feed ends a line comment") << ".C" << "// one\nputs(\"a\");" << " one|a|";
    QTest::newRow("line comment on the last line") << ".JS" << "x(); // end" << " end|";
    QTest::newRow("no literals or comments") << ".CPP" << "int main() { return 0; }" << "";
    QTest::newRow("empty source") << ".PAS" << "" << "";
}

void TestProgramSource::pieces()
{
    QFETCH(QString, ext);
    QFETCH(QString, source);
    QFETCH(QString, pieces);
    QString res;
    int usefullChars = 0;
    ExtractTextFromProgramSource(res, source, ext, usefullChars);
    QCOMPARE(readable(res), pieces);
    // The count grows by two per piece, whatever the piece's length: "Hello|note|" has two pieces,
    // so usefullChars must be 4.
    QCOMPARE(usefullChars, 2 * int(pieces.count(QLatin1Char('|'))));
}

void TestProgramSource::options_data()
{
    QTest::addColumn<bool>("strings");
    QTest::addColumn<bool>("comments");
    QTest::addColumn<QString>("pieces");
    QTest::newRow("both") << true << true << "s| c |t|";
    QTest::newRow("strings only (the default)") << true << false << "s|t|";
    QTest::newRow("comments only") << false << true << " c |";
    QTest::newRow("neither") << false << false << "";
}

void TestProgramSource::options()
{
    QFETCH(bool, strings);
    QFETCH(bool, comments);
    QFETCH(QString, pieces);
    QString res;
    int usefullChars = 0;
    // A comment opening inside a skipped string still belongs to the string.
    ExtractTextFromProgramSource(res, u"a(\"s\"); /* c */ b(\"t\", \"/*\");", QStringLiteral(".C"), usefullChars,
                                 SourceTextOptions{strings, comments});
    if (strings)
        pieces.append(QLatin1String("/*|"));
    QCOMPARE(readable(res), pieces);
    QCOMPARE(usefullChars, 2 * int(pieces.count(QLatin1Char('|'))));
}

void TestProgramSource::appendsToExistingText()
{
    QString res = QStringLiteral("before");
    int usefullChars = 3;
    // The call appends rather than replaces: the text lands after "before", and the one piece "x"
    // raises the existing count from 3 to 5.
    ExtractTextFromProgramSource(res, u"'x'", QStringLiteral(".PAS"), usefullChars);
    QCOMPARE(readable(res), QStringLiteral("beforex|"));
    QCOMPARE(usefullChars, 5);
}

QTEST_GUILESS_MAIN(TestProgramSource)
#include "tst_programsource.moc"
