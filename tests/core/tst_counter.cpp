// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The counting rules, case by case, with the counts and the changes to the text they must give.
#include "counting/TextCounter.h"

#include <QRandomGenerator>
#include <algorithm>
#include <QtTest>

using namespace tw;

namespace {

// Everything one count produces, gathered for comparison. It holds the result, the record, and the
// text as the counter left it, since the counter changes the text in place (see
// exportModeBlanksNumbers). It also holds the global word and sentence tallies, flattened into
// parallel lists.
struct Counted {
    CountResult result;
    TWordStats stats;
    QString text;
    QStringList words;      // distinct words in first-appearance order
    QStringList sentences;  // distinct sentences
    // wordCounts[i] is the count of words[i], so both lists have the same length; sentenceCounts
    // pairs with sentences in the same way.
    QVector<int> wordCounts;
    QVector<int> sentenceCounts;
};

// Counts a text, whole or from a source, with global statistics of its own.
template <typename Text>
Counted countWith(Text& text, const CountOptions& o, int capacity = 2097152, qsizetype pieceUnits = 1 << 18)
{
    // A fresh TStatistics for each call keeps the tallies of one count from mixing with those of
    // any other.
    TStatistics global;
    CountContext ctx;
    ctx.globalStatistics = &global;
    // Capacity of the tallies; capacityFailsWithoutTouchingStats shows a count failing once it is
    // reached.
    ctx.tallyCapacity = capacity;
    // The piece size handed to the counter. The piece tests lower it to 4 or 16, so a text is read
    // in many small parts.
    ctx.pieceUnits = pieceUnits;
    TextCounter counter(ctx);
    Counted c;
    // Text is either a QString, changed in place, or a TextSource read in pieces. The global
    // tallies are read only after the call, because that is when the counter has merged into them.
    c.result = counter.CalculateTXTStats(text, c.stats, o);
    for (const TStatRecord& r : global.StatWords()) {
        c.words << r.Value;
        c.wordCounts << r.Count;
    }
    for (const TStatRecord& r : global.StatSentences()) {
        c.sentences << r.Value;
        c.sentenceCounts << r.Count;
    }
    return c;
}

// Counts a copy, so the caller's string stays as it was; the changed copy comes back in text.
Counted count(const QString& input, CountOptions o = CountOptions(), int capacity = 2097152)
{
    QString text = input;
    Counted c = countWith(text, o, capacity);
    c.text = text;
    return c;
}

const QString CRLF = QStringLiteral("\r\n");

// A text handed over in pieces of the given sizes (the last size repeats), as a file is.
class PieceSource : public TextSource {
public:
    // sizes must hold at least one value: read indexes it with at(), and an empty list has no last
    // size to repeat.
    PieceSource(const QString& text, QVector<qsizetype> sizes) : m_text(text), m_sizes(std::move(sizes)) { }
    // Hands over min(room, next size, units left) units per call. Example: "ABCDEFGHIJ" with sizes
    // {3, 5} gives 3, then 5, then the 2 left, then 0 at the end, as long as room is at least 5.
    qsizetype read(char16_t* out, qsizetype room) override
    {
        // Once past the last given size the index stays on it, so {1, 7, 64} reads 1, then 7, then
        // 64 on every later call.
        const qsizetype want = m_sizes.at(std::min<qsizetype>(m_piece++, m_sizes.size() - 1));
        const qsizetype n = std::min({room, want, m_text.size() - m_pos});
        // Copies n UTF-16 code units of two bytes each, so a cut can fall between the halves of a
        // surrogate pair or between CR and LF.
        std::memcpy(out, m_text.utf16() + m_pos, size_t(n) * 2);
        m_pos += n;
        return n;
    }
    // Resets both the position and the piece index, so a second pass receives the same cuts as the
    // first.
    bool rewind() override
    {
        m_pos = 0;
        m_piece = 0;
        return true;
    }
    // Both position and size are in code units of the text.
    qint64 position() const override { return m_pos; }
    qint64 size() const override { return m_text.size(); }

private:
    QString m_text;
    QVector<qsizetype> m_sizes;
    qsizetype m_pos = 0;
    qsizetype m_piece = 0;
};

// Everything a count gives, for comparing two counts of one text.
QString summary(const Counted& c)
{
    // Every failed count yields the same string, so piecesCountAsTheWhole first checks that the
    // whole count did not fail.
    if (c.result != CountResult::Ok)
        return QStringLiteral("failed");
    const TWordStats& s = c.stats;
    QStringList parts;
    // Example for "Hello world.": "2|0|11|1|0|0|1|2|1|0|w:hello=1|w:world.=1|s:hello world=1". A
    // difference in any field, in tally order or in a count changes the string.
    for (qint32 v : {s.Words, s.Numbers, s.Characters, s.Spaces, s.SpacesRed, s.CharsNum, s.Sentences,
                     s.UniqueWords, s.UniqueSentences, s.Hangul})
        parts << QString::number(v);
    for (int i = 0; i < c.words.size(); ++i)
        parts << QStringLiteral("w:%1=%2").arg(c.words[i]).arg(c.wordCounts[i]);
    for (int i = 0; i < c.sentences.size(); ++i)
        parts << QStringLiteral("s:%1=%2").arg(c.sentences[i]).arg(c.sentenceCounts[i]);
    return parts.join(QLatin1Char('|'));
}

QString countWhole(const QString& text, const CountOptions& o) { return summary(count(text, o)); }

// Same summary for a source, with the default capacity and the given piece size.
QString countPieces(TextSource& source, const CountOptions& o, qsizetype pieceUnits)
{
    return summary(countWith(source, o, 2097152, pieceUnits));
}

} // namespace

// Each slot builds its own counter, context and statistics, so the slots share no state.
class CounterTest : public QObject {
    Q_OBJECT
private slots:
    void workedCases_data();
    void workedCases();
    void tallies_data();
    void tallies();
    void exportModeBlanksNumbers();
    void hanPassReplacesIdeographs();
    void sentenceControlCharactersBecomeSpaces();
    void leadingNulBecomesBackspace();
    void officeCountsAreCopied();
    void wordsAndNumbersAddToGivenRecord();
    void capacityFailsWithoutTouchingStats();
    void cancelLeavesEverythingUntouched();
    void caseSensitivity();
    void globalMergeKeepsFirstAppearanceOrder();
    void progressIsReportedAtMostEvery100ms();
    void piecesCountAsTheWhole_data();
    void piecesCountAsTheWhole();
    void piecesRestartAndFailure();
    void foldingIsQtLowerCase();
    void bigTalliesMergeInOrder();
    void asciiRunsCountAsOtherLetters();
    void supplementaryCharacters_data();
    void supplementaryCharacters();
    void supplementaryHan();
};

