// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Row texts, reading rows back, pricing and the units of reports.
#include "workflow/ListItem.h"
#include "counting/Pricing.h"

#include <QtTest>

using namespace tw;

class RecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Makes the C locale the default so every expected number uses '.' as its decimal point.
    // userDecimalSeparator changes this and then sets it back.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void rowTexts();
    void officeColumnsFollowExtension_data();
    void officeColumnsFollowExtension();
    void repetitionsOffShowNotAvailable();
    void rowReadsBack();
    void linesAndPages();
    void amounts();
    void floatToStrMy_data();
    void floatToStrMy();
    void userDecimalSeparator();
    void objectsInfo_data();
    void objectsInfo();
};

void RecordsTest::rowTexts()
{
    PricingOptions p;
    TWordStats zero;
    // With all counts zero, the percentage and repetition columns show kNotAvailable rather than a
    // division by zero.
    TLisItemRecord r = FormatListItem(QStringLiteral("/d/empty.txt"), zero, p, true, QStringLiteral("0.08"));
    QCOMPARE(r[ColPercentNums], kNotAvailable);
    QCOMPARE(r[ColWordsRepetition], kNotAvailable);
    QCOMPARE(r[ColSentencesRepetition], kNotAvailable);
    QCOMPARE(r[ColFileName], QStringLiteral("empty.txt"));
    QCOMPARE(r[ColFilePath], QStringLiteral("/d/empty.txt"));

    TWordStats s;
    s.Words = 3;
    s.Numbers = 1;
    r = FormatListItem(QStringLiteral("a.txt"), s, p, true, QStringLiteral("0.08"));
    // Words plus numbers: 3 + 1 = 4. Numbers are 1 of those 4, which gives 25.00%.
    QCOMPARE(r[ColWordsNums], QStringLiteral("4"));
    QCOMPARE(r[ColPercentNums], QStringLiteral("25.00%"));

    TWordStats rep;
    rep.Words = 10;
    rep.UniqueWords = 4;
    rep.Sentences = 4;
    rep.UniqueSentences = 3;
    r = FormatListItem(QStringLiteral("a.txt"), rep, p, true, QStringLiteral("0.08"));
    // Word repetition is (10 - 4) / 10 = 60.00%. Sentence repetition is (4 - 3) / 4 = 25.00%. The
    // rate text is copied into the row unchanged.
    QCOMPARE(r[ColWordsRepetition], QStringLiteral("60.00%"));
    QCOMPARE(r[ColSentencesRepetition], QStringLiteral("25.00%"));
    QCOMPARE(r[ColRate], QStringLiteral("0.08"));
    QCOMPARE(listColumnCaptions()[ColFileName], QStringLiteral("File name"));
    QCOMPARE(listColumnCaptions()[ColHangul], QStringLiteral("Hangul characters"));
}

// Only the file's own suffix counts, with case ignored. docm is not in the list, and a folder
// named x.doc does not make its files Word files.
void RecordsTest::officeColumnsFollowExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("word");
    QTest::newRow("docx") << "/x/report.docx" << true;
    QTest::newRow("upper DOC") << "/x/OLD.DOC" << true;
    QTest::newRow("rtf") << "a.rtf" << true;
    QTest::newRow("dotx") << "a.dotx" << true;
    QTest::newRow("txt") << "notes.txt" << false;
    QTest::newRow("docm") << "macro.docm" << false;
    QTest::newRow("no extension") << "README" << false;
    QTest::newRow("dot folder") << "/x.doc/file" << false;
}

void RecordsTest::officeColumnsFollowExtension()
{
    QFETCH(QString, path);
    QFETCH(bool, word);
    QCOMPARE(isWordExtension(path), word);
    TWordStats s;
    s.MSWords = 12;
    s.MSChars = 60;
    s.MSSpaces = 11;
    const TLisItemRecord r = FormatListItem(path, s, PricingOptions(), true, QStringLiteral("1.00"));
    if (word) {
        QCOMPARE(r[ColMSWords], QStringLiteral("12"));
        // Characters with spaces is MSChars + MSSpaces = 60 + 11 = 71.
        QCOMPARE(r[ColMSCharsSpaces], QStringLiteral("71"));
    } else {
        // For any other file, every column from ColMSWords through ColMSPages shows kNotAvailable.
        for (int c = ColMSWords; c <= ColMSPages; ++c)
            QCOMPARE(r[c], kNotAvailable);
    }
}

