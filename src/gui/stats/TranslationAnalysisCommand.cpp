// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TranslationAnalysisCommand.h"

#include "AnalysisPage.h"
#include "analysis/AnalysisBatch.h"
#include "analysis/MemoryFiles.h"
#include "list/FileListModel.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"
#include "reports/ReportController.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"
#include "stats/StatsPanel.h"
#include "workflow/Pipeline.h"

#include <QThread>
#include <memory>

namespace tw::gui {

namespace {

// One Outcome is shared by the worker task and the finish handler through a shared pointer, so it
// outlives analyze().
struct Outcome {
    QString memoryError;
    tw::AnalysisBatch read;
    tw::AnalysisResult result;
    // ran turns true only after all three steps; a load failure leaves memoryError set and ran
    // false, and a cancel leaves both unset.
    bool ran = false;
};

}  // namespace

TranslationAnalysisCommand::TranslationAnalysisCommand(TfrmMain& window, AnalysisPage* page)
    : QObject(&window), m_window(window), m_page(page)
{
    connect(page, &AnalysisPage::analyzeClicked, this, [this] { analyze(); });
    connect(window.binder(), &OptionBinder::optionChanged, this, [this](const QString& name) {
        // Only the part before the first dot is compared, so "EditRate.Text" matches EditRate.
        const QString control = name.section(QLatin1Char('.'), 0, 0);
        // A change to the grid or pricing options reprices the last result without rerunning the
        // analysis, but only after a valid pricing exists and while controls are unlocked.
        for (const char* c : {"EditAnalysisGrid", "EditRate", "EditTax", "EditDiscount", "EditCurrency"})
            if (control == QLatin1String(c) && m_priced.valid && !m_window.controlsLocked())
                reprice();
    });
}

bool TranslationAnalysisCommand::analyze()
{
    tw::AnalysisSession& session = m_window.session();
    QStringList files;
    // Only checked rows are analysed, each named by its file path column.
    for (const tw::TListRecord& row : session.ListRecords)
        if (row.Checked)
            files << row.Values[tw::ColFilePath];
    if (files.isEmpty()) {
        m_page->showMessage(QStringLiteral("Check the files to analyse first."));
        return false;
    }
    auto out = std::make_shared<Outcome>();
    BatchRunner* runner = m_window.batch();
    // The task copies the file list, outcome and runner, but holds the session by reference, and
    // reads its options once into a copy at the start.
    const bool started = m_window.runBatch([&session, files, out, runner] {
        const tw::Options o = session.ctx.options;
        QVector<tw::MemoryFile> memory;
        // A memory that cannot be loaded stops the task before any file is read.
        if (!tw::LoadMemoryFiles(tw::MemoryFilesOf(o), memory, &out->memoryError))
            return;
        out->read = tw::ReadForAnalysis(o, files, runner, session.ctx.cancel, QThread::idealThreadCount());
        // A cancelled read skips the analysis, leaving ran false so the handler reports a cancel.
        if (out->read.cancelled)
            return;
        out->result = tw::AnalyzeTranslation(memory, out->read.files, tw::CountOptions::fromOptions(o), false);
        out->ran = true;
    });
    // If the batch did not start, no finish handler is connected.
    if (!started)
        return false;
    // The handler is tied to a throwaway object deleted on its first call, so it answers only this
    // batch's batchFinished and not later ones.
    auto* once = new QObject(this);
    connect(&m_window, &TfrmMain::batchFinished, once, [this, out, once] {
        once->deleteLater();
        if (!out->memoryError.isEmpty()) {
            m_page->showMessage(QStringLiteral("No analysis: ") + out->memoryError);
            AppMessageBox(out->memoryError, QMessageBox::Warning);
        } else if (!out->ran) {
            m_page->showMessage(QStringLiteral("Analysis cancelled."));
        } else {
            // The raw result is kept so option changes can reprice it later without rereading
            // files.
            m_result = out->result;
            reprice();
            // An empty message clears an earlier note when every file was read; otherwise the
            // failed names are joined with "; ".
            m_page->showMessage(out->read.failed.isEmpty()
                                    ? QString()
                                    : QStringLiteral("Not analysed: ") + out->read.failed.join(QLatin1String("; ")));
        }
        // finished is emitted after errors and cancels as well as after success.
        emit finished();
    });
    return true;
}

std::shared_ptr<const tw::ReportAnalysis> TranslationAnalysisCommand::reportAnalysis() const
{
    // Callers get null until a valid pricing exists; otherwise a copy of the current priced
    // result.
    return m_priced.valid ? std::make_shared<const tw::ReportAnalysis>(m_priced) : nullptr;
}

void TranslationAnalysisCommand::reprice()
{
    tw::AnalysisSession& session = m_window.session();
    // Prices come from the options as they stand in the bound controls, and the session's options
    // are replaced with the same snapshot below so both agree.
    const tw::Options o = m_window.binder()->snapshot();
    const tw::PricingOptions pricing = tw::PricingOptions::fromOptions(o);
    QHash<QString, double> rateOf;
    for (const tw::TListRecord& row : session.ListRecords)
        rateOf.insert(row.Values[tw::ColFilePath], row.number(tw::ColRate));
    QVector<double> rates;
    for (const tw::FileAnalysis& f : m_result.files)
        rates << rateOf.value(f.name, pricing.rate);
    m_priced = tw::PriceAnalysis(m_result, tw::PriceGrid::fromOptions(o), pricing, rates);
    m_page->showResult(m_priced, pricing.currency);
    QHash<QString, double> weighted;
    for (const tw::PricedFile& f : m_priced.files)
        weighted.insert(f.name, f.weightedWords);
    session.ctx.options = o;
    // Weighted words flow back into the session, then the list rows, the panel's totals and any
    // open report are refreshed from it in that order.
    session.SetWeightedWords(weighted);
    m_window.listModel()->updateRows(session.ListRecords);
    m_window.statsPanel()->showTotals(session.Totals);
    if (m_window.report())
        m_window.report()->ARefresfReportExecute();
}

}  // namespace tw::gui
