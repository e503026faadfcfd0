// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandStates.h"

#include "counting/Records.h"
#include "io/Latin1List.h"

namespace tw {

// The names are built once, on the first call, and every later evaluation shares them.
// EvaluateCommandStates also uses this list to tell which list-dependent commands stay disabled
// while a batch runs.
const QStringList& lockedControls()
{
    static const QStringList l = latin1List(
        {"List", "PageControlLower", "BtnExportStats", "EditRate", "EditDiscount", "EditTax", "EditCurrency",
         "AExitProgram", "AAddFile", "AAddFolder", "AOpenFile", "ARemoveFile", "ARenameFile", "AChangeRate",
         "ARefreshList", "ACustomTextAnalysis", "ATagscrubber", "ARemoveAll", "AAnalyze", "AExportSelected",
         "AExportSelectedWithNums", "AExportSelectedWithoutNums", "AExportSelectedWithNumsToCB",
         "AExportSelectedWithoutNumsToCB", "AGenerateReport", "AToggleLowerPanel", "APreviewReport",
         "ATemplatesPreview", "AFullScreenReport"});
    return l;
}

// A later setEnabled or setVisible on a name overwrites an earlier one, so the order of the rules
// below decides the result: the blanket lock comes first and the finer rules then refine it. Names
// that no rule touches are left to the caller's default in enabled() and visible().
CommandStates EvaluateCommandStates(const UiFacts& f)
{
    CommandStates s;
    const bool unlocked = !f.locked;
    const bool rows = f.rowCount > 0;
    // selected and checked count only when there are rows, so stale counts on an empty list enable
    // nothing.
    const bool selected = rows && f.selectedCount > 0;
    const bool checked = rows && f.checkedCount > 0;

    for (const QString& n : lockedControls())
        s.setEnabled(n, unlocked);

    // List-dependent commands; those a batch locks stay disabled while it runs.
    auto listRule = [&](const QString& n, bool on) { s.setEnabled(n, on && (unlocked || !lockedControls().contains(n))); };
    // A name that is also in lockedControls, such as ARemoveAll, is on only with rows and no batch
    // running. The selection and check commands, such as ASelectAll, are not locked and stay
    // usable during a batch.
    for (const QString& n :
         latin1List({"ARemoveAll", "ACustomTextAnalysis", "ATagscrubber", "ARefreshList", "AExportSelected",
                "AExportSelectedWithNums", "AExportSelectedWithoutNums", "AExportSelectedWithNumsToCB",
                "AExportSelectedWithoutNumsToCB", "ASelectAll", "ASelectNone", "ASelectInverse", "ACheckAll",
                "ACheckNone", "ACheckInverse", "ACheckSelected", "ASelectChecked", "APreviewReport",
                "ATemplatesPreview", "AFullScreenReport"}))
        listRule(n, rows);
    for (const QString& n : latin1List({"ARemoveFile", "ARenameFile", "AChangeRate", "AOpenFile"}))
        listRule(n, selected);
    for (const QString& n : latin1List({"BtnShowWordStats", "BtnShowSentenceStats", "AInvoice", "ACopyToClipboard",
                                   "ASaveReport", "AConvertToPDF"}))
        listRule(n, checked);
    s.setVisible(QStringLiteral("BtnPreviewInvoice"), checked);
    s.setVisible(QStringLiteral("BtnPreviewCopy"), checked);

    // This overwrites the value the lock loop gave AAnalyze: it is offered only while the word
    // view is still empty.
    const bool analyze = unlocked && checked && f.wordViewEmpty;
    s.setEnabled(QStringLiteral("AAnalyze"), analyze);
    s.setVisible(QStringLiteral("AAnalyze"), analyze);
    // Counting statistics by hand is offered only when files are not analysed automatically.
    s.setVisible(QStringLiteral("ACountStatistics"), unlocked && !f.autoAnalyzeFiles && rows);

    s.setEnabled(QStringLiteral("APasteAsText"), unlocked && f.clipboardHasContent);
    s.setVisible(QStringLiteral("PanelProgresInfo"), f.locked);
    s.setVisible(QStringLiteral("Bar1"), f.locked);

    // The analysis options depend on each other.
    s.setEnabled(QStringLiteral("BoxAnalyzeTextStatistics"), f.autoAnalyzeFiles);
    // Sentence repetitions can be chosen only when automatic analysis is on and text statistics is
    // off.
    s.setEnabled(QStringLiteral("BoxAnalyzeSentencesRepetitions"), f.autoAnalyzeFiles && !f.analyzeTextStatistics);

    // Statistics export needs figures.
    const bool figures = !f.fileCountText.isEmpty() && f.fileCountText != kNotAvailable;
    // The file count text stands for the figures: empty or kNotAvailable means there is nothing to
    // export. Of these controls, only the button is also tied to the lock.
    for (const QString& n : latin1List({"AExportStatsAsText", "AExportStatsClipboard", "AExportStatsAsHTML"}))
        s.setEnabled(n, figures);
    s.setEnabled(QStringLiteral("BtnExportStats"), figures && unlocked);

    // The frequency views' context menu offers the other view.
    s.setEnabled(QStringLiteral("Showwords1"), checked);
    // Each menu item is shown in the other view: Showwords1 in the sentence view, Showsentences1
    // in the word view.
    s.setVisible(QStringLiteral("Showwords1"), f.sentenceViewVisible);
    s.setEnabled(QStringLiteral("Showsentences1"), checked);
    s.setVisible(QStringLiteral("Showsentences1"), f.wordViewVisible);
    return s;
}

} // namespace tw
