// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report in the main window: generation of the preview (away from the interface thread,
// bursts of changes coalesced into one generation), full screen, saving a copy, the copy to
// the clipboard, and the commands of the "Report" menu that belong to them.

#include "reports/ReportGenerator.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

namespace tw::gui {

class ReportPreviewPage;
class ReportSettingsPage;
class TfrmMain;

class ReportController : public QObject {
    Q_OBJECT
public:
    ReportController(TfrmMain& window, ReportSettingsPage* settings, ReportPreviewPage* preview);
    ~ReportController() override;

    // ReportFullScreen: the preview fills the window; generation and "Preview" do nothing.
    bool fullScreen() const { return m_fullScreen; }
    // A generation asked for or under way (tests and benchmarks wait for it).
    bool busy() const { return m_wanted || m_running; }

    // ARefresfReportExecute: one generation (coalesced with others asked for at the same time).
    void ARefresfReportExecute();
    // The same, only while the preview page is the lower page control's page on view.
    void refreshIfShown();
    void APreviewReportExecute();
    void AFullScreenReportExecute();
    void ASaveReportExecute();
    void ACopyToClipboardExecute();
    // Entered when the preview page or the settings page comes to the front.
    void TabReportPreviewShow();
    // Closing the window in full screen leaves it first.
    void leaveFullScreen();
    // After the window has evaluated its commands: what full screen and the preview change.
    void adjustCommandStates();

signals:
    // A generated report has finished loading in the preview.
    void reportShown(bool ok);
    // The report was put on the clipboard.
    void copiedToClipboard();

private:
    struct Job;
    void startJob();
    void jobDone(quint64 serial, const tw::ReportResult& result, bool copy);
    // Generation step 3: nothing to report (no rows, or a batch runs).
    void stopWithoutReport();
    bool nothingToReport() const;
    Job makeJob();
    void copyShownReport();
    void setFullScreen(bool on);
    void applyFullScreenVisibility(bool visible);

    TfrmMain& m_window;
    ReportSettingsPage* m_settings;
    ReportPreviewPage* m_preview;
    QThreadPool m_pool;
    QTimer m_coalesce;
    bool m_wanted = false;
    bool m_running = false;
    bool m_copyWanted = false;    // the tag of AGenerateReport
    bool m_copyOnLoad = false;    // the report loading now goes to the clipboard once shown
    quint64 m_serial = 0;
    QString m_shownHtml;

    bool m_fullScreen = false;
    bool m_fsOpenedPanel = false;
    int m_fsPageIndex = 0;
    int m_fsPanelHeight = 0;
};

} // namespace tw::gui