// Columns: W, Nu, Ch, Sp, R, CN, S; -1 = not checked.
void CounterTest::workedCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");  // 1 = ignore number sentences, 2 = numerals as numbers
    QTest::addColumn<QVector<int>>("expected");

    // Packs a name, the text, the option bits and the seven expected columns into one row.
    auto row = [](const char* name, const QString& t, int flags, QVector<int> e) {
        QTest::newRow(name) << t << flags << e;
    };
    // 12 units less 1 space give 11 characters: the full stop counts as a character, the space
    // does not.
    row("hello world", QStringLiteral("Hello world."), 0, {2, 0, 11, 1, 0, 0, 1});
    // 17 units less 2 spaces give 15 characters. The full stop ends the first sentence and "!"
    // ends the second.
    row("two sentences", QStringLiteral("Hello world. Bye!"), 0, {3, 0, 15, 2, -1, 0, 2});
    // The point splits 3.14 into two numbers, 3 and 14, with 3 digits between them, and also ends
    // a sentence. The tallies show "pi is 3" and "14 exactly".
    row("decimal point is a delimiter", QStringLiteral("Pi is 3.14 exactly."), 0, {3, 2, -1, -1, -1, 3, 2});
    // A connector between digits stays in the number, so "1_000" is one number of 5. In "1_x" the
    // number is "1" alone and x is a word, giving 5 + 1 = 6 characters in numbers.
    row("connector inside a number", QStringLiteral("1_000 and 1_x"), 0, {2, 2, -1, -1, -1, 6, 1});
    // Only "apples" is a word. tallies shows that the single sentence's text is "apples" alone.
    row("first number opens no sentence", QStringLiteral("2 apples"), 0, {1, 1, -1, -1, -1, 1, 1});
    // Three sentences: "intro", "2" and "body". The leading "1." opens none, but "2." after the
    // line break stands as a sentence of its own.
    row("numbered lines", QStringLiteral("1. Intro.") + CRLF + QStringLiteral("2. Body."), 0, {2, 2, -1, -1, -1, -1, 3});
    // Ignoring number sentences drops the sentence "2", and Numbers falls from 2 to 1 with it.
    row("numbered lines, number sentences ignored", QStringLiteral("1. Intro.") + CRLF + QStringLiteral("2. Body."), 1,
        {2, 1, -1, -1, -1, -1, 2});
    // The run of two spaces, a tab and a space counts 4 spaces, 3 of them redundant; 12 units less
    // 4 leave 8 characters.
    row("runs of spaces", QStringLiteral("word  \t word"), 0, {2, 0, 8, 4, 3, 0, 1});
    // The digit counts as a character of a number in both rows; flag 2 only moves "3rd" from Words
    // to Numbers.
    row("word with a digit", QStringLiteral("3rd place"), 0, {2, 0, -1, -1, -1, 1, -1});
    row("word with a digit as number", QStringLiteral("3rd place"), 2, {1, 1, -1, -1, -1, 1, -1});
    // Combining marks continue the word or number they follow, as letters do.
    row("combining mark continues a word", QStringLiteral("a\u0301b"), 0, {1, 0, 3, 0, 0, 0, -1});
    // All 15 units, letters and vowel marks, are characters of one word.
    row("Arabic with vowel marks", QStringLiteral("\u0627\u064E\u0644\u0652\u0639\u064E\u0631\u064E\u0628\u0650"
                                                  "\u064A\u0651\u064E\u0629\u064F"), 0, {1, 0, 15, 0, 0, 0, 1});
    // 10 units less one space give 9 characters in two words.
    row("Devanagari vowel signs", QStringLiteral("\u0939\u093F\u0902\u0926\u0940 \u092D\u093E\u0937\u093E"), 0,
        {2, 0, 9, 1, 0, 0, 1});
    row("Thai above and below vowels", QStringLiteral("\u0E17\u0E35\u0E48\u0E19\u0E35\u0E48"), 0,
        {1, 0, 6, 0, 0, 0, 1});
    row("Hebrew points", QStringLiteral("\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"), 0, {1, 0, 7, 0, 0, 0, 1});
    // The mark stays in the number and counts as a character (3 + 6 = 9). It is not among the
    // characters of numbers, which stay at 2.
    row("mark after a digit stays in the number", QStringLiteral("12\u20E3 apples"), 0, {1, 1, 9, 1, 0, 2, 1});
    // A mark at the very start opens the word itself.
    row("mark with nothing before it", QStringLiteral("\u0301ab"), 0, {1, 0, 3, 0, 0, 0, -1});
    // After a space the mark opens the second word: 3 characters and 1 space.
    row("mark after a space", QStringLiteral("a \u0301b"), 0, {2, 0, 3, 1, 0, 0, -1});
    // The line feed counts as a character of the last word (10 letters + 1 = 11), not as a space;
    // tallies shows it in "world\n".
    row("final line feed is part of the word", QStringLiteral("Hello world\n"), 0, {2, 0, 11, 1, 0, 0, 1});
    // CR and LF at the end are spaces instead: 3 spaces (space, CR, LF), 1 of them redundant, and
    // 10 characters.
    row("final CR LF are spaces", QStringLiteral("Hello world\r\n"), 0, {2, 0, 10, 3, 1, 0, 1});
    // A break after a space does not end the sentence: 4 words in 1 sentence.
    row("line break after a space", QStringLiteral("Hello world ") + CRLF + QStringLiteral("Next line."), 0,
        {4, 0, -1, -1, -1, 0, 1});
    // After a full stop the break does end the sentence, giving 2.
    row("line break after a full stop", QStringLiteral("A (b) c.") + CRLF + QStringLiteral("Next"), 0,
        {4, 0, -1, -1, -1, 0, 2});
    row("empty", QString(), 0, {0, 0, 0, 0, 0, 0, 0});
    // Three spaces form one run: 2 of them are redundant, and there is no sentence at all.
    row("only spaces", QStringLiteral("   "), 0, {0, 0, 0, 3, 2, 0, 0});
    // A connector at the very end of a number is absorbed into it as a digit.
    row("trailing connector after a number", QStringLiteral("5_"), 0, {0, 1, 2, 0, 0, 2, 1});
}

