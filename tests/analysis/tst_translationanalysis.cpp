// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The translation analysis: segments as the counter closes sentences, the bands and their
// precedence, the similarity and its index against plain implementations, the price grid.
#include "analysis/AnalysisPricing.h"
#include "analysis/PriceGrid.h"
#include "analysis/Segmenter.h"
#include "analysis/Similarity.h"
#include "analysis/TranslationAnalysis.h"
#include "counting/TextCounter.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <vector>

using namespace tw;

namespace {

// The sentences the counter closes in text, with the default options.
QStringList sentencesOf(const QString& text)
{
    // The callback gathers each sentence the counter closes; a negative length drops everything
    // gathered so far, so only the sentences reported after it are returned.
    CountContext ctx;
    QStringList out;
    ctx.sentenceText = [&](const char16_t* t, qsizetype n) {
        if (n < 0)
            out.clear();
        else
            out << QString::fromUtf16(t, n);
    };
    TextCounter counter(ctx);
    QString copy = text;
    TWordStats stats;
    // The statistics are thrown away; only the sentences handed to the callback matter here.
    counter.CalculateTXTStats(copy, stats, CountOptions());
    return out;
}

// "band:words band:words|..." per file.
QString describe(const AnalysisResult& r)
{
    // Each file becomes its segments as "band:words" joined by spaces, and files are joined by
    // '|'. A file with no segments leaves an empty part, so two files where only the second has
    // one sentence give "|new:1".
    QStringList files;
    for (const FileAnalysis& f : r.files) {
        QStringList segs;
        for (const SegmentResult& s : f.segments)
            segs << BandKey(s.band) + QLatin1Char(':') + QString::number(s.words);
        files << segs.join(QLatin1Char(' '));
    }
    return files.join(QLatin1Char('|'));
}

// The memory file is added only when there are memory units. Each text becomes its own file, named
// file1.txt, file2.txt and so on, split into sentences exactly as the counter splits them.
AnalysisResult analyze(const QStringList& memory, const QStringList& texts)
{
    QVector<MemoryFile> mem;
    if (!memory.isEmpty())
        mem.push_back({QStringLiteral("memory.tmx"), memory});
    QVector<AnalysisFile> files;
    for (int i = 0; i < texts.size(); ++i)
        files.push_back({QStringLiteral("file%1.txt").arg(i + 1), sentencesOf(texts.at(i))});
    return AnalyzeTranslation(mem, files, CountOptions(), true);
}

// Plain edit distance over the whole table.
int plainDistance(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    // This is the full (a+1) by (b+1) table with no bound. Row 0 and column 0 hold the cost of
    // inserting or deleting every token. For example, {1,2,3} against {1,3} gives 1.
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    return d[a.size()][b.size()];
}

int plainScore(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
{
    // The score is 100 times one minus distance over the longer length, rounded down. For example,
    // 1 edit in 4 tokens gives 75, and 1 in 20 gives 95. The 1e-9 stops a product like 94.999…
    // from flooring one too low. The longer length is never zero here, because randomTokens never
    // returns an empty sequence.
    const double m = double(std::max(a.size(), b.size()));
    return int(std::floor(100.0 * (1.0 - plainDistance(a, b) / m) + 1e-9));
}

std::vector<int32_t> randomTokens(QRandomGenerator& g, int maxLength, int vocabulary)
{
    // The length is between 1 and maxLength, and each token is below vocabulary. A small
    // vocabulary makes exact repeats and near matches frequent.
    std::vector<int32_t> t(size_t(g.bounded(1, maxLength + 1)));
    for (int32_t& x : t)
        x = g.bounded(vocabulary);
    return t;
}

QString textOf(const std::vector<int32_t>& tokens)
{
    // Token 3 becomes the word "w3". indexAgainstExhaustiveSearch reverses this by dropping the
    // leading letter of each matched word.
    QStringList words;
    for (int32_t t : tokens)
        words << QStringLiteral("w%1").arg(t);
    return words.join(QLatin1Char(' '));
}

}  // namespace

class TestTranslationAnalysis : public QObject {
    Q_OBJECT

private slots:
    void bands_data()
    {
        // Each row gives the memory units, the file texts and the expected describe() string. The
        // fuzzy rows take their band from plainScore's arithmetic on the token counts.
        QTest::addColumn<QStringList>("memory");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("new") << none << QStringList{"Hello world."} << "new:2";
        QTest::newRow("exact") << QStringList{"Hello world"} << QStringList{"Start here. Hello world. End there."}
                               << "new:2 exact:2 new:2";
        QTest::newRow("context: both neighbours")
            << QStringList{"Start here", "Hello world", "End there"}
            << QStringList{"Start here. Hello world. End there."} << "context:2 context:2 context:2";
        QTest::newRow("context: the last unit has no next")
            << QStringList{"Other text", "Hello world", "End there"}
            << QStringList{"Start here. Hello world. End there."} << "new:2 exact:2 context:2";
        QTest::newRow("context: another file's neighbours do not count")
            << QStringList{"Hello world", "End there"} << QStringList{"Hello world.", "End there."}
            << "exact:2|exact:2";
        QTest::newRow("memory before repetition")
            << QStringList{"Good day"} << QStringList{"Good day. Good day."} << "exact:2 exact:2";
        QTest::newRow("repetition: Done! equals Done.")
            << none << QStringList{"Good day! Good day."} << "new:2 repetition:2";
        QTest::newRow("cross-file") << none << QStringList{"Good day.", "Good day."} << "new:2|cross-file:2";
        QTest::newRow("repetition over cross-file")
            << none << QStringList{"Good day.", "Good day. Good day."} << "new:2|cross-file:2 repetition:2";
        // "Good day" against "good day" differs in one token of two, which scores 50.
        QTest::newRow("case matters") << none << QStringList{"Good day. good day."} << "new:2 fuzzy-50:2";
        // "Hello , world" has three tokens against two, which is 1 edit over 3 and scores 66. Its
        // band is fuzzy-50, while the words stay 2.
        QTest::newRow("punctuation is a token")
            << none << QStringList{"Hello, world. Hello world."} << "new:2 fuzzy-50:2";
        QTest::newRow("spaces, tabs and no-break spaces are one")
            << QStringList{"Good day"} << QStringList{QStringLiteral("Good \t\u00A0 day.")} << "context:2";
        QTest::newRow("memory: delimiters at the ends, runs of spaces")
            << QStringList{QStringLiteral("  Good   day. ")} << QStringList{"Good day!"} << "context:2";
        QTest::newRow("numbers are tokens and words")
            << none << QStringList{"Chapter 12 begins now! Chapter 13 begins now!"} << "new:4 fuzzy-75:4";
        // The period in 3.14 closes a sentence, giving "Pi is 3." (3 words, exact) and "14
        // exactly." (2 words, new).
        QTest::newRow("a number splits at the delimiter")
            << QStringList{"Pi is 3"} << QStringList{"Pi is 3.14 exactly."} << "exact:3 new:2";
        QTest::newRow("fuzzy-95: 1 in 20") << QStringList{"a b c d e f g h i j k l m n o p q r s t"}
                                           << QStringList{"a b c d e f g h i j k l m n o p q r s x."} << "fuzzy-95:20";
        // One token in ten scores 90, which falls in fuzzy-85 rather than fuzzy-95.
        QTest::newRow("fuzzy-85: 1 in 10")
            << QStringList{"a b c d e f g h i j"} << QStringList{"a b c d e f g h i x."} << "fuzzy-85:10";
        QTest::newRow("fuzzy-75: 1 in 4") << QStringList{"a b c d"} << QStringList{"a b c x."} << "fuzzy-75:4";
        QTest::newRow("fuzzy-50: 2 in 4") << QStringList{"a b c d"} << QStringList{"a b x y."} << "fuzzy-50:4";
        // Three tokens differ out of four, which scores 25. Below 50 the band is new.
        QTest::newRow("below 50 is new") << QStringList{"a b c d"} << QStringList{"a x y z."} << "new:4";
        QTest::newRow("internal fuzzy against an earlier exact segment")
            << QStringList{"The cat sat on the mat"} << QStringList{"The cat sat on the mat. The cat sat on a mat."}
            << "exact:6 fuzzy-75:6";
        QTest::newRow("internal fuzzy across files")
            << none << QStringList{"One two three four.", "One two three five."} << "new:4|fuzzy-75:4";
        // A text made only of punctuation yields no segment, so its part of the result is empty.
        QTest::newRow("empty segments are not analysed") << none << QStringList{"!!! ... ???", "Fine."} << "|new:1";
        QTest::newRow("memory units without tokens are not memory")
            << QStringList{"...", "Fine"} << QStringList{"Fine."} << "context:1";
    }
    void bands()
    {
        QFETCH(QStringList, memory);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QCOMPARE(describe(analyze(memory, files)), expected);
    }

