// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TfrmMain: the main window. The list and its commands, the statistics panel, the settings
// pages, the progress panel, the tray icon, and the frame's behaviour (toolbar placement,
// list style, collapsing the settings, keys, closing). The work itself is the core's
// analysis session; long commands run on a worker thread (BatchRunner) while the window
// stays live.

#include "workflow/Pipeline.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAction;
class QBoxLayout;
class QFrame;
class QMenu;
class QSystemTrayIcon;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tw::gui {

class BatchRunner;
class FileListModel;
class FileListView;
class OptionBinder;
class ProgressPanel;
class ReportController;
class ReportPreviewPage;
class ReportSettingsPage;
class StatsPanel;
class TextStatisticsPage;
class AnalysisPage;
class TranslationAnalysisCommand;
class UpdateCheck;
class TfrmInputRate;
class TfrmFileFormatSelection;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    tw::AnalysisSession& session() { return m_session; }
    BatchRunner* batch() const { return m_batch; }
    FileListModel* listModel() const { return m_model; }
    FileListView* list() const { return m_list; }
    StatsPanel* statsPanel() const { return m_stats; }
    TextStatisticsPage* textStatistics() const { return m_textStats; }
    AnalysisPage* analysisPage() const { return m_analysisPage; }
    TranslationAnalysisCommand* translationAnalysis() const { return m_analysis; }
    OptionBinder* binder() const { return m_binder; }
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QSystemTrayIcon* tray() const { return m_tray; }
    ProgressPanel* progressPanel() const { return m_progress; }
    UpdateCheck* updateCheck() const { return m_update; }
    // The lower page control and the panels full screen rearranges.
    QTabWidget* pages() const { return m_pages; }
    QWidget* panelUpper() const { return m_panelUpper; }
    QWidget* panelLower() const { return m_panelLower; }
    ReportController* report() const { return m_report; }
    ReportSettingsPage* reportSettings() const { return m_reportSettings; }
    ReportPreviewPage* reportPreview() const { return m_reportPreview; }
    // "Toggle settings", and the commands' states evaluated again.
    void toggleLowerPanel() { AToggleLowerPanelExecute(); }
    void reevaluateCommands() { updateCommandStates(); }

    // ControlsLocked: a batch runs; every command is swallowed.
    bool controlsLocked() const { return m_locked; }
    // True while the window sits in the notification area.
    bool hiddenInTray() const { return m_inTray; }

    // The commands that add files, callable from the command line and tests.
    void addFiles(const QStringList& files);
    void addFolder(const QString& folder);
    // Files and folders from the command line or a drop: missing paths and listed files are
    // left out, folders expanded.
    void addPaths(const QStringList& paths);
    void refreshList();

    // Hides the window into the notification area (nothing while locked), and back.
    void hideToTray();
    void restoreFromTray();
    // For tests and machines without a notification area: hiding still leaves a way back.
    void setTrayUsable(bool usable) { m_trayUsable = usable; }

    // The window's state after the settings were restored: toolbar, list style, heights.
    void applyRestoredLayout();

    // Runs a command of the session on the worker thread, with the window locked meanwhile.
    bool runBatch(std::function<void()> job);

signals:
    // A batch ended (and the window is unlocked again).
    void batchFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildLayout();
    void buildTray();
    void connectSession();
    void connectCommands();
    // Runs handler when the action fires, unless controls are locked.
    void onAction(const char* name, std::function<void()> handler);

    // Options read from the controls at the moment work starts.
    void takeOptions();
    void setControlsLocked(bool locked);
    void batchDone();
    void updateCommandStates();
    void refreshTotalsView();
    void syncStatisticsViews();
    void optionChanged(const QString& optionName);
    void checkStatesEdited(const QVector<bool>& states);
    void reportError(const QString& pendingText, const QString& details);

    // Commands.
    void AAddFileExecute();
    void AAddFolderExecute();
    void APasteAsTextExecute();
    void ARemoveFileExecute();
    void ARemoveAllExecute();
    void ARenameFileExecute();
    void AChangeRateExecute();
    void AOpenFileExecute();
    void ACountStatisticsExecute();
    void AAnalyzeExecute();
    void AToggleLowerPanelExecute();
    void setToolbar(const char* mark);
    void setViewStyle(bool report);
    void ListKeySpace();
    void ListColumnClick(int column);
    void showWords(bool sentences);
    void selectCommand(const char* name);
    void checkCommand(tw::CheckCommand command);
    void openHelp();
    void clipboardChanged();
    void dropTimerFired();
    void cleanProgramTmp();

    tw::AnalysisSession m_session;
    BatchRunner* m_batch = nullptr;
    OptionBinder* m_binder = nullptr;
    QHash<QString, QAction*> m_actions;

    QWidget* m_panelUpper = nullptr;
    QFrame* m_panelList = nullptr;
    QWidget* m_panelListButtons = nullptr;
    QBoxLayout* m_listLayout = nullptr;
    FileListView* m_list = nullptr;
    FileListModel* m_model = nullptr;
    StatsPanel* m_stats = nullptr;
    QWidget* m_panelLower = nullptr;
    QTabWidget* m_pages = nullptr;
    TextStatisticsPage* m_textStats = nullptr;
    AnalysisPage* m_analysisPage = nullptr;
    TranslationAnalysisCommand* m_analysis = nullptr;
    ReportSettingsPage* m_reportSettings = nullptr;
    ReportPreviewPage* m_reportPreview = nullptr;
    ReportController* m_report = nullptr;
    ProgressPanel* m_progress = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_popupList = nullptr;
    UpdateCheck* m_update = nullptr;
    TfrmInputRate* m_inputRate = nullptr;
    TfrmFileFormatSelection* m_formatSelection = nullptr;

    bool m_locked = false;
    bool m_inTray = false;
    bool m_trayUsable = true;
    bool m_statisticsDirty = false;
    bool m_inputFocused = false;
    bool m_shownOnce = false;
    QStringList m_droppedPaths;
    QTimer m_dropTimer;
};

} // namespace tw::gui
