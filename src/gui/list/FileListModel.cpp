// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListModel.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace tw::gui {

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) { }

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, and no item has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kListColumnCount;
}

// Icons are cached by lower-case suffix, so only the first file of each kind triggers a lookup.
// The theme icon of the MIME type comes first, then its generic icon, then the plain file icon
// when both are null.
QIcon FileListModel::iconFor(const QString& fileName) const
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    auto it = m_icons.constFind(suffix);
    if (it != m_icons.cend())
        return *it;
    // The icon of the file's type from the desktop's theme, found by name only (no disk access).
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    m_icons.insert(suffix, icon);
    return icon;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TListRecord& r = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // View columns map through recordIndex. Column 0 shows ColFileName, and column c shows
        // Values[c - 1]; for example, view column 3 shows Values[2].
        return r.Values[size_t(recordIndex(column))];
    case Qt::ToolTipRole:
        // Only the name column has a tooltip, and it shows the full path.
        return column == 0 ? r.Values[ColFilePath] : QVariant();
    case Qt::CheckStateRole:
        if (column == 0)
            return r.Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (column == 0)
            return iconFor(r.Values[ColFileName]);
        return {};
    case Qt::TextAlignmentRole:
        // Name and path are left-aligned; every other column holds a figure and is right-aligned.
        if (column == 0 || recordIndex(column) == ColFilePath)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return listColumnCaptions()[size_t(recordIndex(section))];
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Check boxes become uncheckable while locked, so the view offers no toggle during a batch.
    if (index.column() == 0 && !m_locked)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Accepts only check-state changes in column 0, while unlocked, for a row in range. m_rows
    // itself is left unchanged here.
    if (role != Qt::CheckStateRole || index.column() != 0 || m_locked || index.row() >= m_rows.size())
        return false;
    QVector<bool> states = checkStates();
    // Any state other than Qt::Checked counts as unchecked, including a partially checked one.
    states[index.row()] = value.toInt() == Qt::Checked;
    // The session decides; the new states come back through updateRows.
    emit checkStatesEdited(states);
    return true;
}

QVector<bool> FileListModel::checkStates() const
{
    QVector<bool> states;
    states.reserve(m_rows.size());
    for (const TListRecord& r : m_rows)
        states.push_back(r.Checked);
    return states;
}

void FileListModel::resetRows(const QVector<TListRecord>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FileListModel::updateRows(const QVector<TListRecord>& rows)
{
    // A change in row count needs a full reset. With the same count, a single dataChanged covering
    // every cell lets the view keep its selection and scroll position.
    if (rows.size() != m_rows.size()) {
        resetRows(rows);
        return;
    }
    m_rows = rows;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, kListColumnCount - 1));
}

void FileListModel::appendRows(const QVector<TListRecord>& rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The inserted range is inclusive: adding 3 rows to 10 announces rows 10 to 12.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows += rows;
    endInsertRows();
}

} // namespace tw::gui
