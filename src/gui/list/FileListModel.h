// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list as a Qt model: the 24 columns of the core's rows ("File name" first, then
// the row's indexes 0 to 22), check boxes in the first column. The model shows a copy of the
// session's rows (shared, not duplicated, until one side changes), so a batch running on a
// worker thread appends to its own list while the view reads this one.

#include "counting/Records.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QVector>

namespace tw::gui {

class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The view column of a row index (0 = "File name") and back.
    static int recordIndex(int column) { return column == 0 ? int(ColFileName) : column - 1; }

    const QVector<TListRecord>& rows() const { return m_rows; }
    const TListRecord& row(int i) const { return m_rows.at(i); }
    // The check boxes as the view shows them.
    QVector<bool> checkStates() const;

    // The rows changed as a whole (removed, sorted, refreshed): the view starts again.
    void resetRows(const QVector<TListRecord>& rows);
    // The same rows with new texts or check states: the view keeps selection and scrolling.
    void updateRows(const QVector<TListRecord>& rows);
    // Rows appended by a running batch.
    void appendRows(const QVector<TListRecord>& rows);

    // While a batch runs, check boxes cannot be changed.
    void setLocked(bool locked) { m_locked = locked; }

signals:
    // The user changed a row's check box; states holds every row's box as the view shows them.
    void checkStatesEdited(const QVector<bool>& states);

private:
    QIcon iconFor(const QString& fileName) const;

    QVector<TListRecord> m_rows;
    bool m_locked = false;
    mutable QHash<QString, QIcon> m_icons;  // by extension: one lookup per kind of file
};

} // namespace tw::gui
