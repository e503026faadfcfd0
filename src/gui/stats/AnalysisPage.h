// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Analysis" page: the price grid (a share of the rate per band), the translation memory
// files, "Analyze" and the table of bands per file and in total. The grid and the memory files
// are options (EditAnalysisGrid, EditAnalysisMemory), kept in hidden edits the settings bind;
// the table and the list edit them.

#include "analysis/AnalysisPricing.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tw::gui {

class AnalysisPage : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisPage(QWidget* parent);

    // The result of an analysis (files named by their paths), shown file by file and in total.
    void showResult(const tw::PricedAnalysis& result, const QString& currency);
    // Why no analysis could be made (a memory that cannot be read), or a note on the last one.
    void showMessage(const QString& text);
    void clearResult();
    void setAnalyzeEnabled(bool enabled);

    QTableWidget* gridTable() const { return m_grid; }
    QListWidget* memoryList() const { return m_memory; }
    QTableWidget* resultTable() const { return m_result; }
    QLabel* messageLabel() const { return m_message; }

signals:
    void analyzeClicked();

private:
    void gridFromOption();
    void gridToOption();
    void memoryFromOption();
    void memoryToOption();
    void addMemoryFiles();

    QLineEdit* m_gridEdit;    // EditAnalysisGrid
    QLineEdit* m_memoryEdit;  // EditAnalysisMemory
    QTableWidget* m_grid;
    QListWidget* m_memory;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_analyze;
    QTableWidget* m_result;
    QLabel* m_message;
    bool m_syncing = false;
};

}  // namespace tw::gui