    void totalsAndPricing()
    {
        // First file: "Good day." is exact (2 words) and "Nice weather today." is new (3 words).
        // Second file: its one sentence is a cross-file match of 3 words.
        const AnalysisResult r =
            analyze({QStringLiteral("Good day")},
                    {QStringLiteral("Good day. Nice weather today."), QStringLiteral("Nice weather today.")});
        QCOMPARE(r.totals[size_t(Band::Exact)].words, 2);
        QCOMPARE(r.totals[size_t(Band::New)].words, 3);
        QCOMPARE(r.totals[size_t(Band::CrossFile)].segments, 1);
        PricingOptions pricing;
        pricing.rate = 0.1;
        pricing.tax = 10;
        const PricedAnalysis p = PriceAnalysis(r, PriceGrid::defaults(), pricing);
        // 2 x 25% + 3 x 100% in the first file, 3 x 25% in the second.
        QCOMPARE(p.files.at(0).weightedWords, 3.5);
        QCOMPARE(p.files.at(1).weightedWords, 0.75);
        QCOMPARE(p.weightedWords, 4.25);
        // Net amount is the weighted words times the rate: 4.25 x 0.1.
        QCOMPARE(p.netAmount, 0.425);
        // Tax of 10 multiplies the net by 1.1. The product 0.4675 is not exact in binary floating
        // point, hence the fuzzy compare.
        QVERIFY(qFuzzyCompare(p.totalAmount, 0.4675));
    }

