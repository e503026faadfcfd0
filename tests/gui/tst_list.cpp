// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file list of the main window: sorting by a header click, check boxes and the totals
// that follow them, Space on the selection, the check and select commands, rename, remove.
#include "MainWindowTest.h"

#include "options/OptionBinder.h"
#include "stats/StatsPanel.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>

using namespace tw::gui;
using namespace twtest;

class TestList : public QObject {
    Q_OBJECT
private:
    // One temporary directory lives as long as the test object, so every test writes its files
    // into the same place; init rewrites the four files before each test.
    QTemporaryDir m_dir;
    // Rebuilt by init and destroyed by cleanup, so each test starts from a new window whose list
    // holds the four files in the order they were added.
    std::unique_ptr<TfrmMain> m_w;

    // Four files of 4, 1, 3 and 2 words (and 0, 2, 1, 0 numbers), added in that order.
    void fillList()
    {
        m_w = makeWindow();
        const std::pair<const char*, const char*> files[] = {
            {"delta.txt", "one two three four"}, {"alpha.txt", "one 1 2"}, {"Charlie.txt", "one two three 7"},
            {"bravo.txt", "one two"}};
        QStringList paths;
        for (const auto& [name, text] : files) {
            writeText(m_dir.filePath(QLatin1String(name)), text);
            paths << m_dir.filePath(QLatin1String(name));
        }
        // The rows and their counts only exist once the batch started here has finished, so the
        // row count is checked after waiting for it.
        m_w->addFiles(paths);
        QVERIFY(waitForBatch(*m_w));
        QCOMPARE(m_w->listModel()->rowCount(), 4);
    }
    // Both totals are read as the text the statistics panel shows, so a test compares strings such
    // as "10", not numbers.
    QString totalFiles() const { return m_w->statsPanel()->edit("EditFileCount")->text(); }
    QString totalWords() const { return m_w->statsPanel()->edit("EditWordCount")->text(); }

private slots:
    // Clearing the dialog hooks first drops any answers an earlier test queued but did not use.
    void init()
    {
        DialogHooks::clear();
        QVERIFY(m_dir.isValid());
        fillList();
    }
    void cleanup() { m_w.reset(); }

    void headerClicksSortThroughTheSession()
    {
        QHeaderView* header = m_w->list()->header();
        const FileListModel& m = *m_w->listModel();
        // Emitting the header's signal directly has the same effect as clicking section 1: the
        // words column is sorted 1, 2, 3, 4 although the files were added with 4, 1, 3, 2 words.
        emit header->sectionClicked(1);  // "Only words", ascending
        QCOMPARE(columnOf(m, tw::ColWords), (QStringList{"1", "2", "3", "4"}));
        // The list's Tag property changes between the first and the second click on the same
        // column, together with the header's sort indicator.
        QCOMPARE(m_w->list()->property("Tag").toInt(), 256);
        QCOMPARE(header->sortIndicatorSection(), 1);
        emit header->sectionClicked(1);  // again: descending
        QCOMPARE(columnOf(m, tw::ColWords), (QStringList{"4", "3", "2", "1"}));
        QCOMPARE(m_w->list()->property("Tag").toInt(), 257);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Sorting by name ignores letter case, so "Charlie.txt" comes after "bravo.txt" and before
        // "delta.txt" instead of first.
        emit header->sectionClicked(0);  // the file name, ascending, letter case ignored
        QCOMPARE(columnOf(m, tw::ColFileName),
                 (QStringList{"alpha.txt", "bravo.txt", "Charlie.txt", "delta.txt"}));
        // The settings keep the sort state with the list.
        QCOMPARE(m_w->binder()->snapshot().tag("List"), 0);
    }

