// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyModel.h"

namespace tw::gui {

FrequencyModel::FrequencyModel(QString textCaption, QObject* parent)
    : QAbstractTableModel(parent), m_caption(std::move(textCaption))
{
}

int FrequencyModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows, and their number follows the view's
    // current item list, so it changes only inside the resets below.
    return parent.isValid() ? 0 : int(m_view.items().size());
}

int FrequencyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FrequencyModel::data(const QModelIndex& index, int role) const
{
    // The row check guards against an index that outlived a reset which shortened the list.
    if (!index.isValid() || index.row() >= m_view.items().size())
        return {};
    const tw::TStatRecord& r = m_view.items().at(index.row());
    // Column 0 shows the repetition count as text and column 1 the record's value, the word or
    // sentence itself.
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QString::number(r.Count) : r.Value;
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant FrequencyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Repetitions") : m_caption;
}

void FrequencyModel::fill(const QVector<tw::TStatRecord>& records)
{
    beginResetModel();
    m_view.fill(records);
    endResetModel();
}

void FrequencyModel::clear()
{
    beginResetModel();
    m_view.clear();
    endResetModel();
}

// An unchanged tag returns before any reset, so writing back the same sort state costs no refresh
// of attached views.
void FrequencyModel::setSortTag(int tag)
{
    if (tag == m_view.sortTag())
        return;
    beginResetModel();
    m_view.setSortTag(tag);
    endResetModel();
}

void FrequencyModel::columnClick(int column)
{
    // The view picks its own new sort state from the clicked column; the model only brackets the
    // change with a reset so views drop their old rows.
    beginResetModel();
    m_view.columnClick(column);
    endResetModel();
}

} // namespace tw::gui