void RecordsTest::repetitionsOffShowNotAvailable()
{
    TWordStats s;
    s.Words = 5;
    s.Sentences = 2;
    // The fourth argument false turns repetition analysis off, so the unique and repetition
    // columns show kNotAvailable.
    const TLisItemRecord r = FormatListItem(QStringLiteral("a.txt"), s, PricingOptions(), false, QStringLiteral("0.08"));
    QCOMPARE(r[ColUniqueWords], kNotAvailable);
    QCOMPARE(r[ColWordsRepetition], kNotAvailable);
    QCOMPARE(r[ColUniqueSentences], kNotAvailable);
    QCOMPARE(r[ColSentencesRepetition], kNotAvailable);
    TListRecord row;
    row.setTexts(r);
    QVERIFY(!row.showsNumber(ColUniqueWords));
    // A column holding kNotAvailable reads back as 0.
    QCOMPARE(GetStatsFromRecord(row).UniqueWords, 0);
}

void RecordsTest::rowReadsBack()
{
    TWordStats s;
    s.Words = 120;
    s.Numbers = 7;
    s.Characters = 700;
    s.Spaces = 130;
    s.SpacesRed = 4;
    s.CharsNum = 15;
    s.Sentences = 9;
    s.UniqueWords = 80;
    s.UniqueSentences = 8;
    s.Hangul = 3;
    s.MSWords = 5;
    // A rate given with four decimals survives the trip through the row text exactly.
    const TLisItemRecord r = FormatListItem(QStringLiteral("a.docx"), s, PricingOptions(), true, QStringLiteral("0.1234"));
    TListRecord row;
    row.setTexts(r);
    const TWordStats b = GetStatsFromRecord(row);
    QCOMPARE(b.Words, 120);
    QCOMPARE(b.Numbers, 7);
    QCOMPARE(b.Characters, 700);
    QCOMPARE(b.Spaces, 130);
    QCOMPARE(b.SpacesRed, 4);
    QCOMPARE(b.CharsNum, 15);
    QCOMPARE(b.Sentences, 9);
    QCOMPARE(b.UniqueWords, 80);
    QCOMPARE(b.UniqueSentences, 8);
    QCOMPARE(b.Rate, 0.1234);
    QCOMPARE(b.Hangul, 0);   // not read back
    QCOMPARE(b.MSWords, 0);  // not read back
}

void RecordsTest::linesAndPages()
{
    PricingOptions p;
    TWordStats s;
    s.Characters = 1100;
    s.Spaces = 100;
    // With the default options, (1100 + 100) / 55 = 21.82 lines, so lines count characters plus
    // spaces.
    QCOMPARE(FormatFixed2(GetLineCount(s, p)), QStringLiteral("21.82"));
    QCOMPARE(FormatFixed2(GetPageCount(s, p)), QStringLiteral("1.17"));

    PricingOptions lines;
    lines.lineLen = 50;
    lines.lineUnit = 0;
    lines.pageSize = 30;
    lines.pageUnit = 2;
    TWordStats c;
    c.Characters = 3000;
    // Line unit 0 counts characters only: 3000 / 50 = 60 lines. Page unit 2 counts lines: 60 / 30
    // = 2 pages.
    QCOMPARE(GetLineCount(c, lines), 60.0);
    QCOMPARE(FormatFixed2(GetPageCount(c, lines)), QStringLiteral("2.00"));

    PricingOptions off = p;
    off.lineLen = 0;
    off.pageSize = 0.5;
    // A zero line length gives 0 lines instead of dividing by zero. A page size of 0.5 also gives
    // 0 pages.
    QCOMPARE(GetLineCount(s, off), 0.0);
    QCOMPARE(GetPageCount(s, off), 0.0);
    off = p;
    off.lineUnit = 9;
    // An unknown line unit gives 0 lines.
    QCOMPARE(GetLineCount(s, off), 0.0);
}

void RecordsTest::amounts()
{
    PricingOptions p;
    p.tax = 19;
    p.discount = 10;
    // Discount comes off first: 100 - 10 = 90. Tax is then 19% of 90 = 17.10, and the total is 90
    // + 17.10 = 107.10.
    QCOMPARE(FormatFixed2(GetTotalAmount(100, p)), QStringLiteral("107.10"));
    QCOMPARE(FormatFixed2(GetDiscountAmount(100, p)), QStringLiteral("10.00"));
    QCOMPARE(FormatFixed2(GetTaxAmount(100, p)), QStringLiteral("17.10"));

    TWordStats s;
    s.Words = 10;
    s.Numbers = 2;
    s.MSWords = 7;
    const int types[] = {RateWords, RateWordsNumbers, RateMSWords};
    const double expect[] = {10, 12, 7};
    // Each rating type picks its own quantity: words (10), words plus numbers (10 + 2 = 12), or
    // MSWords (7).
    for (int i = 0; i < 3; ++i) {
        p.ratingType = types[i];
        QCOMPARE(RatedQuantity(s, p), expect[i]);
    }
}