// Turns the flag bits into options and checks only the columns not set to -1. The QFAIL names the
// first column that differs, and the check stops there.
void CounterTest::workedCases()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QVector<int>, expected);
    CountOptions o;
    o.ignoreSentencesContainingNumbers = flags & 1;
    o.countWordWithNumsAsNums = flags & 2;
    const Counted c = count(text, o);
    QCOMPARE(c.result, CountResult::Ok);
    const int got[] = {c.stats.Words, c.stats.Numbers, c.stats.Characters, c.stats.Spaces,
                       c.stats.SpacesRed, c.stats.CharsNum, c.stats.Sentences};
    const char* names[] = {"words", "numbers", "characters", "spaces", "redundant", "chars in numbers", "sentences"};
    for (int i = 0; i < 7; ++i) {
        if (expected[i] >= 0 && got[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3").arg(QLatin1String(names[i])).arg(got[i]).arg(expected[i])));
    }
}

// Words and sentences are tallied in lower case and in first-appearance order. Only a delimiter at
// the very end of the text stays in the last word ("world.", "bye!"). A delimiter inside the text
// ends its sentence and is left out of both tallies.
void CounterTest::tallies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sentences");
    QTest::newRow("final stop absorbed") << QStringLiteral("Hello world.") << QStringList{"hello", "world."}
                                         << QStringList{"hello world"};
    QTest::newRow("two sentences") << QStringLiteral("Hello world. Bye!") << QStringList{"hello", "world", "bye!"}
                                   << QStringList{"hello world", "bye"};
    // Numbers enter no word tally, and 3.14 is split between the two sentences.
    QTest::newRow("decimal split") << QStringLiteral("Pi is 3.14 exactly.") << QStringList{"pi", "is", "exactly."}
                                   << QStringList{"pi is 3", "14 exactly"};
    // The leading "1_000" is left out of the sentence text, while "1_x" inside the sentence stays
    // whole.
    QTest::newRow("connector numbers") << QStringLiteral("1_000 and 1_x") << QStringList{"and", "x"}
                                       << QStringList{"and 1_x"};
    QTest::newRow("marks stay in the word") << QStringLiteral("\u0939\u093F\u0902\u0926\u0940 \u0939\u093F\u0902\u0926\u0940.")
                                            << QStringList{QStringLiteral("\u0939\u093F\u0902\u0926\u0940"),
                                                           QStringLiteral("\u0939\u093F\u0902\u0926\u0940.")}
                                            << QStringList{QStringLiteral("\u0939\u093F\u0902\u0926\u0940 \u0939\u093F\u0902\u0926\u0940")};
    QTest::newRow("number first") << QStringLiteral("2 apples") << QStringList{"apples"} << QStringList{"apples"};
    // "2" is a sentence of its own, as counted in workedCases.
    QTest::newRow("numbered lines") << QStringLiteral("1. Intro.\r\n2. Body.") << QStringList{"intro", "body."}
                                    << QStringList{"intro", "2", "body"};
    QTest::newRow("line feed in last word") << QStringLiteral("Hello world\n") << QStringList{"hello", "world\n"}
                                            << QStringList{"hello world"};
    // A line break after a space contributes only its line feed to the sentence text.
    QTest::newRow("break after space") << QStringLiteral("Hello world \r\nNext line.")
                                       << QStringList{"hello", "world", "next", "line."}
                                       << QStringList{"hello world \nnext line"};
    // CR LF straight after a word ends the sentence. A break after a space, as in the row above,
    // stays in the sentence as "\n".
    QTest::newRow("break right after a word") << QStringLiteral("Hello\r\nworld") << QStringList{"hello", "world"}
                                              << QStringList{"hello", "world"};
    // After punctuation the break is examined as it comes, so it ends the sentence.
    QTest::newRow("break after punctuation") << QStringLiteral("Hello, \r\nworld") << QStringList{"hello", "world"}
                                             << QStringList{"hello,", "world"};
    // A run of tabs becomes a single space in the sentence text.
    QTest::newRow("tabs fold to one space") << QStringLiteral("a\t\t\tb") << QStringList{"a", "b"}
                                            << QStringList{"a b"};
}

// UniqueWords and UniqueSentences must equal the tally sizes, so a tally with an extra or a
// missing entry fails here as well.
void CounterTest::tallies()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, sentences);
    const Counted c = count(text);
    QCOMPARE(c.words, words);
    QCOMPARE(c.sentences, sentences);
    QCOMPARE(c.stats.UniqueWords, words.size());
    QCOMPARE(c.stats.UniqueSentences, sentences.size());
}

// The digits of 555 become spaces, so the text keeps its length. They are not among the 8
// characters ("Call" and "now."), but the number is still counted.
void CounterTest::exportModeBlanksNumbers()
{
    CountOptions o;
    o.exportMode = true;
    const Counted c = count(QStringLiteral("Call 555 now."), o);
    QCOMPARE(c.stats.Numbers, 1);
    QCOMPARE(c.stats.Characters, 8);
    QCOMPARE(c.text, QStringLiteral("Call     now."));
}

// Each ideograph becomes a word of its own and a space in the text: 3 words, 2 + 4 = 6 characters,
// and Hangul 2. The text is three spaces and "test", so only "test" is left for the sentence
// tally.
void CounterTest::hanPassReplacesIdeographs()
{
    CountOptions o;
    o.countHanAsWords = true;
    const Counted c = count(QStringLiteral("\u4E2D\u6587 test"), o);
    QCOMPARE(c.stats.Words, 3);
    QCOMPARE(c.stats.Characters, 6);
    QCOMPARE(c.stats.Spaces, 1);
    QCOMPARE(c.stats.SpacesRed, 2);
    QCOMPARE(c.stats.Hangul, 2);
    QCOMPARE(c.stats.Sentences, 1);
    QCOMPARE(c.sentences, QStringList{"test"});
    QCOMPARE(c.words, (QStringList{"\u4E2D", "\u6587", "test"}));
    QCOMPARE(c.text, QStringLiteral("   test"));

    // Off: the ideographs are letters of one word and Hangul stays 0.
    const Counted off = count(QStringLiteral("\u4E2D\u6587 test"));
    QCOMPARE(off.stats.Words, 2);
    QCOMPARE(off.stats.Hangul, 0);
    // Hangul syllables count in Hangul as the Han ideographs do.
    const Counted hangul = count(QStringLiteral("\uD55C\uAE00"), o);
    QCOMPARE(hangul.stats.Hangul, 2);
}

// The tab becomes a space in the text itself, not only in the sentence tally.
void CounterTest::sentenceControlCharactersBecomeSpaces()
{
    const Counted c = count(QStringLiteral("One\ttwo."));
    QCOMPARE(c.text, QStringLiteral("One two."));
    QCOMPARE(c.sentences, QStringList{"one two"});
}

// A NUL at the start becomes U+0008 in the text. Together with the real space it counts as 2
// spaces.
void CounterTest::leadingNulBecomesBackspace()
{
    const Counted c = count(QStringLiteral("\u0000 Hello"));
    QCOMPARE(c.text.at(0).unicode(), char16_t(0x0008));
    QCOMPARE(c.stats.Words, 1);
    QCOMPARE(c.stats.Spaces, 2);
}

