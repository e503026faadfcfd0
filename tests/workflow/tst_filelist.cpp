// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The file list model: rates of new rows, sorting, header clicks, check states, line and page
// recalculation, removal, renaming on disk and the shortened file names of the progress panel.
#include "workflow/ListItem.h"
#include "settings/Options.h"
#include "workflow/FileList.h"
#include "workflow/Progress.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {
// Builds a TWordStats with only Words and Numbers set and every other count left at its default;
// the sorting rows use both to get their "% of numbers" text.
TWordStats words(int w, int n = 0)
{
    TWordStats s;
    s.Words = w;
    s.Numbers = n;
    return s;
}

// Lists the file-name column in the current row order, so a whole sort order is checked with one
// comparison against the expected names.
QStringList names(const FileList& l)
{
    QStringList out;
    for (const TListRecord& r : l.ListRecords)
        out << r.Values[ColFileName];
    return out;
}
} // namespace

class TestFileList : public QObject {
    Q_OBJECT
private slots:
    // The C locale fixes the decimal point, so rates, percentages, lines and pages can be compared
    // as the literal strings below.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void rateOfNewRows();
    void sorting_data();
    void sorting();
    void columnClick_data();
    void columnClick();
    void checkStates();
    void linesAndPagesKeepChecks();
    void rateChanges();
    void removeRows_data();
    void removeRows();
    void rename();
    void duplicates();
    void normalFileName_data();
    void normalFileName();
};

// With default options a new row shows the rate "0.08"; once SaveOldListRecords has taken a copy,
// a new row instead takes the rate of the old row at the index it lands on.
void TestFileList::rateOfNewRows()
{
    Options o;
    FileList l;
    for (const char* f : {"/a.txt", "/b.txt", "/c.txt"})
        l.SetItemValues(QLatin1String(f), words(1), true, o);
    QCOMPARE(l.at(0).Values[ColRate], QStringLiteral("0.08"));
    l.ListRecords[0].setText(ColRate, QStringLiteral("0.1"));
    l.ListRecords[1].setText(ColRate, QStringLiteral("0.2"));
    l.ListRecords[2].setText(ColRate, QStringLiteral("0.3"));
    // A refresh took the copy; one row removed, a new file added: it takes the third old rate.
    l.SaveOldListRecords();
    // The copy keeps the rates 0.1, 0.2 and 0.3 as they were; after row 0 is deleted two rows are
    // left, so the next row lands at index 2 and takes the copy's third rate, 0.3.
    l.DeleteListRecord(0);
    QCOMPARE(l.size(), 2);
    l.SetItemValues(QStringLiteral("/d.txt"), words(1), true, o);
    QCOMPARE(l.at(2).Values[ColRate], QStringLiteral("0.3"));
    // GetStatsFromRecord reads the saved copy as well: index 1 still gives 0.2, the rate set
    // before the deletion.
    QCOMPARE(l.GetStatsFromRecord(1).Rate, 0.2);
    QCOMPARE(l.GetStatsFromRecord(7).Words, 0);  // no such old row: zero counts
    // After "Remove all" new rows take the rate edit's value again.
    l.Clear();
    // The rate edit's 0.5 is shown with two decimals, "0.50", as the default rate is; SetRate
    // instead writes its value as general text.
    o.set(QStringLiteral("EditRate"), 0.5);
    l.SetItemValues(QStringLiteral("/e.txt"), words(1), true, o);
    QCOMPARE(l.at(0).Values[ColRate], QStringLiteral("0.50"));
}

