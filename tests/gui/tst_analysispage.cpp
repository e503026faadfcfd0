// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Analysis" page: the same bands, weighted words and amounts as tallywise-cli analyze for
// the same files and options, the memory files and grid as options, the rating type "Weighted
// words", the analysis tags of a report, and a memory that cannot be read.
#include "MainWindowTest.h"
#include "cli/CliRun.h"
#include "counting/Pricing.h"
#include "options/OptionBinder.h"
#include "reports/ReportTags.h"
#include "stats/AnalysisPage.h"
#include "stats/TranslationAnalysisCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTableWidget>

using namespace tw;
using namespace tw::gui;
using namespace twtest;

namespace {

// A translation memory with two English-to-German units; the test texts repeat its sentences
// whole, change them slightly ("tonight", a missing word) or leave them out, so several bands
// receive words.
const QByteArray kTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header srclang="en" datatype="plaintext" segtype="sentence" adminlang="en" o-tmf="t" creationtool="t" creationtoolversion="1"/>
<body>
<tu><tuv xml:lang="en"><seg>Good day.</seg></tuv><tuv xml:lang="de"><seg>Guten Tag.</seg></tuv></tu>
<tu><tuv xml:lang="en"><seg>The weather is fine today.</seg></tuv><tuv xml:lang="de"><seg>Das Wetter ist heute schön.</seg></tuv></tu>
</body></tmx>
)";

} // namespace

// Runs the Analysis page against the command-line analysis on the same files and options, and
// checks how a memory that cannot be read is reported.
class AnalysisPageTest : public QObject {
    Q_OBJECT

private slots:
    // Drops any queued dialog answers and recorded messages, so leftovers from one test cannot
    // answer or count in the next.
    void init() { DialogHooks::clear(); }

