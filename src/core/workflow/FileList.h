// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list as a model: one TListRecord per row, their copy taken before a refresh, and
// the operations that keep rows and records in step (adding, removing, check states, sorting,
// line and page recalculation, rates, renaming). A view shows ListRecords in this order.

#include "counting/Pricing.h"
#include "counting/Records.h"

#include <QSet>
#include <QVector>

namespace tw {

class Options;

// How a path is compared with the rows' paths when files are added.
enum class DuplicateTest { Exact, IgnoreCase };

class FileList {
public:
    QVector<TListRecord> ListRecords;
    QVector<TListRecord> OldListRecords;

    int size() const { return int(ListRecords.size()); }
    bool isEmpty() const { return ListRecords.isEmpty(); }
    const TListRecord& at(int index) const { return ListRecords.at(index); }
    QString path(int index) const { return ListRecords.at(index).Values[ColFilePath]; }

    // The row texts for a record; the rate comes from OldListRecords at index when there is
    // an entry there (a refresh keeps rates), else FloatToStrMy of EditRate. index < 0: none.
    TListRecord MakeRecord(const QString& path, const TWordStats& stats, bool isChecked, const Options& o,
                           int index) const;
    // Appends a row; returns its index.
    int SetItemValues(const QString& path, const TWordStats& stats, bool isChecked, const Options& o);
    // Row index of OldListRecords read back; zero counts when there is no such row.
    TWordStats GetStatsFromRecord(int index) const;
    void SaveOldListRecords() { OldListRecords = ListRecords; }
    void DeleteListRecord(int index);
    // "Remove all": both arrays emptied (new rows take the rate edit's value again).
    void Clear();

    // Removes the rows at the given indexes; returns the row to select afterwards (the one now
    // at the first removed index, or the one before it past the end; -1 when none is left).
    int RemoveRows(QVector<int> indexes);

    // Lines and pages of every row again (line or page settings changed).
    void UpdateListValues(const PricingOptions& pricing);
    // A new rate: the general text of rate into the rows given (all rows when rows is null),
    // then lines and pages again.
    void SetRate(double rate, const PricingOptions& pricing, const QVector<int>* rows = nullptr);

    // Check states: viewStates[i] is the check box of row i as a view shows it.
    int CheckedCount() const;
    bool NeedToUpdateOverallStats(const QVector<bool>& viewStates) const;
    void UpdateListRecordsCheckedState(const QVector<bool>& viewStates);
    QVector<bool> checkStates() const;
    void CheckAll();
    void CheckNone();
    void CheckInverse();
    void CheckSelected(const QVector<int>& selected);
    QVector<int> CheckedRows() const;  // "Select checked"

    // Sorting by a view column: 0 = "File name", k >= 1 = row index k - 1. The file name and
    // the file path sort as lower-cased text, the others as numbers ("N/A" = 0, "%" dropped).
    void SortList(int column, bool ascending);
    // A header click: the new sort state (column * 256, +1 when descending) from the old one.
    static int ListColumnClick(int sortTag, int column);
    static int sortColumn(int sortTag) { return sortTag / 256; }
    static bool sortDescending(int sortTag) { return sortTag % 256 == 1; }

    // Renames row index's file on disk to newBaseName with the old extension; false with
    // error "Failed to rename file!" (details in *details) when the file system refuses.
    bool RenameFile(int index, const QString& newBaseName, QString* details = nullptr);

    // Whether path is already the path of a row.
    bool IsListed(const QString& path, DuplicateTest test) const;
    int indexOfPath(const QString& path, DuplicateTest test) const;
    // The rows' paths as duplicateKey gives them, for testing many paths at once.
    QSet<QString> pathKeys(DuplicateTest test) const;
};

// The form in which two paths are compared: the path itself, or lower-cased.
QString duplicateKey(const QString& path, DuplicateTest test);

extern const QString kFailedToRenameText;  // "Failed to rename file!"

} // namespace tw