// Column 3 shows numbers over words plus numbers: row a has 41 of 359 + 41 = 400, so 10.25%, and
// row B has 19 of 200, so 9.50%. Row c has no counts and shows N/A.
void TestFileList::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("order");
    // Rows a..e with "% of numbers" 10.25%, 9.50%, N/A, 25.09%, 25.01%.
    QTest::newRow("percent ascending, N/A as 0") << 3 << true << QStringList{"c", "B", "a", "E", "d"};
    QTest::newRow("percent descending") << 3 << false << QStringList{"d", "E", "a", "B", "c"};
    // Names compare lower-cased, so "B" and "E" fall between "a", "c" and "d"; in plain code-unit
    // order both upper-case names would come first.
    QTest::newRow("file name, lower-cased") << 0 << true << QStringList{"a", "B", "c", "d", "E"};
    QTest::newRow("file name descending") << 0 << false << QStringList{"E", "d", "c", "B", "a"};
    // The path column sorts as plain text, so the leading folders decide: /a/d, /q/E, /x/c, /y/B,
    // /z/a.
    QTest::newRow("file path as text") << 11 << true << QStringList{"d", "E", "c", "B", "a"};
    // Equal values are exchanged too: three equal rows end up reversed.
    QTest::newRow("equal rows") << 9 << true << QStringList{"E", "d", "c", "B", "a"};
}

void TestFileList::sorting()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, order);
    Options o;
    FileList l;
    const struct {
        const char* path;
        int words, numbers;
    } rows[] = {{"/z/a", 359, 41}, {"/y/B", 181, 19}, {"/x/c", 0, 0}, {"/a/d", 3, 1}, {"/q/E", 3, 1}};
    for (const auto& r : rows)
        l.SetItemValues(QLatin1String(r.path), words(r.words, r.numbers), true, o);
    // Rows d and E have equal counts (3 words, 1 number), so their order in the percent rows comes
    // only from these overwritten texts: 25.01% before 25.09% when ascending.
    l.ListRecords[3].setText(ColPercentNums, QStringLiteral("25.09%"));
    l.ListRecords[4].setText(ColPercentNums, QStringLiteral("25.01%"));
    // The untouched rows keep the text computed from their counts.
    QCOMPARE(l.at(0).Values[ColPercentNums], QStringLiteral("10.25%"));
    QCOMPARE(l.at(1).Values[ColPercentNums], QStringLiteral("9.50%"));
    l.SortList(column, ascending);
    QCOMPARE(names(l), order);
    // A path that still ends in its own row's name shows that the sort moved whole records, not a
    // single column.
    for (const TListRecord& r : l.ListRecords)  // rows move whole
        QVERIFY(r.Values[ColFilePath].endsWith(r.Values[ColFileName]));
}

// A tag holds the sorted column times 256, plus 1 when descending. A click on another column gives
// that column ascending, and a click on the current column flips the low bit: tag 769 (column 3
// descending) clicked on column 3 gives 768.
void TestFileList::columnClick_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    QTest::newRow("other column: ascending") << 0 << 3 << 3 * 256;
    QTest::newRow("same column: descending") << 3 * 256 << 3 << 3 * 256 + 1;
    QTest::newRow("same column again: ascending") << 3 * 256 + 1 << 3 << 3 * 256;
    QTest::newRow("other column after descending") << 3 * 256 + 1 << 5 << 5 * 256;
    // Column 0 ascending encodes as 0, whatever the earlier tag was.
    QTest::newRow("file name column") << 5 * 256 << 0 << 0;
}

void TestFileList::columnClick()
{
    QFETCH(int, tag);
    QFETCH(int, column);
    QFETCH(int, expected);
    // ListColumnClick is static and depends only on the old tag and the clicked column.
    QCOMPARE(FileList::ListColumnClick(tag, column), expected);
}

void TestFileList::checkStates()
{
    Options o;
    FileList l;
    // An empty state vector against an empty list differs nowhere, so no overall recount is asked
    // for.
    QVERIFY(!l.NeedToUpdateOverallStats({}));
    for (int i = 0; i < 4; ++i)
        l.SetItemValues(QStringLiteral("/f%1").arg(i), words(i), i != 1, o);
    // The row with i == 1 was added unchecked, which leaves three of four checked.
    QCOMPARE(l.CheckedCount(), 3);
    QVERIFY(!l.NeedToUpdateOverallStats(l.checkStates()));
    QVector<bool> view = l.checkStates();
    view[0] = false;
    // NeedToUpdateOverallStats compares the view's states with the records before anything is
    // copied; one changed row is enough to report a difference.
    QVERIFY(l.NeedToUpdateOverallStats(view));
    // Copying the view's states into the records leaves rows 0 and 1 unchecked and rows 2 and 3
    // checked.
    l.UpdateListRecordsCheckedState(view);
    QCOMPARE(l.CheckedCount(), 2);
    l.CheckInverse();
    // Inverting {off, off, on, on} checks exactly rows 0 and 1.
    QCOMPARE(l.CheckedRows(), QVector<int>({0, 1}));
    // Only the listed rows end up checked and all others unchecked; index 9 is past the end and is
    // skipped.
    l.CheckSelected({2, 3, 9});
    QCOMPARE(l.CheckedRows(), QVector<int>({2, 3}));
    l.CheckNone();
    QCOMPARE(l.CheckedCount(), 0);
    l.CheckAll();
    QCOMPARE(l.CheckedCount(), 4);
}

