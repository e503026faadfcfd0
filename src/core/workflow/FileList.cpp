// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileList.h"

#include "workflow/ExchangeSort.h"
#include "workflow/ListItem.h"
#include "settings/Options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace tw {

const QString kFailedToRenameText = QStringLiteral("Failed to rename file!");

// The rate comes from OldListRecords at index when that row exists, otherwise from the EditRate
// option. A row rebuilt at a position that OldListRecords covers therefore keeps that row's rate.
TListRecord FileList::MakeRecord(const QString& path, const TWordStats& stats, bool isChecked, const Options& o,
                                 int index) const
{
    const QString rate = index >= 0 && index < OldListRecords.size() ? OldListRecords.at(index).Values[ColRate]
                                                                      : FloatToStrMy(o.value(opt::EditRate));
    TListRecord row;
    row.setTexts(FormatListItem(path, stats, PricingOptions::fromOptions(o),
                                o.checked(opt::BoxAnalyzeSentencesRepetitions), rate));
    row.Checked = isChecked;
    return row;
}

// The new row's index is the list size before appending, and the same index selects the rate in
// OldListRecords.
int FileList::SetItemValues(const QString& path, const TWordStats& stats, bool isChecked, const Options& o)
{
    const int index = size();
    ListRecords.push_back(MakeRecord(path, stats, isChecked, o, index));
    return index;
}

// Reads from OldListRecords, not ListRecords; an index outside it gives empty stats.
TWordStats FileList::GetStatsFromRecord(int index) const
{
    if (index < 0 || index >= OldListRecords.size())
        return TWordStats();
    return tw::GetStatsFromRecord(OldListRecords.at(index));
}

void FileList::DeleteListRecord(int index)
{
    if (index >= 0 && index < size())
        ListRecords.remove(index);
}

void FileList::Clear()
{
    ListRecords.clear();
    OldListRecords.clear();
}

// indexes is taken by value so it can be sorted and deduplicated, and out-of-range indexes are
// dropped. Rows are deleted from the back so the remaining indexes still point at their rows. The
// result is the row to select next: the first removed position, or the new last row. Example: with
// five rows, removing {4,3,3} leaves three rows and returns 2. Nothing valid to remove, or an
// emptied list, returns -1.
int FileList::RemoveRows(QVector<int> indexes)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(), [this](int i) { return i < 0 || i >= size(); }),
                  indexes.end());
    if (indexes.isEmpty())
        return -1;
    const int first = indexes.first();
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it)
        DeleteListRecord(*it);
    if (isEmpty())
        return -1;
    return first < size() ? first : size() - 1;
}

// Lines and pages are recomputed from each row's own stats with the given pricing; the other
// columns are left as they are.
void FileList::UpdateListValues(const PricingOptions& pricing)
{
    for (TListRecord& row : ListRecords) {
        const TWordStats s = tw::GetStatsFromRecord(row);
        row.setText(ColLines, FormatFixed2(GetLineCount(s, pricing)));
        row.setText(ColPages, FormatFixed2(GetPageCount(s, pricing)));
    }
}

// With rows null, every row gets the rate; listed indexes outside the list are skipped. Lines and
// pages are then recomputed for all rows.
void FileList::SetRate(double rate, const PricingOptions& pricing, const QVector<int>* rows)
{
    const QString text = FloatToStrGeneral(rate);
    if (rows) {
        for (int i : *rows)
            if (i >= 0 && i < size())
                ListRecords[i].setText(ColRate, text);
    } else {
        for (TListRecord& row : ListRecords)
            row.setText(ColRate, text);
    }
    UpdateListValues(pricing);
}

int FileList::CheckedCount() const
{
    return int(std::count_if(ListRecords.cbegin(), ListRecords.cend(), [](const TListRecord& r) { return r.Checked; }));
}

// Only the positions that both the list and viewStates have are compared; an empty list never
// needs an update.
bool FileList::NeedToUpdateOverallStats(const QVector<bool>& viewStates) const
{
    if (isEmpty())
        return false;
    for (int i = 0; i < size() && i < viewStates.size(); ++i)
        if (viewStates.at(i) != ListRecords.at(i).Checked)
            return true;
    return false;
}

void FileList::UpdateListRecordsCheckedState(const QVector<bool>& viewStates)
{
    for (int i = 0; i < size() && i < viewStates.size(); ++i)
        ListRecords[i].Checked = viewStates.at(i);
}

QVector<bool> FileList::checkStates() const
{
    QVector<bool> s;
    s.reserve(size());
    for (const TListRecord& r : ListRecords)
        s.push_back(r.Checked);
    return s;
}

void FileList::CheckAll()
{
    for (TListRecord& r : ListRecords)
        r.Checked = true;
}

void FileList::CheckNone()
{
    for (TListRecord& r : ListRecords)
        r.Checked = false;
}

