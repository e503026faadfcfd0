// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list's view (object name "List"): report style with its 24 columns or a plain
// list of names, multi-select, row select, check boxes. Enter opens the selected file, Space
// checks or unchecks the selection, a header click asks the session to sort.

#include <QTreeView>

namespace tw::gui {

class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent);

    // "List" (names only) or "Report" (every column).
    void setReportStyle(bool report);
    bool reportStyle() const { return m_report; }

    QVector<int> selectedRows() const;
    void selectRows(const QVector<int>& rows);
    // The sort indicator after the session's sort state (List.Tag).
    void showSortState(int sortTag);

signals:
    void openRequested();
    void spacePressed();
    void sortRequested(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_report = true;
};

} // namespace tw::gui
