// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Custom text analysis": the options of one block command or a script of commands (.tas),
// and the runs started from here: "Analysis" counts the checked files again with only what the
// blocks keep, the export menu exports their text the same way. The run happens on the main
// window's batch runner after the window has closed; custom analysis is in force for that run
// only.

#include "counting/CustomBlocks.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tw::gui {

class TfrmMain;

class TfrmCustomTextAnalysis : public QDialog {
    Q_OBJECT
public:
    // The window's heights with and without the script area.
    static constexpr int kFullHeight = 349;
    static constexpr int kShortHeight = 193;

    // Made once with the main window; restores its stored settings.
    explicit TfrmCustomTextAnalysis(TfrmMain* main);

    // ACustomTextAnalysisExecute: shows the window modally (through the dialog hooks), then
    // starts what was chosen in it on the main window.
    void execute();

    // What the controls say now: the single command, the batch switch and the script.
    tw::CustomBlockSettings blockSettings() const;
    bool batchShown() const;
    QMenu* exportMenu() const { return m_exportMenu; }

    // Handlers of the window's buttons and menu items.
    void BtnAnalyzeClick();
    void WithNumbers1Click();
    void WithOutNumbers1Click();
    void WithNumbers2Click();
    void WithoutNumbers2Click();
    void BtnAddValuesClick();
    void BtnBatchClick();
    void BtnClearClick();
    void BtnLoadClick();
    void BtnSaveClick();

    // Where the script file dialogs start: the Scripts folder of the program's folder.
    static QString scriptsFolder();

    void done(int result) override;

private:
    // What the window was closed for.
    enum class Run { Nothing, Analysis, Export };

    void buildLayout();
    QAction* addExportItem(QMenu* menu, const char* name, const char* caption, const char* shortcut, const char* target,
                           void (TfrmCustomTextAnalysis::*handler)());
    void EditCustomBlockStartChange();
    void setBatchShown(bool shown);
    void startExport(const char* target);
    void runChosen();
    void centreOnMain();

    TfrmMain* m_main;
    QRadioButton* m_extract = nullptr;
    QRadioButton* m_remove = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_removeSpaces = nullptr;
    QCheckBox* m_lineByLine = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QPushButton* m_analyze = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_batch = nullptr;
    QCheckBox* m_enableBatch = nullptr;
    QPlainTextEdit* m_script = nullptr;
    QWidget* m_panelBatch = nullptr;
    QMenu* m_exportMenu = nullptr;

    Run m_run = Run::Nothing;
    const char* m_exportTarget = nullptr;
    tw::CustomBlockSettings m_runBlocks;
};

}  // namespace tw::gui