    void tokens_data()
    {
        // Words counts only word tokens; punctuation and stray connectors are tokens but not
        // words.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<int>("words");
        QTest::newRow("words and punctuation") << "Hello, world" << QStringList{"Hello", ",", "world"} << 2;
        QTest::newRow("connector in a word") << "e_mail me@home" << QStringList{"e_mail", "me@home"} << 2;
        // A connector joins digits only when a digit follows. A trailing "_" after "5" stands as a
        // token of its own.
        QTest::newRow("connector between digits") << "1_000 5_" << QStringList{"1_000", "5", "_"} << 2;
        QTest::newRow("word with digits") << "3rd (x)" << QStringList{"3rd", "(", "x", ")"} << 2;
        QTest::newRow("combining mark stays")
            << QStringLiteral("cafe\u0301!") << QStringList{QStringLiteral("cafe\u0301"), "!"} << 1;
    }
    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QFETCH(int, words);
        // tokenize fills found with views into text and returns the number of words. The views are
        // turned into strings before text goes out of scope.
        const Segmenter s{CountOptions()};
        std::vector<QStringView> found;
        QCOMPARE(s.tokenize(text, found), words);
        QStringList got;
        for (QStringView v : found)
            got << v.toString();
        QCOMPARE(got, tokens);
    }

    // The bounded distance and the score against the plain table on random pairs.
    void similarityAgainstPlainTable()
    {
        // The fixed seed makes every run draw the same 5000 pairs.
        QRandomGenerator g(31);
        for (int i = 0; i < 5000; ++i) {
            const std::vector<int32_t> a = randomTokens(g, 14, 5), b = randomTokens(g, 14, 5);
            const int d = plainDistance(a, b);
            QCOMPARE(Similarity(a.data(), int(a.size()), b.data(), int(b.size())), plainScore(a, b));
            // BoundedEditDistance must give the true distance when it is within limit, and limit +
            // 1 otherwise. With up to 14 tokens, a limit of 14 always gets the true distance.
            const int limit = g.bounded(0, 15);
            const int bounded = BoundedEditDistance(a.data(), int(a.size()), b.data(), int(b.size()), limit);
            QCOMPARE(bounded, d <= limit ? d : limit + 1);
        }
    }

