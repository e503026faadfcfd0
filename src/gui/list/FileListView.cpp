// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListView.h"

#include "FileListModel.h"
#include "workflow/FileList.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>

namespace tw::gui {

FileListView::FileListView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("List"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Rows of one height let the view lay out thousands of rows without measuring each.
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAllColumnsShowFocus(true);
    // The dynamic property "Tag" starts at 0, so it reads as a number before any sort has been
    // made.
    setProperty("Tag", 0);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultSectionSize(90);
    // No arrow until the user sorts: rows stand in the order they were added.
    header()->setSortIndicatorShown(false);
    // The view never sorts by itself. A header click only reports the clicked section through
    // sortRequested.
    connect(header(), &QHeaderView::sectionClicked, this, &FileListView::sortRequested);
    // A double click on any cell opens, just as Enter does.
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { emit openRequested(); });
}

// In list style the header and every column after the first are hidden. The name column is widened
// to the viewport, at least 200 pixels.
void FileListView::setReportStyle(bool report)
{
    m_report = report;
    setHeaderHidden(!report);
    for (int c = 1; c < tw::kListColumnCount; ++c)
        setColumnHidden(c, !report);
    if (!report)
        header()->resizeSection(0, qMax(viewport()->width(), 200));
}

QVector<int> FileListView::selectedRows() const
{
    QVector<int> rows;
    if (!selectionModel())
        return rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex& i : selected)
        rows.push_back(i.row());
    // Rows are returned in ascending order, whatever order the selection model gives them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FileListView::selectRows(const QVector<int>& rows)
{
    if (!model() || !selectionModel())
        return;
    QItemSelection selection;
    const int last = model()->columnCount() - 1;
    // Runs of neighbouring rows become one range: selecting thousands of rows stays cheap.
    int i = 0;
    // Rows are expected in ascending order; for example, {2, 3, 4, 7} becomes ranges 2–4 and 7–7.
    // Unsorted input still selects the right rows, only in more ranges.
    while (i < rows.size()) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        selection.select(model()->index(rows.at(i), 0), model()->index(rows.at(j), last));
        i = j + 1;
    }
    // ClearAndSelect replaces the old selection. The current index then moves to the first row
    // with NoUpdate, so the selection is left as it is.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        selectionModel()->setCurrentIndex(model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
}

void FileListView::showSortState(int sortTag)
{
    header()->setSortIndicatorShown(true);
    // Column and direction are both decoded from the one sort tag by FileList.
    header()->setSortIndicator(tw::FileList::sortColumn(sortTag),
                               tw::FileList::sortDescending(sortTag) ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is ignored, so keypad Enter counts as a plain key. Any other modifier
    // passes the key on to the tree view.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit openRequested();
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Space) {
        // Consumed: the view's own space handling (toggling the current row) does not run.
        emit spacePressed();
        event->accept();
        return;
    }
    // Every other key keeps the tree view's normal handling.
    QTreeView::keyPressEvent(event);
}

} // namespace tw::gui
