// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which commands are enabled or visible for a given state of the list and the window.
#include "workflow/CommandStates.h"

#include <QtTest>

using namespace tw;

// Each data row describes one state of the list and window. rules checks only the controls named
// in that row.
class TestCommandStates : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void lockCoversItsList();
};

// Expectations are "Name=1" (enabled) or "!Name=1" (visible), separated by spaces.
void TestCommandStates::rules_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("checked");
    QTest::addColumn<bool>("wordsEmpty");
    QTest::addColumn<bool>("autoAnalyze");
    QTest::addColumn<bool>("textStatistics");
    QTest::addColumn<QString>("fileCount");
    // With "!", the token checks visibility; without it, the token checks whether the control is
    // enabled.
    QTest::addColumn<QString>("expect");

    // With no rows, the file count reads "N/A" and only the adding commands stay enabled.
    QTest::newRow("empty list") << false << 0 << 0 << 0 << true << true << true << "N/A"
                                << "AAddFile=1 AAddFolder=1 ARemoveAll=0 ARefreshList=0 ACheckAll=0 ARemoveFile=0 "
                                   "AAnalyze=0 !AAnalyze=0 !ACountStatistics=0 BtnExportStats=0 "
                                   "AExportStatsAsText=0 BtnShowWordStats=0 !PanelProgresInfo=0";
    // Rows exist but none are selected or checked. Commands on the whole list are enabled, while
    // those needing a selected or checked row are not.
    QTest::newRow("rows, nothing selected or checked")
        << false << 3 << 0 << 0 << true << true << true << "0"
        << "ARemoveAll=1 ACustomTextAnalysis=1 ASelectAll=1 ACheckSelected=1 APreviewReport=1 ARemoveFile=0 "
           "ARenameFile=0 AChangeRate=0 AOpenFile=0 BtnShowWordStats=0 AInvoice=0 !BtnPreviewInvoice=0 AAnalyze=0 "
           "BtnExportStats=1 AExportStatsClipboard=1";
    // One selected and two checked rows enable the per-row commands, and show and enable Analyze
    // because the word view is still empty.
    QTest::newRow("selected and checked, no word list")
        << false << 3 << 1 << 2 << true << true << true << "2"
        << "ARemoveFile=1 ARenameFile=1 AChangeRate=1 AOpenFile=1 BtnShowWordStats=1 BtnShowSentenceStats=1 "
           "AInvoice=1 ACopyToClipboard=1 ASaveReport=1 AConvertToPDF=1 !BtnPreviewInvoice=1 !BtnPreviewCopy=1 "
           "AAnalyze=1 !AAnalyze=1";
    // Once the word view is filled, Analyze is disabled and hidden, but the word statistics button
    // stays enabled.
    QTest::newRow("word list filled: no Analyze") << false << 3 << 1 << 2 << false << true << true << "2"
                                                  << "AAnalyze=0 !AAnalyze=0 BtnShowWordStats=1";
    // While a batch runs, editing and list commands are disabled and the progress panel is shown.
    // Checking and viewing word statistics stay enabled.
    QTest::newRow("batch running")
        << true << 3 << 1 << 2 << true << true << true << "2"
        << "AAddFile=0 AExitProgram=0 ARemoveAll=0 ARemoveFile=0 ARefreshList=0 AAnalyze=0 !AAnalyze=0 List=0 "
           "EditRate=0 BtnExportStats=0 APasteAsText=0 !PanelProgresInfo=1 !Bar1=1 ACheckAll=1 "
           "BtnShowWordStats=1";
    // With automatic analysis off, Count is shown, and the analysis option boxes are disabled.
    QTest::newRow("files added without analysis")
        << false << 2 << 0 << 2 << true << false << true << "2"
        << "!ACountStatistics=1 BoxAnalyzeTextStatistics=0 BoxAnalyzeSentencesRepetitions=0";
    QTest::newRow("without analysis and rows: no Count") << false << 0 << 0 << 0 << true << false << true << "N/A"
                                                          << "!ACountStatistics=0";
    // With text statistics off, Count is hidden even though rows exist.
    QTest::newRow("text statistics off") << false << 2 << 0 << 2 << true << true << false << "2"
                                         << "BoxAnalyzeTextStatistics=1 BoxAnalyzeSentencesRepetitions=1 "
                                            "!ACountStatistics=0";
}

void TestCommandStates::rules()
{
    QFETCH(bool, locked);
    QFETCH(int, rows);
    QFETCH(int, selected);
    QFETCH(int, checked);
    QFETCH(bool, wordsEmpty);
    QFETCH(bool, autoAnalyze);
    QFETCH(bool, textStatistics);
    QFETCH(QString, fileCount);
    QFETCH(QString, expect);
    // The clipboard is always reported as having content, so paste commands depend only on the
    // other facts.
    UiFacts f;
    f.locked = locked;
    f.rowCount = rows;
    f.selectedCount = selected;
    f.checkedCount = checked;
    f.wordViewEmpty = wordsEmpty;
    f.autoAnalyzeFiles = autoAnalyze;
    f.analyzeTextStatistics = textStatistics;
    f.clipboardHasContent = true;
    f.fileCountText = fileCount;
    const CommandStates s = EvaluateCommandStates(f);
    // For example, "!AAnalyze=0" checks that AAnalyze is hidden.
    for (const QString& e : expect.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool visibility = e.startsWith(QLatin1Char('!'));
        const QString name = e.mid(visibility ? 1 : 0).section(QLatin1Char('='), 0, 0);
        const bool want = e.endsWith(QLatin1String("=1"));
        // First checks that the state decides this control at all, so a misspelled name fails
        // instead of passing on a default.
        QVERIFY2(visibility ? s.decidesVisible(name) : s.decidesEnabled(name), qPrintable(name));
        const bool got = visibility ? s.visible(name) : s.enabled(name);
        QVERIFY2(got == want, qPrintable(e));
    }
}

// Keeps lockedControls() and the lock rule in step: every name in that list must be disabled while
// locked and enabled otherwise.
void TestCommandStates::lockCoversItsList()
{
    UiFacts f;
    f.rowCount = 5;
    f.selectedCount = 5;
    f.checkedCount = 5;
    // Every row is selected and checked, so each list command has something to act on when
    // unlocked.
    f.fileCountText = QStringLiteral("5");
    f.locked = true;
    const CommandStates locked = EvaluateCommandStates(f);
    f.locked = false;
    const CommandStates open = EvaluateCommandStates(f);
    for (const QString& n : lockedControls()) {
        QVERIFY2(!locked.enabled(n), qPrintable(n));
        QVERIFY2(open.enabled(n), qPrintable(n));
    }
}

QTEST_GUILESS_MAIN(TestCommandStates)
#include "tst_commandstates.moc"