// The six office counts are copied into the MS fields, with MSSpaces taken as the third value less
// the second (58 - 50 = 8). An empty text adds no counts of its own.
void CounterTest::officeCountsAreCopied()
{
    TStatistics global;
    CountContext ctx;
    ctx.globalStatistics = &global;
    ctx.officeCounts = {10, 50, 58, 3, 2, 1};
    TextCounter counter(ctx);
    QString empty;
    TWordStats s;
    QCOMPARE(counter.CalculateTXTStats(empty, s, CountOptions()), CountResult::Ok);
    QCOMPARE(s.MSWords, 10);
    QCOMPARE(s.MSChars, 50);
    QCOMPARE(s.MSSpaces, 8);
    QCOMPARE(s.MSLines, 3);
    QCOMPARE(s.MSParagraphs, 2);
    QCOMPARE(s.MSPages, 1);
    QCOMPARE(s.Words, 0);
}

// No global statistics are set here. Words and Numbers are added to what the record holds (5 + 1
// words, 1 + 1 numbers), while Characters is replaced.
void CounterTest::wordsAndNumbersAddToGivenRecord()
{
    CountContext ctx;
    TextCounter counter(ctx);
    TWordStats s;
    s.Words = 5;
    s.Numbers = 1;
    s.Characters = 99;
    QString t = QStringLiteral("one 2");
    QCOMPARE(counter.CalculateTXTStats(t, s, CountOptions()), CountResult::Ok);
    QCOMPARE(s.Words, 6);
    QCOMPARE(s.Numbers, 2);
    QCOMPARE(s.Characters, 4);  // set, not added
}

// With room for 3 entries, the fourth distinct word fails the count. The record keeps its 7 words
// and nothing reaches the global tallies. Once a later count succeeds, the counter's own tally is
// empty.
void CounterTest::capacityFailsWithoutTouchingStats()
{
    TStatistics global;
    CountContext ctx;
    ctx.globalStatistics = &global;
    ctx.tallyCapacity = 3;
    TextCounter counter(ctx);
    TWordStats s;
    s.Words = 7;
    QString t = QStringLiteral("a b c d");
    QCOMPARE(counter.CalculateTXTStats(t, s, CountOptions()), CountResult::OutOfMemory);
    QCOMPARE(s.Words, 7);
    QCOMPARE(counter.WordTally().size(), 3);  // kept until the next call
    QVERIFY(global.StatWords().isEmpty());
    // Repeated words fill no tally entry, but the full-tally test comes first for every word.
    QString again = QStringLiteral("a b c a");
    QCOMPARE(counter.CalculateTXTStats(again, s, CountOptions()), CountResult::OutOfMemory);
    QString fits = QStringLiteral("a b c");
    // "a b c" fills exactly the 3 entries and succeeds.
    QCOMPARE(counter.CalculateTXTStats(fits, s, CountOptions()), CountResult::Ok);
    QCOMPARE(counter.WordTally().size(), 0);
    // OutOfMemory is shown with this fixed text.
    QCOMPARE(kNotEnoughMemoryText, QStringLiteral("Not enough memory to process text"));
}

// The cancel flag is set before the call, so the count returns Cancelled. The record, the global
// tallies and the counter's tally are all left untouched.
void CounterTest::cancelLeavesEverythingUntouched()
{
    TStatistics global;
    std::atomic_bool cancel{true};
    CountContext ctx;
    ctx.globalStatistics = &global;
    ctx.cancel = &cancel;
    TextCounter counter(ctx);
    TWordStats s;
    s.Words = 4;
    QString t = QStringLiteral("one two three");
    QCOMPARE(counter.CalculateTXTStats(t, s, CountOptions()), CountResult::Cancelled);
    QCOMPARE(s.Words, 4);
    QVERIFY(global.StatWords().isEmpty());
    QCOMPARE(counter.WordTally().size(), 0);
}

// By default the three spellings fold into one entry; case-sensitive counting keeps each as
// written, in order. With repetition analysis off, no tally is kept and the unique counts are 0,
// but the words are still counted.
void CounterTest::caseSensitivity()
{
    QCOMPARE(count(QStringLiteral("Word word WORD")).stats.UniqueWords, 1);
    CountOptions cs;
    cs.caseSensitive = true;
    const Counted c = count(QStringLiteral("Word word WORD"), cs);
    QCOMPARE(c.stats.UniqueWords, 3);
    QCOMPARE(c.words, (QStringList{"Word", "word", "WORD"}));
    // Non-ASCII letters lower-case too.
    QCOMPARE(count(QStringLiteral("GRÖSSE größe")).words, (QStringList{"grösse", "größe"}));
    CountOptions noRep;
    noRep.analyzeRepetitions = false;
    const Counted n = count(QStringLiteral("a a b."), noRep);
    QCOMPARE(n.stats.UniqueWords, 0);
    QCOMPARE(n.stats.UniqueSentences, 0);
    QCOMPARE(n.stats.Words, 3);
    QVERIFY(n.words.isEmpty());
}

// Tallies merge into the global statistics in first-appearance order across calls. After "beta
// alpha beta" and "gamma alpha beta" the order is beta, alpha, gamma, with counts 3, 2, 1. The
// third text raises alpha to 3 at index 1.
void CounterTest::globalMergeKeepsFirstAppearanceOrder()
{
    TStatistics global;
    CountContext ctx;
    ctx.globalStatistics = &global;
    TextCounter counter(ctx);
    TWordStats s;
    QString a = QStringLiteral("beta alpha beta");
    QString b = QStringLiteral("gamma alpha beta");
    QString c = QStringLiteral("alpha beta");
    counter.CalculateTXTStats(a, s, CountOptions());
    counter.CalculateTXTStats(b, s, CountOptions());
    QStringList values;
    QVector<int> counts;
    for (const TStatRecord& r : global.StatWords()) {
        values << r.Value;
        counts << r.Count;
    }
    QCOMPARE(values, (QStringList{"beta", "alpha", "gamma"}));
    QCOMPARE(counts, (QVector<int>{3, 2, 1}));
    // All known: counts grow, nothing is appended.
    counter.CalculateTXTStats(c, s, CountOptions());
    QCOMPARE(global.StatWords().size(), 3);
    QCOMPARE(global.StatWords().at(1).Count, 3);
    // Text statistics off: nothing is merged.
    CountOptions off;
    off.analyzeTextStatistics = false;
    QString d = QStringLiteral("delta");
    counter.CalculateTXTStats(d, s, off);
    QCOMPARE(global.StatWords().size(), 3);
    // Clear empties both tallies.
    global.Clear();
    QVERIFY(global.StatWords().isEmpty() && global.StatSentences().isEmpty());
}