void RecordsTest::floatToStrMy_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("general");
    QTest::newRow("0.08") << 0.08 << "0.08" << "0.08";
    QTest::newRow("0.5") << 0.5 << "0.50" << "0.5";
    QTest::newRow("3") << 3.0 << "3.00" << "3";
    // FloatToStrMy shows at least two decimals and cuts, not rounds, after four. So 0.99999
    // becomes 0.9999. FloatToStrGeneral gives the shortest form.
    QTest::newRow("cut not rounded") << 0.123456 << "0.1234" << "0.123456";
    QTest::newRow("0.99999") << 0.99999 << "0.9999" << "0.99999";
    QTest::newRow("large") << 1234567.0 << "1234567.00" << "1234567";
}

void RecordsTest::floatToStrMy()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(QString, general);
    QCOMPARE(FloatToStrMy(value), text);
    QCOMPARE(FloatToStrGeneral(value), general);
}

void RecordsTest::userDecimalSeparator()
{
    // These formatters follow the default locale's decimal separator. ParseUserFloat accepts that
    // separator when reading.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(FloatToStrMy(0.5), QStringLiteral("0,50"));
    QCOMPARE(FormatPercent2(25), QStringLiteral("25,00%"));
    QCOMPARE(FormatFixed2(1234.5), QStringLiteral("1234,50"));  // never grouped
    QCOMPARE(ParseUserFloat(QStringLiteral("0,25")), 0.25);
    // Restores the C locale so later tests keep their '.' expectations.
    QLocale::setDefault(QLocale::c());
}

void RecordsTest::objectsInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("lineLen");
    QTest::addColumn<int>("lineUnit");
    QTest::addColumn<double>("pageSize");
    QTest::addColumn<int>("pageUnit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("characters") << 0 << 55.0 << 1 << 1024.0 << 1 << "character" << 1;
    QTest::newRow("chars and spaces") << 1 << 55.0 << 1 << 1024.0 << 1 << "charater or space" << 1;
    QTest::newRow("lines 55") << 2 << 55.0 << 1 << 1024.0 << 1 << "characters or spaces" << 55;
    QTest::newRow("lines 1") << 2 << 1.0 << 1 << 1024.0 << 1 << "character or space" << 1;
    // For line rating the size is the line length with its fraction dropped (10.7 becomes 10). The
    // unit name is singular when the size is 1.
    QTest::newRow("lines fraction cut") << 2 << 10.7 << 3 << 1024.0 << 1 << "words or numerals" << 10;
    QTest::newRow("pages of lines") << 3 << 55.0 << 1 << 30.0 << 2 << "lines" << 30;
    // For page rating the page size is also truncated, so 1.5 gives size 1 and the singular unit
    // name.
    QTest::newRow("pages 1.5 singular") << 3 << 55.0 << 1 << 1.5 << 3 << "sentence" << 1;
    QTest::newRow("words") << 4 << 55.0 << 1 << 1024.0 << 1 << "word" << 1;
    QTest::newRow("words numbers") << 5 << 55.0 << 1 << 1024.0 << 1 << "word or number" << 1;
    QTest::newRow("ms words") << 6 << 55.0 << 1 << 1024.0 << 1 << "word" << 1;
    // Rating type -1 leaves both outputs untouched, so the sentinel values "unchanged" and -7
    // survive.
    QTest::newRow("none") << -1 << 55.0 << 1 << 1024.0 << 1 << "unchanged" << -7;
}

void RecordsTest::objectsInfo()
{
    QFETCH(int, type);
    PricingOptions p;
    p.ratingType = type;
    QFETCH(double, lineLen);
    QFETCH(int, lineUnit);
    QFETCH(double, pageSize);
    QFETCH(int, pageUnit);
    p.lineLen = lineLen;
    p.lineUnit = lineUnit;
    p.pageSize = pageSize;
    p.pageUnit = pageUnit;
    QString text = QStringLiteral("unchanged");
    int size = -7;
    GetObjectsInfo(p, text, size);
    QTEST(text, "text");
    QTEST(size, "size");
}

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
