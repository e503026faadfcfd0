// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ListWords / ListSentences: a frequency view of the core as a two-column model
// ("Repetitions", then the word or sentence), sorted by the view's own state.

#include "workflow/FrequencyLists.h"

#include <QAbstractTableModel>

namespace tw::gui {

class FrequencyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    FrequencyModel(QString textCaption, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    tw::FrequencyView& view() { return m_view; }
    const tw::FrequencyView& view() const { return m_view; }
    void fill(const QVector<tw::TStatRecord>& records);
    void clear();
    void setSortTag(int tag);
    void columnClick(int column);

private:
    QString m_caption;
    tw::FrequencyView m_view;
};

} // namespace tw::gui