// Each report must have 1 <= pos <= max, successive reports must be at least 100 ms apart, and the
// last max must be the length of the text. A fast run may report nothing, so the max is checked
// only when a report came.
void CounterTest::progressIsReportedAtMostEvery100ms()
{
    CountContext ctx;
    QElapsedTimer clock;
    clock.start();
    QVector<qint64> at;
    qint64 lastMax = 0;
    ctx.fileProgress = [&](qint64 pos, qint64 max) {
        at << clock.elapsed();
        QVERIFY(pos >= 1 && pos <= max);
        lastMax = max;
    };
    TextCounter counter(ctx);
    QString big;
    for (int i = 0; i < 400000; ++i)
        big += QStringLiteral("word%1 ").arg(i);
    TWordStats s;
    QCOMPARE(counter.CalculateTXTStats(big, s, CountOptions()), CountResult::Ok);
    for (int i = 1; i < at.size(); ++i)
        QVERIFY2(at[i] - at[i - 1] >= 100, "progress reported twice within 100 ms");
    if (!at.isEmpty())
        QCOMPARE(lastMax, big.size());
}

// A text read in pieces counts as the whole text, wherever the pieces end: inside a word,
// a number, a surrogate pair, between a letter and its mark, between CR and LF, at a
// sentence end.
void CounterTest::piecesCountAsTheWhole_data()
{
    // Rows that put a cut at every kind of boundary the counter must carry across pieces.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");  // 1 ignore number sentences, 2 numerals as numbers, 4 Han, 8 case-sensitive
    QTest::newRow("sentences") << QStringLiteral("Hello world. Bye! Hello world.") << 0;
    QTest::newRow("decimal and connectors") << QStringLiteral("Pi is 3.14 exactly. 1_000 and 1_x, 7_") << 0;
    QTest::newRow("numbered lines") << QStringLiteral("1. Intro.\r\n2. Body.\r\n3 4 5.\r\n") << 1;
    QTest::newRow("numerals as numbers") << QStringLiteral("3rd place, 2nd try. R2D2 x1") << 2;
    QTest::newRow("spaces and tabs") << QStringLiteral("word  \t word \t\t\v end  ") << 0;
    QTest::newRow("combining marks") << QStringLiteral("a\u0301b c\u0301\u0302d. \u0301x 12\u20E3 \u0939\u093F\u0902\u0926\u0940.") << 0;
    QTest::newRow("surrogate pairs") << QStringLiteral("Emoji \U0001F600 here. \U0001F600\U0001F600x \U00010400\U00010428 done") << 0;
    QTest::newRow("emoji sequences") << QStringLiteral(
        "I \U0001F44D\U0001F3FD it. \U0001F468\u200D\U0001F469\u200D\U0001F467 "
        "\U0001F1E9\U0001F1EA\U0001F1E9 x\U0001F469\u200D\u2695\uFE0F\u200D \u200D\U0001F600.")
                                     << 0;
    QTest::newRow("supplementary letters")
        << QStringLiteral("\U00010330\U00010331 \U0001D400\U0001D401 \U0001D7CF_\U0001D7D0 a\U0001D167b") << 2;
    QTest::newRow("supplementary Han") << QStringLiteral("\U00020000\U00020001 test \U00020000x\u4E2D. \U0002A6DF")
                                       << 4;
    QTest::newRow("lone surrogates") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b ") + QChar(0xDC00)
            + QStringLiteral("c ")
            + QChar(0xD83D) << 4;
    QTest::newRow("CRLF") << QStringLiteral("Hello world \r\nNext line.\r\n\r\nThird, one!\r\nlast\n") << 0;
    QTest::newRow("folding") << QStringLiteral("GRÖSSE größe İstanbul ΣΊΣΥΦΟΣ σίσυφος. ǅemal ǆemal DŽ.") << 0;
    QTest::newRow("case-sensitive") << QStringLiteral("Word word WORD. Word.") << 8;
    QTest::newRow("leading NUL") << QStringLiteral("\u0000 Hello\u0000 world\u0007.") << 0;
    QTest::newRow("Han and Hangul") << QStringLiteral("\u4E2D\u6587 test \uD55C\uAE00. \u4E2Dx\u6587 2 \u4E2D.") << 4;
    QTest::newRow("paragraph and line separators") << QStringLiteral("one\u2029two\u2028three four\u2029") << 0;
    QTest::newRow("ends with a delimiter") << QStringLiteral("Done.") << 0;
    QTest::newRow("ends in a space") << QStringLiteral("Done ") << 0;
    // A longer text of every kind of code unit above, in a random order.
    const QString parts[] = {QStringLiteral("word"), QStringLiteral("Mot"), QStringLiteral("42"), QStringLiteral(" "),
                             QStringLiteral("  "), QStringLiteral("\t"), QStringLiteral("."), QStringLiteral("!"),
                             QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("_"), QStringLiteral("@"),
                             QStringLiteral("\u0301"), QStringLiteral("\U0001F600"), QStringLiteral("ß"),
                             QStringLiteral("İ"), QStringLiteral(","), QStringLiteral("\u4E2D"), QStringLiteral("3")};
    // A fixed seed gives the same mixed texts on every run. Row k = 2 uses flags 5: number
    // sentences ignored and Han counted as words.
    QRandomGenerator rng(20);
    for (int k = 0; k < 3; ++k) {
        QString mixed;
        // At least 160 units; the last part drawn may take the text past that.
        while (mixed.size() < 160)
            mixed += parts[rng.bounded(int(std::size(parts)))];
        QTest::newRow(qPrintable(QStringLiteral("mixed %1").arg(k))) << mixed << (k == 2 ? 5 : k);
    }
}

// The whole count is the reference. The text is then split at every inner position into two
// pieces, and read in pieces of 1 to 9 units with a piece size of 4. A difference names the cut
// and shows both summaries.
void CounterTest::piecesCountAsTheWhole()
{
    QFETCH(QString, text);
    QFETCH(int, flags);
    CountOptions o;
    o.ignoreSentencesContainingNumbers = flags & 1;
    o.countWordWithNumsAsNums = flags & 2;
    o.countHanAsWords = flags & 4;
    o.caseSensitive = flags & 8;
    const QString whole = countWhole(text, o);
    QVERIFY(whole != QStringLiteral("failed"));
    // Two pieces, split at every position.
    for (qsizetype at = 1; at < text.size(); ++at) {
        // The second size is the full length, so the rest comes in one read when room allows.
        PieceSource source(text, {at, text.size()});
        const QString got = countPieces(source, o, 1 << 16);
        if (got != whole)
            QFAIL(qPrintable(QStringLiteral("split at %1:\n%2\nwhole:\n%3").arg(at).arg(got, whole)));
    }
    // Pieces of every size up to 9, with the smallest room the counter asks for.
    for (qsizetype size = 1; size <= 9; ++size) {
        PieceSource source(text, {size});
        const QString got = countPieces(source, o, 4);
        if (got != whole)
            QFAIL(qPrintable(QStringLiteral("pieces of %1:\n%2\nwhole:\n%3").arg(size).arg(got, whole)));
    }
}