    // Counts three files in the window, sets the memory and the grid as options, runs the analysis
    // as a batch, then runs the command line with the same grid and memory and compares every cell
    // of the result table, the totals and the report tags.
    void tableEqualsTheCli()
    {
        QTemporaryDir dir;
        const QString tm = dir.filePath("memory.tmx");
        writeText(tm, kTmx);
        QStringList files;
        // "No target here" recurs in two files and "The weather is fine" in all three, so the
        // memory bands and the repeats between files both get words.
        const char* texts[] = {"Good day! The weather is fine today.",
                               "The weather is fine tonight. No target here. Good day.\nThe weather is fine.",
                               "No target here! One more line, with a comma."};
        for (int i = 0; i < 3; ++i) {
            files << dir.filePath(QStringLiteral("f%1.txt").arg(i + 1));
            writeText(files.last(), texts[i]);
        }
        auto w = makeCountedWindow(files);
        QCOMPARE(w->session().ListRecords.size(), 3);
        // Options are set through the binder, as editing the fields would; the page then shows one
        // memory file and the grid value 90 for "new" as "90.00" in that band's row.
        w->binder()->setValue(QStringLiteral("EditAnalysisMemory.Text"), tm);
        w->binder()->setValue(QStringLiteral("EditAnalysisGrid.Text"), QStringLiteral("new=90,fuzzy-75=70"));
        AnalysisPage* page = w->analysisPage();
        QCOMPARE(page->memoryList()->count(), 1);
        QCOMPARE(page->gridTable()->item(int(Band::New), 0)->text(), QStringLiteral("90.00"));
        // analyze() only starts the batch; result() is read after waitForBatch, because before
        // that it is not final.
        QVERIFY(w->translationAnalysis()->analyze());
        QVERIFY(waitForBatch(*w));
        const PricedAnalysis& r = w->translationAnalysis()->result();
        QVERIFY(r.valid);

        const test::CliRun cli = test::runCli({"analyze", "--quiet", "--format", "json", "--locale", "C", "--grid",
                                               "new=90,fuzzy-75=70", "--tm", tm, files.at(0), files.at(1), files.at(2)});
        QCOMPARE(cli.rc, 0);
        const QJsonObject json = QJsonDocument::fromJson(cli.out.toUtf8()).object();
        const QJsonArray jsonFiles = json.value("files").toArray();
        QTableWidget* table = page->resultTable();
        // One row per file in the JSON's order, plus a last row for the totals.
        QCOMPARE(table->rowCount(), int(jsonFiles.size()) + 1);
        // Columns 1 to kBandCount hold the bands in Band order, words as text with the segment
        // count in the tooltip; the next column holds weighted words with two decimals, and the
        // one after it holds the amount.
        auto compareRow = [&](int row, const QJsonObject& o) {
            const QJsonObject bands = o.value("bands").toObject();
            for (int b = 0; b < kBandCount; ++b) {
                const QJsonObject band = bands.value(BandKey(Band(b))).toObject();
                QCOMPARE(table->item(row, b + 1)->text(), QString::number(band.value("words").toInt()));
                QCOMPARE(table->item(row, b + 1)->toolTip(), QStringLiteral("%1 segments").arg(band.value("segments").toInt()));
            }
            QCOMPARE(table->item(row, kBandCount + 1)->text(), FormatFixed2(o.value("weighted_words").toDouble()));
        };
        for (int i = 0; i < jsonFiles.size(); ++i) {
            const QJsonObject o = jsonFiles.at(i).toObject();
            // Column 0 shows the file, with the path the command line printed in its tooltip.
            QCOMPARE(table->item(i, 0)->toolTip(), o.value("file").toString());
            compareRow(i, o);
            QCOMPARE(r.files.at(i).weightedWords, o.value("weighted_words").toDouble());
            QCOMPARE(table->item(i, kBandCount + 2)->text(), FloatToStrMy(o.value("amount").toDouble()));
        }
        const QJsonObject totals = json.value("totals").toObject();
        // The totals row sits at index jsonFiles.size(), right after the file rows.
        compareRow(int(jsonFiles.size()), totals);
        QCOMPARE(r.weightedWords, totals.value("weighted_words").toDouble());
        QCOMPARE(r.totalAmount, totals.value("amount").toDouble());
        // Shows that the text reaches the context, fuzzy-75 and cross-file bands, not only "new".
        QVERIFY(r.bands[size_t(Band::Context)].words > 0 && r.bands[size_t(Band::Fuzzy75)].words > 0
                && r.bands[size_t(Band::CrossFile)].words > 0);

        // The rows are priced by their weighted words under "Weighted words".
        w->binder()->setValue(QStringLiteral("ComboRatingType.ItemIndex"), int(RateWeightedWords));
        // With the rating type "Weighted words", the session's total amount equals the analysis's
        // net amount; the two are computed on different paths, hence qFuzzyCompare.
        QVERIFY(qFuzzyCompare(w->session().Totals.Amount, r.netAmount));
        // The report's analysis tags read the same figures.
        const std::shared_ptr<const ReportAnalysis> tags = w->translationAnalysis()->reportAnalysis();
        ReportSettings rs;
        rs.analysis = tags;
        QString text = QStringLiteral("%analysis_new_words% %analysis_weighted_words%");
        // An empty TTotals is passed, so only the analysis tags taken from rs.analysis can be
        // replaced; for example, 12 new words and 34.5 weighted words would give "12 34.50".
        ReplaceTotalsTags(text, TTotals(), rs);
        QCOMPARE(text, QStringLiteral("%1 %2").arg(r.bands[size_t(Band::New)].words).arg(FormatFixed2(r.weightedWords)));
    }

    // An empty memory file makes the analysis invalid; the page's message names the file and says
    // it is empty, and exactly one message box is shown.
    void unreadableMemoryIsNamed()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("a.txt");
        writeText(file, "Hello world.");
        const QString tm = dir.filePath("empty.tmx");
        writeText(tm, QByteArray());
        auto w = makeCountedWindow({file});
        w->binder()->setValue(QStringLiteral("EditAnalysisMemory.Text"), tm);
        // One OK is queued for the message box the failing analysis raises; the size check below
        // makes sure no second box was shown.
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
        QVERIFY(w->translationAnalysis()->analyze());
        QVERIFY(waitForBatch(*w));
        // analyze() still returned true, because the failure only appears once the batch has run.
        QVERIFY(!w->translationAnalysis()->result().valid);
        const QString shown = w->analysisPage()->messageLabel()->text();
        QVERIFY2(shown.contains(tm) && shown.contains(QStringLiteral("empty")), qPrintable(shown));
        QCOMPARE(DialogHooks::messages().size(), 1);
    }
};

QTEST_MAIN(AnalysisPageTest)
#include "tst_analysispage.moc"