    // Every band and score of the engine (with its index) against an exhaustive search.
    void indexAgainstExhaustiveSearch()
    {
        // Four rounds with vocabularies of 8, 12, 16 and 20 tokens. Larger vocabularies give fewer
        // near matches, so the bands spread differently each round.
        QRandomGenerator g(7);
        for (int round = 0; round < 4; ++round) {
            std::vector<std::vector<int32_t>> memory, batch;
            for (int i = 0; i < 300; ++i)
                memory.push_back(randomTokens(g, 10, 8 + round * 4));
            for (int i = 0; i < 400; ++i)
                batch.push_back(randomTokens(g, 10, 8 + round * 4));
            QStringList sources;
            for (const auto& m : memory)
                sources << textOf(m);
            QVector<AnalysisFile> files(2);
            for (size_t i = 0; i < batch.size(); ++i)
                files[i < 200 ? 0 : 1].sentences << textOf(batch[i]);
            const AnalysisResult r =
                AnalyzeTranslation({{QStringLiteral("m.tmx"), sources}}, files, CountOptions(), true);
            QVector<SegmentResult> got = r.files.at(0).segments + r.files.at(1).segments;
            // Every batch entry has at least one token, so each one must yield exactly one
            // segment.
            QCOMPARE(got.size(), qsizetype(batch.size()));
            for (size_t i = 0; i < batch.size(); ++i) {
                const SegmentResult& s = got.at(qsizetype(i));
                const bool inMemory = std::find(memory.begin(), memory.end(), batch[i]) != memory.end();
                const bool earlier =
                    std::find(batch.begin(), batch.begin() + qsizetype(i), batch[i]) != batch.begin() + qsizetype(i);
                // A sentence found in memory must be exact or context, whatever its neighbours.
                if (inMemory) {
                    QVERIFY(s.band == Band::Exact || s.band == Band::Context);
                    continue;
                }
                // Without a memory hit, a sentence seen earlier in either file must be a
                // repetition or a cross-file match.
                if (earlier) {
                    QVERIFY(s.band == Band::Repetition || s.band == Band::CrossFile);
                    continue;
                }
                // Otherwise the expected score is the best plainScore over all memory units and
                // all earlier batch sentences. Scores below 50 are reported as -1.
                int best = -1;
                for (const auto& m : memory)
                    best = std::max(best, plainScore(batch[i], m));
                for (size_t j = 0; j < i; ++j)
                    best = std::max(best, plainScore(batch[i], batch[j]));
                QCOMPARE(s.band, FuzzyBand(best));
                QCOMPARE(s.score, best >= 50 ? best : -1);
                // Several candidates may tie at the best score. The match is checked by rescoring
                // it, not by comparing it to one chosen candidate.
                if (best >= 50) {
                    std::vector<int32_t> matched;
                    for (const QString& w : s.match.split(QLatin1Char(' ')))
                        matched.push_back(w.mid(1).toInt());
                    QCOMPARE(plainScore(batch[i], matched), best);
                }
            }
        }
    }

    void grid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        // Empty text changes nothing, so the result is the default grid.
        QTest::newRow("defaults")
            << "" << true
            << "context=0,exact=25,repetition=25,cross-file=25,fuzzy-95=30,fuzzy-85=60,fuzzy-75=60,"
               "fuzzy-50=100,new=100";
        // Only the named bands change. Values may be fractional and above 100.
        QTest::newRow("some bands keep the others") << "exact=10, new=120.5" << true
                                                    << "context=0,exact=10,repetition=25,cross-file=25,fuzzy-95=30,"
                                                       "fuzzy-85=60,fuzzy-75=60,fuzzy-50=100,new=120.5";
        QTest::newRow("percent sign") << "fuzzy-95=35%" << true
                                      << "context=0,exact=25,repetition=25,cross-file=25,fuzzy-95=35,fuzzy-85=60,"
                                         "fuzzy-75=60,fuzzy-50=100,new=100";
        QTest::newRow("unknown band") << "fuzzy-90=10" << false << QString();
        QTest::newRow("not a number") << "exact=ten" << false << QString();
        QTest::newRow("negative") << "exact=-1" << false << QString();
        QTest::newRow("no value") << "exact" << false << QString();
    }
    void grid()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, result);
        // On failure, apply must leave the grid exactly as before and fill the error text.
        PriceGrid g = PriceGrid::defaults();
        QString error;
        QCOMPARE(g.apply(text, &error), ok);
        if (ok)
            QCOMPARE(g.toString(), result);
        else
            QVERIFY(!error.isEmpty() && g.toString() == PriceGrid::defaults().toString());
    }

    void storedGrid()
    {
        // Options with no grid value give the default grid.
        Options o;
        QCOMPARE(PriceGrid::fromOptions(o).toString(), PriceGrid::defaults().toString());
        // A stored grid naming only new sets new to 80, and every other band keeps its default,
        // such as exact at 25.
        o.set(opt::EditAnalysisGrid.name, QStringLiteral("new=80"));
        QCOMPARE(PriceGrid::fromOptions(o).share(Band::New), 80.0);
        QCOMPARE(PriceGrid::fromOptions(o).share(Band::Exact), 25.0);
    }
};

// No GUI application object is needed.
QTEST_GUILESS_MAIN(TestTranslationAnalysis)
#include "tst_translationanalysis.moc"