// A character of the planes above counts as one of its class: letters of Gothic, Deseret, the
// mathematical alphabets and the ideograph extensions make words, their digits numbers, an
// emoji (with its skin tone, joined emoji, a flag's two halves) is one character that ends a
// word, and a surrogate alone is no character.
void CounterTest::supplementaryCharacters_data()
{
    QTest::addColumn<QString>("text");
    // W, Nu, Ch, Sp, R, CN, S as in workedCases.
    QTest::addColumn<QVector<int>>("expected");
    QTest::addColumn<QStringList>("words");
    auto row = [](const char* name, const QString& t, QVector<int> e, QStringList w) {
        QTest::newRow(name) << t << e << w;
    };
    // The emoji is two code units but one character: 1 + 1 + 2 = 4 characters and 2 spaces.
    row("emoji between words", QStringLiteral("I \U0001F600 it"), {2, 0, 4, 2, 0, 0, 1}, {"i", "it"});
    // The emoji ends "Hi", and "there" starts after it with no space: 2 + 1 + 5 = 8.
    row("emoji ends a word", QStringLiteral("Hi\U0001F600there"), {2, 0, 8, 0, 0, 0, 1}, {"hi", "there"});
    // Two emoji are 2 characters, but no word and no sentence.
    row("two emoji", QStringLiteral("\U0001F600\U0001F600"), {0, 0, 2, 0, 0, 0, 0}, {});
    // An emoji and its skin tone count together as one character.
    row("skin tone", QStringLiteral("I \U0001F44D\U0001F3FD it"), {2, 0, 4, 2, 0, 0, 1}, {"i", "it"});
    // Four people and three joiners are one character, so "a", the family and "b" make 3.
    row("joined family", QStringLiteral("a \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 b"),
        {2, 0, 3, 2, 0, 0, 1}, {"a", "b"});
    // The joined sequence with its presentation selector is one character after "a", 2 in all.
    row("joined profession with presentation", QStringLiteral("a\U0001F469\u200D\u2695\uFE0F"), {1, 0, 2, 0, 0, 0, 1},
        {"a"});
    // Four regional indicators make two flags, so 2 characters.
    row("flags", QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"), {0, 0, 2, 0, 0, 0, 0}, {});
    // The seven code points of the tag flag count as 1 character.
    row("flag of tags", QStringLiteral("\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"),
        {0, 0, 1, 0, 0, 0, 0}, {});
    // A joiner between two letters joins no emoji; it counts as a space between two words.
    row("joiner after a word is a space", QStringLiteral("a\u200Db"), {2, 0, 2, 1, 0, 0, 1}, {"a", "b"});
    // Two ideographs of four code units count as 2 characters of one word.
    row("CJK extension B", QStringLiteral("\U00020000\U00020001 test"), {2, 0, 6, 1, 0, 0, 1},
        {QStringLiteral("\U00020000\U00020001"), "test"});
    row("Gothic", QStringLiteral("\U00010330\U00010331\U00010332 \U00010333"), {2, 0, 4, 1, 0, 0, 1},
        {QStringLiteral("\U00010330\U00010331\U00010332"), QStringLiteral("\U00010333")});
    // The capital and small Deseret letters fold to one tally entry: 2 words but one entry.
    row("Deseret lower-cased", QStringLiteral("\U00010400\U00010401 \U00010428\U00010429"), {2, 0, 4, 1, 0, 0, 1},
        {QStringLiteral("\U00010428\U00010429")});
    // Three letters make a word and two digits a number: 5 characters, 2 of them in the number.
    row("mathematical letters and digits", QStringLiteral("\U0001D400\U0001D401\U0001D402 \U0001D7CF\U0001D7D0"),
        {1, 1, 5, 1, 0, 2, 1}, {QStringLiteral("\U0001D400\U0001D401\U0001D402")});
    row("mark of the planes above continues a word", QStringLiteral("a\U0001D167b"), {1, 0, 3, 0, 0, 0, 1},
        {QStringLiteral("a\U0001D167b")});
    // One code point of two units counts as one space.
    row("private use of the planes above is one space", QStringLiteral("a\U000F0000b"), {2, 0, 2, 1, 0, 0, 1},
        {"a", "b"});
    // A lone surrogate is no character; it counts as a space and splits the word.
    row("lone high surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), {2, 0, 2, 1, 0, 0, 1},
        {"a", "b"});
    row("lone low surrogate", QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"), {2, 0, 2, 1, 0, 0, 1},
        {"a", "b"});
    // The lone high surrogate at the end is a second space after the real one, so 1 space is
    // redundant.
    row("high surrogate at the end", QStringLiteral("a ") + QChar(0xD83D), {1, 0, 1, 2, 1, 0, 1}, {"a"});
    // A low surrogate before a high one forms no pair: two spaces, 1 of them redundant.
    row("reversed pair", QStringLiteral("a") + QChar(0xDE00) + QChar(0xD83D) + QStringLiteral("b"),
        {2, 0, 2, 2, 1, 0, 1}, {"a", "b"});
}

// The seven columns are compared at once, so a failure shows the whole vector.
void CounterTest::supplementaryCharacters()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, expected);
    QFETCH(QStringList, words);
    const Counted c = count(text);
    QCOMPARE(c.result, CountResult::Ok);
    const QVector<int> got = {c.stats.Words,     c.stats.Numbers,  c.stats.Characters, c.stats.Spaces,
                              c.stats.SpacesRed, c.stats.CharsNum, c.stats.Sentences};
    QCOMPARE(got, expected);
    QCOMPARE(c.words, words);
}

// Supplementary ideographs follow the basic-plane rule with the same numbers: each code point is
// one word and one character. Each of its two units becomes a space, so the text is five spaces
// (four units plus the real space) followed by "test".
void CounterTest::supplementaryHan()
{
    CountOptions o;
    o.countHanAsWords = true;
    // As the basic plane's ideographs: each a word of its own, and a space in the text.
    const Counted c = count(QStringLiteral("\U00020000\U00020001 test"), o);
    const Counted bmp = count(QStringLiteral("\u4E2D\u6587 test"), o);
    const QVector<int> got = {c.stats.Words,     c.stats.Characters, c.stats.Spaces,
                              c.stats.SpacesRed, c.stats.Hangul,     c.stats.Sentences};
    QCOMPARE(got, (QVector<int>{3, 6, 1, 2, 2, 1}));
    QCOMPARE(c.words, (QStringList{QStringLiteral("\U00020000"), QStringLiteral("\U00020001"), "test"}));
    QCOMPARE(c.sentences, bmp.sentences);
    QCOMPARE(c.text, QStringLiteral("     test"));
    // The emoji in a sentence stay in its text.
    const Counted e = count(QStringLiteral("Good \U0001F44D\U0001F3FD. \U0001F468\u200D\U0001F469 yes"));
    QCOMPARE(
        e.sentences,
        (QStringList{QStringLiteral("good \U0001F44D\U0001F3FD"), QStringLiteral("\U0001F468\u200D\U0001F469 yes")}));
}