void TestFileList::linesAndPagesKeepChecks()
{
    Options o;
    FileList l;
    TWordStats s;
    // Default options give 21.82 lines and 1.17 pages for these counts; the recalculation below
    // replaces both from the new pricing options.
    s.Characters = 1100;
    s.Spaces = 100;
    l.SetItemValues(QStringLiteral("/a"), s, true, o);
    l.SetItemValues(QStringLiteral("/b"), s, false, o);
    QCOMPARE(l.at(0).Values[ColLines], QStringLiteral("21.82"));
    QCOMPARE(l.at(0).Values[ColPages], QStringLiteral("1.17"));
    PricingOptions p = PricingOptions::fromOptions(o);
    p.lineLen = 50;
    p.pageUnit = 2;  // pages in lines
    p.pageSize = 12;
    // UpdateListValues recomputes lines and pages for every row, the unchecked row 1 included:
    // 24.00 lines at 12 lines a page give 2.00 pages. Check states are left as they were.
    l.UpdateListValues(p);
    QCOMPARE(l.at(1).Values[ColLines], QStringLiteral("24.00"));
    QCOMPARE(l.at(1).Values[ColPages], QStringLiteral("2.00"));
    QCOMPARE(l.checkStates(), QVector<bool>({true, false}));
}

void TestFileList::rateChanges()
{
    Options o;
    FileList l;
    for (int i = 0; i < 3; ++i)
        l.SetItemValues(QStringLiteral("/f%1").arg(i), words(1), true, o);
    const PricingOptions p = PricingOptions::fromOptions(o);
    l.SetRate(0.5, p);  // the rate edit: every row, general text
    for (const TListRecord& r : l.ListRecords)
        QCOMPARE(r.Values[ColRate], QStringLiteral("0.5"));
    const QVector<int> rows{1};
    // Given a row list, SetRate changes only those rows; row 0 keeps 0.5, still written as general
    // text like "0.125".
    l.SetRate(0.125, p, &rows);  // "Change rate" on the selected rows
    QCOMPARE(l.at(0).Values[ColRate], QStringLiteral("0.5"));
    QCOMPARE(l.at(1).Values[ColRate], QStringLiteral("0.125"));
}

// The returned row is the one to select afterwards: the row now at the lowest removed index, or
// the one before it when that index is past the new end, or -1 when nothing is left.
void TestFileList::removeRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVector<int>>("remove");
    QTest::addColumn<int>("select");
    QTest::addColumn<int>("left");
    // Removing rows 3 and 2 of four leaves two, so index 2 is now past the end and row 1 is
    // selected.
    QTest::newRow("last two: the row before them") << 4 << QVector<int>{3, 2} << 1 << 2;
    QTest::newRow("first: the row now there") << 3 << QVector<int>{0} << 0 << 2;
    // The out-of-range 7 and -1 are ignored and only row 1 goes; index 1 then holds the old row 2.
    QTest::newRow("middle and invalid") << 3 << QVector<int>{1, 7, -1} << 1 << 2;
    QTest::newRow("all") << 2 << QVector<int>{0, 1} << -1 << 0;
}