void FileList::CheckInverse()
{
    for (TListRecord& r : ListRecords)
        r.Checked = !r.Checked;
}

// Every row is unchecked first, so afterwards exactly the selected rows that are in range are
// checked.
void FileList::CheckSelected(const QVector<int>& selected)
{
    CheckNone();
    for (int i : selected)
        if (i >= 0 && i < size())
            ListRecords[i].Checked = true;
}

// The indexes of the checked rows, in ascending order.
QVector<int> FileList::CheckedRows() const
{
    QVector<int> rows;
    for (int i = 0; i < size(); ++i)
        if (ListRecords.at(i).Checked)
            rows.push_back(i);
    return rows;
}

// Column 0 sorts by file name; any other column c uses value index c - 1. Names and paths are
// compared as lowercased text turned into ranks, and the other columns by their numbers. Rows are
// then moved out of ListRecords once, in the computed order.
void FileList::SortList(int column, bool ascending)
{
    const int n = size();
    if (n < 2 || column < 0 || column > kListColumnCount - 1)
        return;
    // Keys are read once; the exchange sort then runs on them in step with the rows, which
    // gives equal rows exactly the order the exchange procedure leaves.
    const int index = column == 0 ? int(ColFileName) : column - 1;
    const bool asText = index == ColFileName || index == ColFilePath;
    QVector<QString> text;
    QVector<double> number;
    if (asText) {
        text.reserve(n);
        for (const TListRecord& r : ListRecords)
            text.push_back(r.Values[index].toLower());
    } else {
        number.reserve(n);
        for (const TListRecord& r : ListRecords)
            number.push_back(r.number(index));
    }
    // The exchange procedure runs on the keys; the rows then move once.
    const QVector<int> order = ExchangeSortOrder(asText ? TextRanks(text) : number, ascending);
    QVector<TListRecord> sorted;
    sorted.reserve(n);
    for (int row : order)
        sorted.push_back(std::move(ListRecords[row]));
    ListRecords = std::move(sorted);
}

// The result holds the column times 256 plus a flag: clicking another column gives flag 0.
// Clicking the sorted column gives 1 unless sortTag says descending. Example: column 3 gives 768,
// or 769 when column 3 is the sorted one and not descending.
int FileList::ListColumnClick(int sortTag, int column)
{
    if (column == sortColumn(sortTag))
        return column * 256 + (sortDescending(sortTag) ? 0 : 1);
    return column * 256;
}

// The extension after the last dot is kept: a row "a.b.docx" renamed to "final" becomes
// "final.docx". An existing target is refused, not overwritten. When the new path equals the old
// one, nothing on disk changes, but the row's texts are still rewritten. On failure, details
// receives the reason.
bool FileList::RenameFile(int index, const QString& newBaseName, QString* details)
{
    auto fail = [details](const QString& why) {
        if (details)
            *details = why;
        return false;
    };
    if (index < 0 || index >= size())
        return fail(QStringLiteral("No such row"));
    // The typed text is a name, never a path: it must not move the file elsewhere.
    if (newBaseName.isEmpty() || newBaseName.contains(QLatin1Char('/')) || newBaseName.contains(QChar(0)))
        return fail(QStringLiteral("Invalid file name: \"%1\"").arg(newBaseName));
    const QString oldPath = path(index);
    const QFileInfo fi(oldPath);
    const QString name = fi.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    const QString newName = newBaseName + ext;
    const QString newPath = QDir(fi.path()).filePath(newName);
    if (newPath != oldPath) {
        if (QFileInfo::exists(newPath))
            return fail(QStringLiteral("%1 already exists").arg(newPath));
        QFile f(oldPath);
        if (!f.rename(newPath))
            return fail(f.errorString());
    }
    ListRecords[index].setText(ColFilePath, newPath);
    ListRecords[index].setText(ColFileName, newName);
    return true;
}

// Exact compares paths as they are; every other test compares them lowercased, so "A.txt" and
// "a.txt" count as the same file.
QString duplicateKey(const QString& path, DuplicateTest test)
{
    return test == DuplicateTest::Exact ? path : path.toLower();
}

// A linear scan that returns the first matching row's index, or -1.
int FileList::indexOfPath(const QString& p, DuplicateTest test) const
{
    const QString key = duplicateKey(p, test);
    for (int i = 0; i < size(); ++i)
        if (duplicateKey(path(i), test) == key)
            return i;
    return -1;
}

// The keys of all rows in one set, so a set lookup can stand in for the row-by-row scan of
// indexOfPath.
QSet<QString> FileList::pathKeys(DuplicateTest test) const
{
    QSet<QString> keys;
    keys.reserve(size());
    for (int i = 0; i < size(); ++i)
        keys.insert(duplicateKey(path(i), test));
    return keys;
}

bool FileList::IsListed(const QString& p, DuplicateTest test) const
{
    return indexOfPath(p, test) >= 0;
}

} // namespace tw
