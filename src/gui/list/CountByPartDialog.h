// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Count by part": one file's words and characters in its body, headers and footers, notes,
// comments, shapes, tables, notes pages, hidden text and charts, counted on a thread of its own
// while the window stays usable.

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QTableWidget;
class QThread;

namespace tw {
class Options;
struct TextPartCounts;
struct TWordStats;
}

namespace tw::gui {

class CountByPartDialog : public QDialog {
    Q_OBJECT
public:
    // Starts counting path with options (a copy is taken); the dialog deletes itself on close.
    CountByPartDialog(QWidget* parent, const QString& path, const Options& options);
    ~CountByPartDialog() override;

private:
    void showCounts(const TWordStats& row, const TextPartCounts* parts, const QString& failure);

    QLabel* m_status;
    QTableWidget* m_table;
    QThread* m_thread = nullptr;  // deletes itself when done
    std::shared_ptr<std::atomic_bool> m_cancel;
};

}  // namespace tw::gui
