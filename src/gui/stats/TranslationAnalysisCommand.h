// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Analyze" of the "Analysis" page: the checked files read again on the worker thread with
// their sentences, analysed against the memory files of the settings, priced by the grid and
// each row's rate. The rows take the files' weighted words (the rating type "Weighted words"),
// and a change of the grid, rate, tax, discount or currency prices the last analysis again.

#include "analysis/AnalysisPricing.h"
#include "reports/ReportSettings.h"

#include <QObject>

namespace tw::gui {

class AnalysisPage;
class TfrmMain;

class TranslationAnalysisCommand : public QObject {
    Q_OBJECT
public:
    TranslationAnalysisCommand(TfrmMain& window, AnalysisPage* page);

    // Starts the analysis of the checked rows; false when nothing was started (no checked
    // row, or a batch runs).
    bool analyze();
    // The last analysis as priced now (valid false before the first).
    const tw::PricedAnalysis& result() const { return m_priced; }
    // The same for the analysis tags of reports and invoices; null before the first.
    std::shared_ptr<const tw::ReportAnalysis> reportAnalysis() const;

signals:
    // An analysis ended (or could not start its memories): the page shows it.
    void finished();

private:
    void reprice();

    TfrmMain& m_window;
    AnalysisPage* m_page;
    tw::AnalysisResult m_result;
    tw::PricedAnalysis m_priced;
};

}  // namespace tw::gui