    void checkBoxesDriveTheTotals()
    {
        FileListModel& m = *m_w->listModel();
        QCOMPARE(totalFiles(), QStringLiteral("4"));
        // All four rows start checked, so the word total is 4 + 1 + 3 + 2 = 10.
        QCOMPARE(totalWords(), QStringLiteral("10"));
        // Row 0 is delta.txt with 4 words, so unchecking it leaves 3 files and 10 - 4 = 6 words.
        QVERIFY(m.setData(m.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));  // delta: 4 words
        QCOMPARE(totalFiles(), QStringLiteral("3"));
        QCOMPARE(totalWords(), QStringLiteral("6"));

        // Space on two selected rows of which one is checked checks exactly those two (the
        // command "Selected"); again, all of them being checked, it unchecks them.
        QVERIFY(m.setData(m.index(3, 0), Qt::Unchecked, Qt::CheckStateRole));
        m_w->list()->setFocus();
        // Before Space the checks are delta off, alpha on, Charlie on, bravo off; rows 0 and 1 are
        // selected.
        m_w->list()->selectRows({0, 1});
        QTest::keyClick(m_w->list(), Qt::Key_Space);
        // The selection is not all checked, so Space checks exactly the selected rows and unchecks
        // Charlie: 2 files and 4 + 1 = 5 words.
        QCOMPARE(m.checkStates(), (QVector<bool>{true, true, false, false}));
        QCOMPARE(totalFiles(), QStringLiteral("2"));
        QCOMPARE(totalWords(), QStringLiteral("5"));
        // Now every selected row is checked, so the same key unchecks them and nothing is left
        // checked.
        QTest::keyClick(m_w->list(), Qt::Key_Space);
        QCOMPARE(m.checkStates(), (QVector<bool>{false, false, false, false}));
        QCOMPARE(totalWords(), QStringLiteral("0"));

        // Inverting from all unchecked checks all four rows.
        action(*m_w, "ACheckInverse")->trigger();
        QCOMPARE(m.checkStates(), (QVector<bool>{true, true, true, true}));
        action(*m_w, "ACheckNone")->trigger();
        QCOMPARE(totalFiles(), QStringLiteral("0"));
        // With no row checked the total amount reads as zero in the currency field's default, and
        // the invoice command is disabled.
        QCOMPARE(m_w->statsPanel()->edit("EditTotalAmount")->text(), QStringLiteral("0.00 EUR"));
        QVERIFY(!action(*m_w, "AInvoice")->isEnabled());
        // ACheckSelected checks only row 2, the selected one, and leaves the rest unchecked.
        m_w->list()->selectRows({2});
        action(*m_w, "ACheckSelected")->trigger();
        QCOMPARE(m.checkStates(), (QVector<bool>{false, false, true, false}));
        action(*m_w, "ASelectNone")->trigger();
        // Selection is emptied first, so the selection that ASelectChecked makes is exactly the
        // checked row 2.
        action(*m_w, "ASelectChecked")->trigger();
        QCOMPARE(m_w->list()->selectedRows(), QVector<int>{2});
        // Inverting a selection of row 2 among four rows gives rows 0, 1 and 3.
        action(*m_w, "ASelectInverse")->trigger();
        QCOMPARE(m_w->list()->selectedRows(), (QVector<int>{0, 1, 3}));
        action(*m_w, "ACheckAll")->trigger();
        QCOMPARE(totalWords(), QStringLiteral("10"));
    }

    void aRateEditAndTheTotalAmountFollow()
    {
        auto* rate = m_w->findChild<QWidget*>(QStringLiteral("EditRate"));
        QVERIFY(rate);
        // Setting the rate through the binder, as the settings would, puts 0.5 into the rate
        // column of every row.
        QVERIFY(m_w->binder()->setValue(QStringLiteral("EditRate.Value"), 0.5));
        QCOMPARE(columnOf(*m_w->listModel(), tw::ColRate), (QStringList{"0.5", "0.5", "0.5", "0.5"}));
        // 10 words and 3 numbers at 0.5 each.
        QCOMPARE(m_w->statsPanel()->edit("EditTotalAmount")->text(), QStringLiteral("6.50 EUR"));
        // A discount of 50 halves the amount: 6.50 becomes 3.25.
        QVERIFY(m_w->binder()->setValue(QStringLiteral("EditDiscount.Value"), 50.0));
        QCOMPARE(m_w->statsPanel()->edit("EditTotalAmount")->text(), QStringLiteral("3.25 EUR"));
    }