void CounterTest::piecesRestartAndFailure()
{
    // A source that finds it must start again (another encoding) counts only what follows.
    class Restarting : public TextSource {
    public:
        // Serves "aaa bbb ccc " first and, once all of it is served, returns kRestart a single
        // time. From then on it serves "x y z.". The expected summary is that of "x y z." alone,
        // so what was read before the restart must be dropped.
        qsizetype read(char16_t* out, qsizetype room) override
        {
            const QString text = m_restarted ? QStringLiteral("x y z.") : QStringLiteral("aaa bbb ccc ");
            // The flag makes the restart happen only once, and resetting m_pos starts the new text
            // at 0.
            if (!m_restarted && m_pos == text.size()) {
                m_restarted = true;
                m_pos = 0;
                return kRestart;
            }
            const qsizetype n = std::min<qsizetype>(room, text.size() - m_pos);
            std::memcpy(out, text.utf16() + m_pos, size_t(n) * 2);
            m_pos += n;
            return n;
        }
        bool rewind() override { return true; }
        qint64 position() const override { return m_pos; }
        qint64 size() const override { return 12; }

    private:
        bool m_restarted = false;
        qsizetype m_pos = 0;
    } restarting;
    QCOMPARE(countPieces(restarting, CountOptions(), 4), countWhole(QStringLiteral("x y z."), CountOptions()));

    class Failing : public TextSource {
    public:
        // Serves up to 4 units of "one two" once, then kFailed. The count ends ReadFailed with no
        // word in the record or the tallies, although "one " was already read.
        qsizetype read(char16_t* out, qsizetype room) override
        {
            if (m_done)
                return kFailed;
            m_done = true;
            // room may be below 4; taking the minimum keeps the copy inside the buffer.
            const qsizetype n = std::min<qsizetype>(room, 4);
            std::memcpy(out, u"one two", size_t(n) * 2);
            return n;
        }
        bool rewind() override { return true; }
        qint64 position() const override { return 0; }
        qint64 size() const override { return 7; }

    private:
        bool m_done = false;
    } failing;
    const Counted c = countWith(failing, CountOptions());
    QCOMPARE(c.result, CountResult::ReadFailed);
    QCOMPARE(c.stats.Words, 0);
    QVERIFY(c.words.isEmpty());
}

// The tallies lower-case through tables; a key must be what QString::toLower() gives for
// every character, stored and hashed as the same text given already in lower case is.
void CounterTest::foldingIsQtLowerCase()
{
    std::vector<unsigned char> foldBuf, lowerBuf;
    // The folded key of s and the plain key of s.toLower() must agree on text, hash and the latin1
    // flag. latin1 must be true exactly when every unit of the lower case is below U+0100.
    auto sameKey = [&](const QString& s) {
        const QString lower = s.toLower();
        const FrequencyTable::Key folded = FrequencyTable::makeKey(s, true, foldBuf);
        const FrequencyTable::Key plain = FrequencyTable::makeKey(lower, false, lowerBuf);
        return folded.toString() == lower && folded.hash == plain.hash && folded.latin1 == plain.latin1
            && folded.latin1 == std::all_of(lower.begin(), lower.end(), [](QChar c) { return c.unicode() < 0x100; });
    };
    // Covers every code point except surrogates; above U+FFFF the string holds a surrogate pair.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        const QString s = QString::fromUcs4(&cp, 1);
        if (!sameKey(s))
            QFAIL(qPrintable(QStringLiteral("U+%1 folds otherwise than Qt").arg(quint32(cp), 4, 16, QLatin1Char('0'))));
    }
    // Whole strings, also across the eight-byte steps of the hash and in tallies that fold
    // through the byte table or the full one.
    QRandomGenerator rng(7);
    // Pieces go into folded through the queue, and their lower cases go straight into lowered. The
    // two tables must end up alike, entry for entry.
    FrequencyTable folded, lowered;
    FrequencyTable::Queue queue(folded, false);
    // A piece of s into the queue, read only up to its end or up to the end of s (the text
    // around a word may be read, and must not change its key).
    auto push = [&](const QString& s, qsizetype from, qsizetype n, bool readOn) {
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        queue.push(p + from, n, readOn ? p + s.size() : p + from + n);
    };
    // 3000 strings of 1 to 40 units. Each unit is any unit below the surrogates, a Latin-1 unit,
    // or (two chances in four) an ASCII capital. One string in three is upper-cased whole.
    for (int k = 0; k < 3000; ++k) {
        QString s;
        const int n = 1 + rng.bounded(40);
        for (int i = 0; i < n; ++i) {
            const int kind = rng.bounded(4);
            const char16_t c = kind == 0 ? char16_t(rng.bounded(0xD800)) : kind == 1 ? char16_t(rng.bounded(0x100)) : char16_t(0x41 + rng.bounded(26));
            s += QChar(c);
        }
        if (k % 3 == 0)
            s = s.toUpper();
        QVERIFY2(sameKey(s), qPrintable(s));
        // Each string goes in three times: whole, whole with more readable text after it, and its
        // first cut units. lowered receives the whole string with count 2 and the prefix with
        // count 1 to match.
        push(s, 0, s.size(), false);
        // cut runs from 1 to the size, so the prefix is never empty and may be the whole string.
        const qsizetype cut = rng.bounded(s.size()) + 1;
        push(s + QStringLiteral("XYZ\u00C0\u0100 and more text after the word"), 0, s.size(), true);
        push(s, 0, cut, true);
        lowered.add(s.toLower(), 2);
        lowered.add(s.left(cut).toLower(), 1);
    }
    // Every Latin-1 character, eight at a time and one at a time.
    QString latin1;
    // Starts at 1, so NUL is left out.
    for (char16_t c = 1; c < 0x100; ++c)
        latin1 += QChar(c);
    // Four texts: all of Latin-1, the first 200 units of its upper case, 8 units from U+0041, and
    // 32 from U+00BF.
    for (const QString& s : {latin1, latin1.toUpper().left(200), latin1.mid(0x41, 8), latin1.mid(0xBF, 32)}) {
        QVERIFY2(sameKey(s), qPrintable(s));
        // A window of 8 starts every 3 units, each with a prefix of 1 to 7 units. readOn
        // alternates for the windows and is always on for the prefixes.
        for (qsizetype i = 0; i + 8 <= s.size(); i += 3) {
            push(s, i, 8, i % 2);
            push(s, i, 1 + i % 7, true);
            lowered.add(s.mid(i, 8).toLower(), 1);
            lowered.add(s.mid(i, 1 + i % 7).toLower(), 1);
        }
        push(s, 0, s.size(), false);
        lowered.add(s.toLower(), 1);
    }
    // Flushed before folded is read.
    queue.flush();
    // Checks the same size, then the same value and count at each index, so the first-appearance
    // order must also match.
    QCOMPARE(folded.size(), lowered.size());
    for (int i = 0; i < lowered.size(); ++i) {
        QCOMPARE(folded.value(i), lowered.value(i));
        QCOMPARE(folded.count(i), lowered.count(i));
    }
    // What the table hands back is lower-cased in full by the counter.
    const Counted c = count(QStringLiteral("İstanbul \U00010400x \U00010428x"), CountOptions());
    QCOMPARE(c.words, (QStringList{QStringLiteral("i\u0307stanbul"), QStringLiteral("\U00010428x")}));
}

