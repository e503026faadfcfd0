// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli analyze: the bands and prices as JSON, CSV and a table, the grid flag, the
// memories (TMX and bilingual XLIFF) and a memory that cannot be used.
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tw::test;

namespace {

// Three units. The first lists its German variant before the English one, and its English segment
// holds an inline placeholder. The second has an English source. The third has only an English
// variant and no target.
const QByteArray kTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
<header creationtool="t" creationtoolversion="1" datatype="plaintext" segtype="sentence" adminlang="en" srclang="EN-us" o-tmf="t"/>
<body>
<tu><tuv xml:lang="de-DE"><seg>Guten Tag</seg></tuv><tuv xml:lang="en-GB"><seg>Good <ph>&lt;b&gt;</ph>day.</seg></tuv></tu>
<tu><tuv xml:lang="en"><seg>The weather is fine today</seg></tuv><tuv xml:lang="de"><seg>Das Wetter ist heute schön</seg></tuv></tu>
<tu><tuv xml:lang="en"><seg>No target here</seg></tuv></tu>
</body>
</tmx>
)";

// On a parse error the output is logged and an empty object is returned, so the checks that follow
// fail instead of reading garbage.
QJsonObject json(const CliRun& r)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(r.out.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError)
        qWarning("not JSON: %s\n%s", qPrintable(e.errorString()), qPrintable(r.out));
    return d.object();
}

// A band that is absent yields an undefined value, whose toInt is 0. The same holds for segments
// below.
int words(const QJsonObject& bands, const char* band)
{
    return bands.value(QLatin1String(band)).toObject().value(QStringLiteral("words")).toInt();
}
int segments(const QJsonObject& bands, const char* band)
{
    return bands.value(QLatin1String(band)).toObject().value(QStringLiteral("segments")).toInt();
}

}  // namespace

class TestCliAnalyze : public QObject {
    Q_OBJECT

private slots:
    // Sentence word counts: "Good day" 2, "The weather is fine today" 5, "The weather is fine
    // tonight" 5, "No target here" 3. b's first sentence differs from a unit in one of five words.
    // c repeats b's "No target here".
    void jsonBandsAndPrice()
    {
        QTemporaryDir dir;
        const QString tm = writeFixture(dir, "memory.tmx", kTmx);
        const QString a = writeFixture(dir, "a.txt", "Good day! The weather is fine today.");
        const QString b = writeFixture(dir, "b.txt", "The weather is fine tonight. No target here. Good day.");
        const QString c = writeFixture(dir, "c.txt", "No target here!");
        // The files are given as a, b, c, and the JSON lists them in that order, so index 0 is a.
        const CliRun r = runCli({"analyze", "--quiet", "--format", "json", "--rate", "0.1", "--tm", tm, a, b, c});
        QCOMPARE(r.rc, 0);
        const QJsonObject o = json(r);
        const QJsonArray files = o.value("files").toArray();
        QCOMPARE(files.size(), 3);
        const QJsonObject fa = files.at(0).toObject();
        QCOMPARE(fa.value("file").toString(), a);
        const QJsonObject ba = fa.value("bands").toObject();
        // Nine band keys are present even when most of them are zero.
        QCOMPARE(ba.keys().size(), 9);
        // Both follow each other in the memory as in the file (the source <tuv> found by the
        // primary subtag of srclang, the inline code giving no text): context.
        QCOMPARE(segments(ba, "context"), 2);
        QCOMPARE(words(ba, "context"), 7);
        // 1 in 5 off a memory unit; the unit without a target is no memory; a memory text with
        // other neighbours is exact, before the repetition it also is.
        const QJsonObject bb = files.at(1).toObject().value("bands").toObject();
        QCOMPARE(words(bb, "fuzzy-75"), 5);
        QCOMPARE(words(bb, "new"), 3);
        QCOMPARE(words(bb, "exact"), 2);
        const QJsonObject bc = files.at(2).toObject().value("bands").toObject();
        QCOMPARE(words(bc, "cross-file"), 3);
        // 5 x 60% + 3 x 100% + 2 x 25% = 6.5; 3 x 25% = 0.75.
        QCOMPARE(fa.value("weighted_words").toDouble(), 0.0);
        QCOMPARE(files.at(1).toObject().value("weighted_words").toDouble(), 6.5);
        // The amount is the weighted words times the rate: 6.5 x 0.1 = 0.65.
        QCOMPARE(files.at(1).toObject().value("amount").toDouble(), 0.65);
        const QJsonObject totals = o.value("totals").toObject();
        // The files weigh 0 (a) + 6.5 (b) + 0.75 (c) = 7.25, and at the rate 0.1 the amount is
        // 0.725.
        QCOMPARE(totals.value("weighted_words").toDouble(), 7.25);
        QCOMPARE(totals.value("amount").toDouble(), 0.725);
        // Only b's "No target here" is new; c's copy of it counts as cross-file.
        QCOMPARE(words(totals.value("bands").toObject(), "new"), 3);
    }

