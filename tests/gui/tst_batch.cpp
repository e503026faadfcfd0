// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Batches of the main window: they run off the window's thread, give the rows and totals the
// command-line program gives, can be cancelled, lock the commands meanwhile, and refresh keeps
// rates and unchecked rows.
#include "MainWindowTest.h"
#include "testpaths.h"

#include "dialogs/InputRate.h"
#include "progress/ProgressPanel.h"
#include "stats/FrequencyModel.h"
#include "stats/TextStatisticsPage.h"
#include "stats/StatsPanel.h"
#include "workflow/Totals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>

using namespace tw::gui;
using namespace twtest;

// The window shows display texts; the command line's JSON gives numbers, null for "N/A" and
// strings for names and paths.
static bool sameValue(const QString& shown, const QJsonValue& json)
{
    // Null in the JSON stands for "N/A" in the window, and strings must match exactly; any other
    // value is a number, compared after one trailing '%' is dropped, so "12.5%" matches 12.5,
    // while text that does not parse as a number matches nothing.
    if (json.isNull())
        return shown == QLatin1String("N/A");
    if (json.isString())
        return shown == json.toString();
    QString number = shown;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && qAbs(value - json.toDouble()) < 1e-9;
}

// Runs main-window batches against the command-line count, checks cancelling and the locked
// commands, refresh, dropping, and the word statistics.
class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void init() { DialogHooks::clear(); }

    // Seven data files, page.html, data.xml and sub/deep.txt make 10 rows, so addFolder also
    // searches subfolders and reads the office and markup formats.
    void addFolderGivesTheRowsAndTotalsOfTheCommandLine()
    {
        QTemporaryDir dir;
        const QString data = QStringLiteral(TW_TEST_DATA_DIR);
        for (const char* f : {"reports/alpha.txt", "reports/beta.txt", "reports/gamma.txt", "word/notes.docx",
                              "word/report.docx", "office/book.xlsx", "office/deck.pptx"})
            QVERIFY(QFile::copy(data + QLatin1Char('/') + QLatin1String(f),
                                dir.filePath(QFileInfo(QLatin1String(f)).fileName())));
        writeText(dir.filePath(QStringLiteral("page.html")),
                  "<html><body><h1>Prices 2024</h1><p>Three words here. And 42 more!</p></body></html>");
        writeText(dir.filePath(QStringLiteral("data.xml")), "<r><a>one two</a><b>3 4 five.</b></r>");
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        writeText(dir.filePath(QStringLiteral("sub/deep.txt")), "Deep in a folder. It counts too, 7 times.");

        auto w = makeWindow();
        w->addFolder(dir.path());
        // addFolder returns while its batch still runs; the controls stay locked until it ends.
        QVERIFY(w->controlsLocked());  // the batch runs while the window goes on
        QVERIFY(waitForBatch(*w));

        QProcess cli;
        // TALLYWISE_CLI, when set, replaces the path of the command-line program built with the
        // tests.
        cli.start(qEnvironmentVariable("TALLYWISE_CLI", QStringLiteral(TW_CLI_PATH)),
                  {QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"), dir.path()});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        const QJsonArray files = json.value(QStringLiteral("files")).toArray();

        const FileListModel& m = *w->listModel();
        // Rows are compared by index, so the window must list the files in the same order as the
        // command line.
        QCOMPARE(m.rowCount(), int(files.size()));
        QCOMPARE(m.rowCount(), 10);
        // The JSON keys of each file are the list's column captions, so each cell is looked up by
        // its caption.
        const auto& captions = tw::listColumnCaptions();
        for (int r = 0; r < m.rowCount(); ++r) {
            const QJsonObject row = files.at(r).toObject();
            for (int c = 0; c < tw::kListColumnCount; ++c)
                QVERIFY2(sameValue(m.row(r).Values[size_t(c)], row.value(captions[size_t(c)])),
                         qPrintable(captions[size_t(c)] + QLatin1String(": ") + m.row(r).Values[size_t(c)]));
        }
        const QJsonObject totals = json.value(QStringLiteral("totals")).toObject();
        // Money totals in the window end in " " plus the currency; that suffix is removed before
        // the number is compared with the JSON total of the same label.
        const QString currency = QLatin1Char(' ') + totals.value(QStringLiteral("Currency")).toString();
        for (const auto& [label, text] : w->session().Totals.labelled()) {
            QString shown = text;
            if (shown.endsWith(currency))
                shown.chop(currency.size());
            QVERIFY2(sameValue(shown, totals.value(label)), qPrintable(label + QLatin1String(": ") + text));
        }
        QCOMPARE(w->statsPanel()->edit("EditFileCount")->text(), QStringLiteral("10"));
        QCOMPARE(w->statsPanel()->edit("EditTotalAmount")->text(), w->session().Totals.TotalAmount);
    }

    // b.txt is about 100 MB, which keeps the batch running long enough to see a.txt's row arrive,
    // check the locked window and cancel before c.txt gives a row.
    void rowsArriveWhileReadingAndCancelStopsTheBatch()
    {
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("a.txt")), "A small first file.");
        writeSlowText(dir.filePath(QStringLiteral("b.txt")));
        writeText(dir.filePath(QStringLiteral("c.txt")), "A small last file.");

        auto w = makeWindow();
        w->addFolder(dir.path());
        QVERIFY(w->controlsLocked());
        QVERIFY(w->progressPanel()->isVisible());
        // The first row shows up while the batch still runs.
        QTRY_COMPARE_WITH_TIMEOUT(w->listModel()->rowCount(), 1, 60000);
        QVERIFY(w->controlsLocked());

        // Every command is off or swallowed, and the window cannot be closed or hidden.
        for (const char* name : {"AAddFile", "AAddFolder", "ARemoveAll", "ARefreshList", "AExitProgram",
                                 "AToggleLowerPanel"})
            QVERIFY2(!action(*w, name)->isEnabled(), name);
        // The folder name stays queued because the disabled action never opens its dialog;
        // clearing it stops it from answering a later dialog.
        DialogHooks::queueFileName(dir.path());
        action(*w, "AAddFolder")->trigger();
        QVERIFY(DialogHooks::pending());  // the command did not even ask for a folder
        DialogHooks::clear();
        // While the batch runs, close() is refused and Escape does not hide the window.
        QVERIFY(!w->close());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(!w->list()->isEnabled());

        auto* cancel = w->progressPanel()->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
        QVERIFY(cancel && cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        // After one click the button is disabled, so pressing it again has no effect while the
        // batch stops.
        QVERIFY(!cancel->isEnabled());  // "Cancelling...": pressing again does nothing
        QVERIFY(waitForBatch(*w));
        // After the cancel, only a.txt is listed: the cancelled big file and c.txt add no rows.
        QCOMPARE(columnOf(*w->listModel(), tw::ColFileName), QStringList{QStringLiteral("a.txt")});
        QVERIFY(!w->progressPanel()->isVisible());
        QVERIFY(action(*w, "AAddFile")->isEnabled());
        QVERIFY(w->list()->isEnabled());
        QCOMPARE(w->statsPanel()->edit("EditFileCount")->text(), QStringLiteral("1"));
    }

    // A rate set by hand and an unchecked row must both survive ARefreshList, which recounts only
    // checked rows.
    void refreshKeepsRatesAndUncheckedRows()
    {
        QTemporaryDir dir;
        const QStringList names{QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("three.txt")};
        writeText(dir.filePath(names[0]), "One two three.");
        writeText(dir.filePath(names[1]), "Four five.");
        writeText(dir.filePath(names[2]), "Six.");
        auto w = makeWindow();
        QStringList paths;
        for (const QString& n : names)
            paths << dir.filePath(n);
        w->addFiles(paths);
        QVERIFY(waitForBatch(*w));
        FileListModel& m = *w->listModel();
        QCOMPARE(m.rowCount(), 3);

        // Row 0 gets its own rate, row 1 is unchecked by hand.
        w->list()->selectRows({0});
        // The queued dialog sets 0.5 and accepts; "AChangeRate" applies it to the selected row 0,
        // and an empty queue afterwards shows the dialog was really opened.
        DialogHooks::queueDialog(QStringLiteral("TfrmInputRate"), [](QDialog* d) {
            static_cast<TfrmInputRate*>(d)->setRate(0.5);
            return int(QDialog::Accepted);
        });
        action(*w, "AChangeRate")->trigger();
        QVERIFY(!DialogHooks::pending());
        QCOMPARE(m.row(0).Values[tw::ColRate], QStringLiteral("0.5"));
        // Unchecking goes through the model's check-state role, as the checkbox would; the file
        // count falls from 3 to 2, because only checked rows are counted.
        QVERIFY(m.setData(m.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!m.row(1).Checked);
        QCOMPARE(w->statsPanel()->edit("EditFileCount")->text(), QStringLiteral("2"));

        // The unchecked file changes on disk: its row keeps the old counts.
        writeText(dir.filePath(names[1]), "Now it has many more words than before.");
        // After the refresh, three.txt goes from 1 to 3 words, while unchecked two.txt keeps 2
        // although it now holds 8; row 0 keeps 0.5 and the others keep 0.08.
        writeText(dir.filePath(names[2]), "Six seven eight.");
        action(*w, "ARefreshList")->trigger();
        QVERIFY(waitForBatch(*w));
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(columnOf(m, tw::ColRate), (QStringList{QStringLiteral("0.5"), QStringLiteral("0.08"), QStringLiteral("0.08")}));
        QCOMPARE(columnOf(m, tw::ColWords), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(m.checkStates(), (QVector<bool>{true, false, true}));
        QCOMPARE(w->statsPanel()->edit("EditFileCount")->text(), QStringLiteral("2"));
    }

    // A drop adds files from dropped folders, searching subfolders, and adds nothing for a file
    // already listed or a path that does not exist.
    void droppedFoldersAreSearchedAndListedFilesLeftOut()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("in/sub"));
        writeText(dir.filePath(QStringLiteral("in/one.txt")), "one");
        writeText(dir.filePath(QStringLiteral("in/sub/two.txt")), "two words");
        writeText(dir.filePath(QStringLiteral("three.txt")), "three little words");
        auto w = makeWindow();
        w->addFiles({dir.filePath(QStringLiteral("three.txt"))});
        QVERIFY(waitForBatch(*w));

        auto drop = [&w](const QStringList& paths) {
            QMimeData data;
            QList<QUrl> urls;
            for (const QString& p : paths)
                urls << QUrl::fromLocalFile(p);
            data.setUrls(urls);
            // Both events are sent straight to the window, enter before drop, in the order a real
            // drag delivers them.
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &enter);
            QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &dropped);
        };
        // A folder, a listed file and a path that does not exist.
        drop({dir.filePath(QStringLiteral("in")), dir.filePath(QStringLiteral("three.txt")),
              dir.filePath(QStringLiteral("gone.txt"))});
        // Waits until the drop's batch has started, or has already ended with 3 rows, so that
        // waitForBatch does not return before that batch begins.
        QTRY_VERIFY(w->controlsLocked() || w->listModel()->rowCount() == 3);
        QVERIFY(waitForBatch(*w));
        // three.txt stays first and is not listed twice; one.txt and two.txt from the folder
        // follow it, and gone.txt adds no row.
        QCOMPARE(columnOf(*w->listModel(), tw::ColFileName),
                 (QStringList{QStringLiteral("three.txt"), QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
    }

    // Removing a row empties the word view; pressing "BtnShowWordStats" counts the remaining
    // checked files again in a batch and fills only the word view.
    void showWordsCountsTheCheckedFilesAgainAndListsTheirWords()
    {
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("a.txt")), "Hello world. Hello again.");
        writeText(dir.filePath(QStringLiteral("b.txt")), "hello there.");
        auto w = makeWindow();
        w->addFolder(dir.path());
        QVERIFY(waitForBatch(*w));
        TextStatisticsPage* page = w->textStatistics();
        // Removing a row empties the merged statistics: the views have nothing to show.
        w->list()->selectRows({1});
        action(*w, "ARemoveFile")->trigger();
        QVERIFY(page->wordViewEmpty());
        auto* show = page->findChild<QPushButton*>(QStringLiteral("BtnShowWordStats"));
        QVERIFY(show->isEnabled());
        QTest::mouseClick(show, Qt::LeftButton);
        QVERIFY(waitForBatch(*w));
        QVERIFY(page->wordViewVisible());
        QVERIFY(!page->sentenceViewVisible());
        const QVector<tw::TStatRecord>& items = page->wordModel()->view().items();
        QVERIFY(!items.isEmpty());
        // The remaining text has "Hello" twice, listed as lower-case "hello" with a count of 2, at
        // the top because the list is sorted by frequency.
        QCOMPARE(items.first().Value, QStringLiteral("hello"));  // most frequent first
        QCOMPARE(items.first().Count, 2);
    }
};

// Creates the application and runs each private slot, calling init() before each one.
QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