void TestFileList::removeRows()
{
    QFETCH(int, rows);
    QFETCH(QVector<int>, remove);
    QFETCH(int, select);
    QFETCH(int, left);
    Options o;
    FileList l;
    for (int i = 0; i < rows; ++i)
        l.SetItemValues(QStringLiteral("/f%1").arg(i), words(i), true, o);
    QCOMPARE(l.RemoveRows(remove), select);
    QCOMPARE(l.size(), left);
    // Row i was given i words, so the Words column tells which original rows survived.
    for (int i = 0; i < l.size(); ++i)
        QVERIFY(!remove.contains(l.at(i).Values[ColWords].toInt()));
}

void TestFileList::rename()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("report.docx"));
    QFile f(old);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    Options o;
    FileList l;
    l.SetItemValues(old, words(1), true, o);
    // RenameFile takes a base name and keeps the old extension: "summary" becomes summary.docx on
    // disk, in the stored path and in the name column.
    QVERIFY(l.RenameFile(0, QStringLiteral("summary")));
    const QString renamed = dir.filePath(QStringLiteral("summary.docx"));
    QVERIFY(QFile::exists(renamed));
    QVERIFY(!QFile::exists(old));
    QCOMPARE(l.path(0), renamed);
    QCOMPARE(l.at(0).Values[ColFileName], QStringLiteral("summary.docx"));

    // An existing target is never overwritten, and a name cannot move the file elsewhere.
    QFile other(dir.filePath(QStringLiteral("taken.docx")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QString details;
    // An existing target is refused rather than replaced, and details receives a reason.
    QVERIFY(!l.RenameFile(0, QStringLiteral("taken"), &details));
    QVERIFY(!details.isEmpty());
    // A name with a path part fails, and so does an empty name.
    QVERIFY(!l.RenameFile(0, QStringLiteral("../x"), &details));
    QVERIFY(!l.RenameFile(0, QString(), &details));
    // After the three refusals the row's path and the file on disk are unchanged.
    QCOMPARE(l.path(0), renamed);
    QVERIFY(QFile::exists(renamed));
    // A file gone from disk: the rename fails and the row stays.
    QVERIFY(QFile::remove(renamed));
    QVERIFY(!l.RenameFile(0, QStringLiteral("again"), &details));
    QCOMPARE(l.path(0), renamed);
    // The shared failure text is pinned to its exact wording.
    QCOMPARE(kFailedToRenameText, QStringLiteral("Failed to rename file!"));
}

// IgnoreCase treats paths that differ only in letter case as the same file; Exact needs equal
// strings.
void TestFileList::duplicates()
{
    Options o;
    FileList l;
    l.SetItemValues(QStringLiteral("/docs/a.txt"), words(1), true, o);
    QVERIFY(l.IsListed(QStringLiteral("/DOCS/A.TXT"), DuplicateTest::IgnoreCase));
    QVERIFY(!l.IsListed(QStringLiteral("/DOCS/A.TXT"), DuplicateTest::Exact));
    QVERIFY(l.IsListed(QStringLiteral("/docs/a.txt"), DuplicateTest::Exact));
    // pathKeys gives the stored paths as duplicate keys for one mode, so the key of another
    // spelling can be looked up directly.
    QVERIFY(l.pathKeys(DuplicateTest::IgnoreCase).contains(duplicateKey(QStringLiteral("/Docs/A.txt"),
                                                                        DuplicateTest::IgnoreCase)));
}

void TestFileList::normalFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // Names are shown with the first letter upper-case and the rest lower-case, so "SHORT.TXT"
    // fits in 20 and becomes "Short.txt". A name cut to fit ends in "..".
    QTest::newRow("fits") << "/x/SHORT.TXT" << 20 << "Short.txt";
    // The result, 11 letters plus "..", fills the full width of 13 units.
    QTest::newRow("long .docx") << "/x/AVeryLongName.docx" << 13 << "Averylongdo..";
    // With no dot the name is cut to 3 letters plus "..", 5 units in all.
    QTest::newRow("no dot") << "/x/abcdefgh" << 5 << "Abc..";
    QTest::newRow("base name used up") << "/x/a.verylongext" << 3 << "Verylonge..";
}

void TestFileList::normalFileName()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // Measuring by character count keeps the expected strings free of any font metrics.
    const auto chars = [](const QString& s) { return int(s.size()); };  // one unit per character
    QCOMPARE(GetNormalFileName(path, chars, width), expected);
}

QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