    void renameKeepsTheExtensionAndAsksAgainAfterAFailure()
    {
        // Row 0 is delta.txt, the first file added.
        m_w->list()->selectRows({0});
        // The first name cannot be used (a folder of that name is in the way), the second can.
        QDir(m_dir.path()).mkdir(QStringLiteral("taken.txt"));
        // Queued dialog answers are used in order: this one answers the first rename question, the
        // next one answers the question asked again after the error.
        DialogHooks::queueDialog(QStringLiteral("InputQuery"), [](QDialog* d) {
            auto* input = static_cast<QInputDialog*>(d);
            input->setTextValue(QStringLiteral("taken"));
            return int(QDialog::Accepted);
        });
        QString error;
        // Captures the text of the error window that the failed first rename shows.
        expectErrorWindow(&error);  // about the first name
        QString proposedAgain;
        DialogHooks::queueDialog(QStringLiteral("InputQuery"), [&proposedAgain](QDialog* d) {
            auto* input = static_cast<QInputDialog*>(d);
            // The second question again proposes the file's name without its extension.
            proposedAgain = input->textValue();
            input->setTextValue(QStringLiteral("summary"));
            return int(QDialog::Accepted);
        });
        action(*m_w, "ARenameFile")->trigger();
        // Both queued dialogs were used, so the name was asked for exactly twice.
        QVERIFY(!DialogHooks::pending());
        QCOMPARE(proposedAgain, QStringLiteral("delta"));
        QVERIFY2(error.contains(QStringLiteral("Failed to rename file!")), qPrintable(error));
        // The list row takes both the new name and the new full path, and on disk the old file is
        // gone.
        const tw::TListRecord& row = m_w->listModel()->row(0);
        QCOMPARE(row.Values[tw::ColFileName], QStringLiteral("summary.txt"));
        QCOMPARE(row.Values[tw::ColFilePath], m_dir.filePath(QStringLiteral("summary.txt")));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("summary.txt"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("delta.txt"))));
    }

    void enterOpensTheSelectedFile()
    {
        // Opened addresses are collected across tests, so they are cleared before counting what
        // this test opens.
        openedUrls().clear();
        m_w->list()->setFocus();
        m_w->list()->selectRows({0, 1});
        QTest::keyClick(m_w->list(), Qt::Key_Return);  // two rows: nothing opens
        QVERIFY(openedUrls().isEmpty());
        // Row 1 is alpha.txt, and it opens as a file URL of its full path.
        m_w->list()->selectRows({1});
        QTest::keyClick(m_w->list(), Qt::Key_Return);
        QCOMPARE(openedUrls(), QStringList{QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("alpha.txt"))).toString()});
    }

    void removeSelectsTheRowBeforeTheRemovedOnesAtTheEnd()
    {
        // Rows 2 and 3, Charlie.txt and bravo.txt, are the last two rows.
        m_w->list()->selectRows({2, 3});
        action(*m_w, "ARemoveFile")->trigger();
        QCOMPARE(columnOf(*m_w->listModel(), tw::ColFileName), (QStringList{"delta.txt", "alpha.txt"}));
        // With nothing left after the removed rows, the selection moves to the row before them,
        // alpha.txt at row 1.
        QCOMPARE(m_w->list()->selectedRows(), QVector<int>{1});
        QCOMPARE(totalFiles(), QStringLiteral("2"));
        action(*m_w, "ARemoveAll")->trigger();
        QCOMPARE(m_w->listModel()->rowCount(), 0);
        // An empty list shows the "not available" text instead of "0".
        QCOMPARE(totalFiles(), tw::kNotAvailable);
        // Each command that needs a row is disabled once the list is empty.
        for (const char* name : {"ARemoveAll", "ARemoveFile", "ARenameFile", "AChangeRate", "ASelectAll", "ARefreshList"})
            QVERIFY2(!action(*m_w, name)->isEnabled(), name);
    }
};

QTEST_MAIN(TestList)
#include "tst_list.moc"