// Tallies of many entries: merging keeps first-appearance order and sums counts, into an
// empty table (taken whole) and into a filled one.
void CounterTest::bigTalliesMergeInOrder()
{
    FrequencyTable a, b, merged;
    QVector<QString> order;
    QHash<QString, int> expected;
    // Records first-appearance order and sums the counts, as the merged table must.
    auto note = [&](const QString& v, int n) {
        if (!expected.contains(v))
            order << v;
        expected[v] += n;
    };
    // 100000 values "entryN", every third with a long suffix; repeated values are summed inside a.
    for (int i = 0; i < 100000; ++i) {
        const QString v = QStringLiteral("entry%1%2").arg(i * 7919 % 100003).arg(i % 3 ? QString() : QStringLiteral("-long-enough-to-leave-the-entry"));
        a.add(v, 1 + i % 5);
    }
    // The expected order starts as a's own order.
    for (int i = 0; i < a.size(); ++i)
        note(a.value(i), a.count(i));
    // b's plain entries 50000 to 149999 may meet a's plain values; those add to counts instead of
    // making new entries.
    for (int i = 50000; i < 150000; ++i)
        b.add(QStringLiteral("entry%1").arg(i), 2);
    b.add(QString(), 4);  // never appended
    for (int i = 0; i < b.size(); ++i) {
        if (!b.value(i).isEmpty())
            note(b.value(i), b.count(i));
    }
    // Merging into an empty table takes a whole and leaves a empty. Merging b into the now filled
    // table empties b too.
    merged.mergeFrom(a);
    QVERIFY(a.isEmpty());
    merged.mergeFrom(b);
    QVERIFY(b.isEmpty());
    QCOMPARE(merged.size(), order.size());
    for (int i = 0; i < merged.size(); ++i) {
        QCOMPARE(merged.value(i), order[i]);
        QCOMPARE(merged.count(i), expected[order[i]]);
        // find gives the index of a value, and -1 for one never added.
        QCOMPARE(merged.find(order[i]), i);
    }
    QCOMPARE(merged.find(QStringLiteral("nowhere")), -1);
    // An empty string in a table merged into an empty one is dropped as well.
    FrequencyTable withEmpty, target;
    withEmpty.add(QStringLiteral("x"), 1);
    withEmpty.add(QString(), 1);
    target.mergeFrom(withEmpty);
    QCOMPARE(target.size(), 1);
}

// Defines main with a QCoreApplication. Slots run in declaration order, so
// asciiRunsCountAsOtherLetters, declared in the class, runs although it is defined below.
QTEST_GUILESS_MAIN(CounterTest)
// Runs of ASCII letters are scanned and folded in blocks; the same text with every ASCII letter
// swapped for a Cyrillic one (scanned one by one) must count alike, whole and in pieces.
void CounterTest::asciiRunsCountAsOtherLetters()
{
    // Twenty copies of "a" make it drawn far more often than any other letter. The rest adds
    // digits, spaces, delimiters, a connector, control characters, a mark, Latin-1 letters and an
    // ideograph.
    const QString alphabet = QStringLiteral("aaaaaaaaaaaaaaaaaaaaBCDEFGHIJKLMNOPQRSTUVWXYZbcdefghijklmnopqrstuvwxyz0123456789"
                                            "                 ..!?_@-'\t\r\n\u0301\u00E9\u00C9\u4E00");
    QRandomGenerator rng(11);
    // a to z map from U+0430 on and A to Z from U+0410 on, so "c" becomes U+0432.
    auto swapped = [](QString s) {
        for (QChar& c : s) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(0x0430 + (c.unicode() - 'a'));
            else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(0x0410 + (c.unicode() - 'A'));
        }
        return s;
    };
    for (int k = 0; k < 300; ++k) {
        QString text;
        // The first 200 texts take up to 60 draws, the last 100 up to 3000.
        const int n = 1 + rng.bounded(k < 200 ? 60 : 3000);
        for (int i = 0; i < n; ++i) {
            // Long runs of one kind, so that runs reach past eight characters and past a cut.
            const QChar c = alphabet.at(rng.bounded(alphabet.size()));
            // One letter in three is repeated 1 to 20 times, non-ASCII letters included.
            const int repeat = c.isLetter() && rng.bounded(3) == 0 ? 1 + rng.bounded(20) : 1;
            for (int r = 0; r < repeat; ++r)
                text += c.isLetter() && c.unicode() < 0x80 ? alphabet.at(20 + rng.bounded(52)) : c;
        }
        CountOptions o;
        // Odd k counts words with numerals as numbers.
        o.countWordWithNumsAsNums = k % 2;
        const Counted ascii = count(text, o);
        const Counted other = count(swapped(text), o);
        QString copy = text;
        // The first piece is 1 + k % 13 units, then 7, then 64 each time, with a piece size of 16.
        PieceSource pieces(copy, {qsizetype(1 + k % 13), 7, 64});
        const Counted inPieces = countWith(pieces, o, 2097152, 16);
        // The swapped text and the pieces must both give the ASCII counts, including each word's
        // count in the same order.
        for (const Counted* c : {&other, &inPieces}) {
            QCOMPARE(c->stats.Words, ascii.stats.Words);
            QCOMPARE(c->stats.Characters, ascii.stats.Characters);
            QCOMPARE(c->stats.Numbers, ascii.stats.Numbers);
            QCOMPARE(c->stats.Sentences, ascii.stats.Sentences);
            QCOMPARE(c->stats.Spaces, ascii.stats.Spaces);
            QCOMPARE(c->stats.UniqueWords, ascii.stats.UniqueWords);
            QCOMPARE(c->stats.UniqueSentences, ascii.stats.UniqueSentences);
            QCOMPARE(c->wordCounts, ascii.wordCounts);
        }
        QStringList expected;
        for (const QString& w : ascii.words)
            expected << swapped(w);
        // The swapped text's words must be the ASCII words swapped, so both scans fold and order
        // alike.
        QCOMPARE(other.words, expected);
        QCOMPARE(inPieces.words, ascii.words);
        QCOMPARE(inPieces.sentences, ascii.sentences);
    }
}

#include "tst_counter.moc"