    void gridKeepsTheOtherBands()
    {
        QTemporaryDir dir;
        const QString a = writeFixture(dir, "a.txt", "One two three. One two three. Four five six seven.");
        const CliRun r = runCli({"analyze", "--quiet", "--format", "json", "--grid", "repetition=50", a});
        QCOMPARE(r.rc, 0);
        // 3 x 50% + (3 + 4) x 100% (new keeps its default).
        QCOMPARE(json(r).value("totals").toObject().value("weighted_words").toDouble(), 8.5);
        // A grid entry with the band name fuzzy-90 is refused with exit code 2, and the error
        // names it.
        const CliRun bad = runCli({"analyze", "--quiet", "--grid", "fuzzy-90=10", a});
        QCOMPARE(bad.rc, 2);
        QVERIFY2(bad.err.contains("fuzzy-90"), qPrintable(bad.err));
    }

    // Unit 2 has an empty target, so only "Close the door" can match from the memory.
    void xliffAsMemory()
    {
        QTemporaryDir dir;
        const QString xlf = writeFixture(dir, "memory.xlf", R"(<?xml version="1.0"?>
<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2"><file source-language="en" target-language="de" datatype="plaintext" original="x">
<body>
<trans-unit id="1"><source>Close the door</source><target>Schließ die Tür</target></trans-unit>
<trans-unit id="2"><source>Open the window</source><target/></trans-unit>
</body></file></xliff>
)");
        const QString a = writeFixture(dir, "a.txt", "Close the door. Open the window.");
        const CliRun r = runCli({"analyze", "--quiet", "--format", "json", "--tm", xlf, a});
        QCOMPARE(r.rc, 0);
        const QJsonObject bands = json(r).value("totals").toObject().value("bands").toObject();
        // Both sentences have 3 words. The matched one may land in exact or context, so the test
        // adds the two bands.
        QCOMPARE(words(bands, "exact") + words(bands, "context"), 3);
        QCOMPARE(words(bands, "new"), 3);
    }

    // Each row gives a memory file's content, its name, and a phrase that the single error line
    // must contain.
    void unusableMemory_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty file") << QByteArray() << "empty.tmx"
                                    << "empty";
        QTest::newRow("damaged XML") << QByteArray(
            "<tmx version=\"1.4\"><body><tu><tuv xml:lang=\"en\"><seg>x</tuv></body></tmx>")
                                     << "damaged.tmx"
                                     << "line";
        QTest::newRow("no units") << QByteArray("<tmx version=\"1.4\"><header srclang=\"en\"/><body></body></tmx>")
                                  << "none.tmx"
                                  << "no translation units";
        QTest::newRow("not a memory") << QByteArray("hello") << "notes.txt"
                                      << "not a translation memory";
    }
    void unusableMemory()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString tm = writeFixture(dir, name, content);
        const QString a = writeFixture(dir, "a.txt", "Hello world.");
        const CliRun r = runCli({"analyze", "--quiet", "--format", "json", "--tm", tm, a});
        // An unusable memory stops the run: exit code 1, nothing on standard output, and exactly
        // one error line naming the file and the reason.
        QCOMPARE(r.rc, 1);
        QVERIFY(r.out.isEmpty());
        const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(tm) && lines.first().contains(reason), qPrintable(r.err));
        // A memory path that does not exist also ends with exit code 1.
        const CliRun missing = runCli({"analyze", "--quiet", "--tm", dir.filePath("missing.tmx"), a});
        QCOMPARE(missing.rc, 1);
        QVERIFY2(missing.err.contains("no such file"), qPrintable(missing.err));
    }

    // "The cat sat on a mat" differs from the first sentence by one word of six and is listed with
    // a fuzzy-75 match. The first sentence matched nothing, so its score is null.
    void segmentsListed()
    {
        QTemporaryDir dir;
        const QString a = writeFixture(dir, "a.txt", "The cat sat on the mat. The cat sat on a mat.");
        const CliRun r = runCli({"analyze", "--quiet", "--format", "json", "--segments", a});
        QCOMPARE(r.rc, 0);
        const QJsonArray segs = json(r).value("files").toArray().at(0).toObject().value("segments").toArray();
        QCOMPARE(segs.size(), 2);
        const QJsonObject second = segs.at(1).toObject();
        QCOMPARE(second.value("band").toString(), QStringLiteral("fuzzy-75"));
        QCOMPARE(second.value("score").toInt(), 83);
        QCOMPARE(second.value("match").toString(), QStringLiteral("The cat sat on the mat"));
        QVERIFY(segs.at(0).toObject().value("score").isNull());
        const CliRun csv = runCli({"analyze", "--quiet", "--format", "csv", "--segments", a});
        QVERIFY2(csv.out.startsWith("File,Segment,Band,Score,Words,Text,Match\n"), qPrintable(csv.out));
        QVERIFY2(csv.out.contains(",2,fuzzy-75,83,6,The cat sat on a mat,The cat sat on the mat\n"),
                 qPrintable(csv.out));
        // The weighted total is 9.60: 6 new words x 100% + 6 fuzzy-75 words x 60% = 6 + 3.6. The
        // locale is pinned so the number is matched as written.
        const CliRun table = runCli({"analyze", "--quiet", "--segments", "--locale", "C", a});
        QVERIFY2(table.out.contains("Weighted words:       9.60"), qPrintable(table.out));
        QVERIFY2(table.out.contains("matches: The cat sat on the mat"), qPrintable(table.out));
    }

    void missingFileIsReportedInJson()
    {
        QTemporaryDir dir;
        const QString a = writeFixture(dir, "a.txt", "Hello world.");
        const QString gone = dir.filePath("gone.txt");
        // A missing file makes the exit code 1, but the JSON still lists both files in argument
        // order, with an error text for the missing one.
        const CliRun r = runCli({"analyze", "--quiet", "--format", "json", a, gone});
        QCOMPARE(r.rc, 1);
        const QJsonArray files = json(r).value("files").toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(1).toObject().value("file").toString(), gone);
        QVERIFY(!files.at(1).toObject().value("error").toString().isEmpty());
    }

    void countFlagsThatDoNotApply()
    {
        QTemporaryDir dir;
        const QString a = writeFixture(dir, "a.txt", "Hello world.");
        // --rating-type is refused by analyze with exit code 2, while help for analyze must
        // mention its own options.
        const CliRun r = runCli({"analyze", "--rating-type", "words", a});
        QCOMPARE(r.rc, 2);
        QVERIFY2(r.err.contains("--rating-type does not apply"), qPrintable(r.err));
        const CliRun help = runCli({"help", "analyze"});
        QCOMPARE(help.rc, 0);
        QVERIFY(help.out.contains("--tm") && help.out.contains("--grid") && help.out.contains("--segments"));
    }
};

// The CLI needs no GUI, so the test runs without one.
QTEST_GUILESS_MAIN(TestCliAnalyze)
#include "tst_cli_analyze.moc"
