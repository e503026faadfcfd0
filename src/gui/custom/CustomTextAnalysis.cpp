// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CustomTextAnalysis.h"

#include "dialogs/ErrorDialog.h"
#include "progress/BatchRunner.h"
#include "settings/Paths.h"
#include "settings/WindowSettings.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tw::gui {

namespace {

// The Batch button's caption also holds the panel's state: BtnBatchClick compares the caption with
// kBatchHide to decide which way to switch.
const QString kBatchShow = QStringLiteral("Batch>>");
const QString kBatchHide = QStringLiteral("Batch<<");
const QString kScriptFilter = QStringLiteral("Tallywise analyze script (*.tas)");
const QString kScriptDialogTitle = QStringLiteral("Select script file");
// A script is a few lines; a file far larger is not one, and would only stall the editor.
constexpr qint64 kMaxScriptBytes = qint64(1) << 20;

QPushButton* button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Only the Analysis button is a default button, so Enter in the dialog runs an analysis rather
    // than whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QCheckBox(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// "File <path> doesn't exist!" for each checked row whose file is gone (the first few of them).
QString missingFilesText(const QVector<tw::TListRecord>& rows)
{
    // At most ten files are named, and the rest are counted. Example: thirteen missing files give
    // ten lines followed by "... and 3 more.".
    constexpr int kShown = 10;
    QStringList lines;
    int more = 0;
    for (const tw::TListRecord& r : rows) {
        const QString file = r.Values[tw::ColFilePath];
        // Unchecked rows, rows without a path and files that exist add nothing. When none are left
        // the text is empty, which the caller takes as no warning.
        if (!r.Checked || file.isEmpty() || QFileInfo::exists(file))
            continue;
        if (lines.size() < kShown)
            lines << QStringLiteral("File <%1> doesn't exist!").arg(QDir::toNativeSeparators(file));
        else
            ++more;
    }
    if (more > 0)
        lines << QStringLiteral("... and %1 more.").arg(more);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

TfrmCustomTextAnalysis::TfrmCustomTextAnalysis(TfrmMain* main) : QDialog(main), m_main(main)
{
    setObjectName(QStringLiteral("TfrmCustomTextAnalysis"));
    setWindowTitle(QStringLiteral("Custom text analysis"));
    // A plain dialog, not a tool window: shortcuts of the window below stay with it (its Escape
    // would hide the program, its Ctrl+E would clash with the export items here).
    buildLayout();
    // Designed with the script area open; it opens short unless the stored size says otherwise.
    resize(560, kFullHeight);
    // The button is created with the caption "Batch<<", so this click hides the panel and fixes
    // the window at kShortHeight.
    BtnBatchClick();
    // setBatchShown(false) fixed the maximum at kShortHeight; lifting it lets the stored geometry
    // restore a taller window.
    setMaximumHeight(QWIDGETSIZE_MAX);  // the stored height decides, below
    setMinimumHeight(kShortHeight);
    customTextAnalysisStorage().restore(this);
    // A stored height other than kShortHeight means the panel was open when the dialog last
    // closed, so it opens again.
    setBatchShown(height() != kShortHeight);
}

void TfrmCustomTextAnalysis::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);

    auto* action = new QGroupBox(QStringLiteral("Action"), this);
    action->setObjectName(QStringLiteral("GroupAction"));
    auto* actionRow = new QVBoxLayout(action);
    actionRow->setContentsMargins(8, 2, 8, 4);
    actionRow->setSpacing(2);
    m_extract = new QRadioButton(QStringLiteral("Extract"), action);
    m_extract->setObjectName(QStringLiteral("RadioExtractCustomBlock"));
    m_extract->setChecked(true);
    m_remove = new QRadioButton(QStringLiteral("Remove"), action);
    m_remove->setObjectName(QStringLiteral("RadioRemoveCustomBlock"));
    actionRow->addWidget(m_extract);
    actionRow->addWidget(m_remove);
    left->addWidget(action);

    auto* block = new QGroupBox(QStringLiteral("Custom block"), this);
    block->setObjectName(QStringLiteral("GroupCustomBlock"));
    auto* blockForm = new QFormLayout(block);
    blockForm->setContentsMargins(8, 2, 8, 4);
    blockForm->setVerticalSpacing(4);
    // The block markers start as "{" and "}".
    m_start = new QLineEdit(QStringLiteral("{"), block);
    m_start->setObjectName(QStringLiteral("EditCustomBlockStart"));
    m_end = new QLineEdit(QStringLiteral("}"), block);
    m_end->setObjectName(QStringLiteral("EditCustomBlockEnd"));
    auto* startLabel = new QLabel(QStringLiteral("Start"), block);
    startLabel->setObjectName(QStringLiteral("LabelCustomBlockStart"));
    startLabel->setBuddy(m_start);
    auto* endLabel = new QLabel(QStringLiteral("End"), block);
    endLabel->setObjectName(QStringLiteral("LabelCustomBlockEnd"));
    endLabel->setBuddy(m_end);
    blockForm->addRow(startLabel, m_start);
    blockForm->addRow(endLabel, m_end);
    left->addWidget(block);
    top->addLayout(left, 1);

    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(4);
    boxes->addSpacing(action->fontMetrics().height());  // level with the groups' first rows
    m_matchCase = checkBox("BoxBlockMatchCase", "Match start/end case", this);
    // Starts disabled. Only EditCustomBlockStartChange enables it, and that runs when either
    // marker's text changes.
    m_matchCase->setEnabled(false);
    m_removeSpaces = checkBox("BoxRemoveSpaces", "Remove trailing spaces", this);
    m_lineByLine = checkBox("BoxAllowLineBreaks", "Analyze line by line", this);
    boxes->addWidget(m_matchCase);
    boxes->addWidget(m_removeSpaces);
    boxes->addWidget(m_lineByLine);
    boxes->addStretch();
    top->addLayout(boxes);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    m_analyze = button("BtnAnalyze", "Analysis", this);
    m_analyze->setDefault(true);
    m_analyze->setAutoDefault(true);
    m_export = button("BtnExport", "Export", this);
    auto* addValues = button("BtnAddValues", "Add to batch", this);
    m_batch = button("BtnBatch", "Batch<<", this);
    for (QPushButton* b : {m_analyze, m_export, addValues, m_batch}) {
        // Each button is as wide as the caption "Add to batch" plus 36 pixels, so all four buttons
        // share one width.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Add to batch")) + 36);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    outer->addLayout(top);
    outer->addStretch();  // the short window keeps its options at the top

    // The menu is a child of the Export button, so it is deleted together with the button.
    m_exportMenu = new QMenu(m_export);
    m_exportMenu->setObjectName(QStringLiteral("PopupExport"));
    addExportItem(m_exportMenu, "WithNumbers1", "With numbers", "Ctrl+E", "AExportSelectedWithNums",
                  &TfrmCustomTextAnalysis::WithNumbers1Click);
    addExportItem(m_exportMenu, "WithOutNumbers1", "Without numbers", "Ctrl+W", "AExportSelectedWithoutNums",
                  &TfrmCustomTextAnalysis::WithOutNumbers1Click);
    QMenu* clipboard = m_exportMenu->addMenu(QStringLiteral("To clipboard"));
    clipboard->setObjectName(QStringLiteral("PopupExportToClipboard"));
    addExportItem(clipboard, "WithNumbers2", "With numbers", "Ctrl+Alt+E", "AExportSelectedWithNumsToCB",
                  &TfrmCustomTextAnalysis::WithNumbers2Click);
    addExportItem(clipboard, "WithoutNumbers2", "Without numbers", "Ctrl+Alt+W", "AExportSelectedWithoutNumsToCB",
                  &TfrmCustomTextAnalysis::WithoutNumbers2Click);
    // The submenu is open exactly when one of its commands can run.
    auto syncClipboard = [clipboard] {
        bool any = false;
        for (const QAction* a : clipboard->actions())
            any = any || a->isEnabled();
        clipboard->menuAction()->setEnabled(any);
    };
    syncClipboard();
    for (QAction* a : clipboard->actions())
        connect(a, &QAction::changed, clipboard, syncClipboard);
    // The button opens the menu at itself, by mouse and by Space.
    m_export->setMenu(m_exportMenu);

    m_panelBatch = new QWidget(this);
    m_panelBatch->setObjectName(QStringLiteral("PanelBatch"));
    auto* batch = new QVBoxLayout(m_panelBatch);
    batch->setContentsMargins(0, 0, 0, 0);
    batch->setSpacing(4);
    auto* line = new QFrame(m_panelBatch);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    batch->addWidget(line);
    auto* scriptRow = new QHBoxLayout;
    m_enableBatch = checkBox("BoxEnableBatch", "Enable batch processing", m_panelBatch);
    m_enableBatch->setToolTip(QStringLiteral("Enable batch processing"));
    scriptRow->addWidget(m_enableBatch);
    scriptRow->addStretch();
    auto* clear = button("BtnClear", "Clear", m_panelBatch);
    auto* load = button("BtnLoad", "Load", m_panelBatch);
    auto* save = button("BtnSave", "Save", m_panelBatch);
    for (QPushButton* b : {clear, load, save})
        scriptRow->addWidget(b);
    batch->addLayout(scriptRow);
    m_script = new QPlainTextEdit(m_panelBatch);
    m_script->setObjectName(QStringLiteral("MemoScript"));
    m_script->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves the focus out of the script instead of inserting a tab character.
    m_script->setTabChangesFocus(true);
    m_script->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    batch->addWidget(m_script, 1);
    // With stretch factor 1, the script panel takes any extra height of the window.
    outer->addWidget(m_panelBatch, 1);

    connect(m_analyze, &QPushButton::clicked, this, &TfrmCustomTextAnalysis::BtnAnalyzeClick);
    connect(addValues, &QPushButton::clicked, this, &TfrmCustomTextAnalysis::BtnAddValuesClick);
    connect(m_batch, &QPushButton::clicked, this, &TfrmCustomTextAnalysis::BtnBatchClick);
    connect(clear, &QPushButton::clicked, this, &TfrmCustomTextAnalysis::BtnClearClick);
    connect(load, &QPushButton::clicked, this, &TfrmCustomTextAnalysis::BtnLoadClick);
    connect(save, &QPushButton::clicked, this, &TfrmCustomTextAnalysis::BtnSaveClick);
    connect(m_start, &QLineEdit::textChanged, this, &TfrmCustomTextAnalysis::EditCustomBlockStartChange);
    // Both markers run the same handler, and it reads both texts.
    connect(m_end, &QLineEdit::textChanged, this, &TfrmCustomTextAnalysis::EditCustomBlockStartChange);
}

QAction* TfrmCustomTextAnalysis::addExportItem(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                                               const char* target, void (TfrmCustomTextAnalysis::*handler)())
{
    QAction* item = menu->addAction(QLatin1String(caption));
    item->setObjectName(QLatin1String(name));
    item->setShortcut(QKeySequence(QLatin1String(shortcut)));
    // The keys work in the window without opening the menu.
    item->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the dialog as well as to the menu, so that with Qt::WindowShortcut
    // its key fires anywhere in this window.
    addAction(item);
    // An export runs only where the main window's command could run.
    if (QAction* command = m_main->action(QLatin1String(target))) {
        // The item follows the command's enabled state now and at each change of the command.
        // Without a command of that name, nothing here ever disables the item.
        auto sync = [item, command] { item->setEnabled(command->isEnabled()); };
        sync();
        connect(command, &QAction::changed, item, sync);
    }
    // handler is one of the four Click members, each passing its command's name to startExport.
    connect(item, &QAction::triggered, this, handler);
    return item;
}

QString TfrmCustomTextAnalysis::scriptsFolder()
{
    const QString folder = tw::Paths::scriptsFolder();
    tw::Paths::ensureFolder(folder);  // without it the dialog starts elsewhere; nothing is lost
    return folder;
}

tw::CustomBlockSettings TfrmCustomTextAnalysis::blockSettings() const
{
    tw::CustomBlockSettings s;
    s.command.action = m_remove->isChecked() ? tw::BlockAction::Remove : tw::BlockAction::Extract;
    s.command.matchCase = m_matchCase->isChecked();
    s.command.removeTrailingSpaces = m_removeSpaces->isChecked();
    s.command.lineByLine = m_lineByLine->isChecked();
    s.command.block.Opening = m_start->text();
    s.command.block.Closing = m_end->text();
    s.batchEnabled = m_enableBatch->isChecked();
    s.script = m_script->toPlainText();
    return s;
}

bool TfrmCustomTextAnalysis::batchShown() const
{
    // Uses isHidden rather than isVisible: it reports the panel's own state even while the dialog
    // itself is not shown.
    return !m_panelBatch->isHidden();
}

void TfrmCustomTextAnalysis::execute()
{
    // FormShow: nothing of an earlier run stays switched on; the button tells the state.
    m_main->session().ctx.CustomAnalysisOn = false;
    m_run = Run::Nothing;
    // The caption follows the size kept from the last time, because the panel's state is read from
    // the button.
    m_batch->setText(height() == kShortHeight ? kBatchShow : kBatchHide);
    centreOnMain();
    execDialog(this);
    // Runs after the modal loop has ended, so the analysis or export starts with the dialog
    // closed. m_run says what was chosen; it is Nothing when the dialog was closed without a
    // choice.
    runChosen();
}

void TfrmCustomTextAnalysis::centreOnMain()
{
    const QWidget* owner = m_main->window();
    // frameGeometry includes the window frame, so the whole window is centred on the owner, not
    // only its contents.
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

void TfrmCustomTextAnalysis::done(int result)
{
    // FormClose: the settings are kept; custom analysis is on only for the run chosen here.
    customTextAnalysisStorage().save(this);
    // Runs on every close, accept included. runChosen, which runs after this, switches the flag on
    // again itself for an export.
    m_main->session().ctx.CustomAnalysisOn = false;
    QDialog::done(result);
}

void TfrmCustomTextAnalysis::BtnAnalyzeClick()
{
    // The settings are kept in m_runBlocks before accept(), so that runChosen can use them once
    // the dialog has closed.
    m_run = Run::Analysis;
    m_runBlocks = blockSettings();
    accept();
}

void TfrmCustomTextAnalysis::WithNumbers1Click()
{
    startExport("AExportSelectedWithNums");
}
void TfrmCustomTextAnalysis::WithOutNumbers1Click()
{
    startExport("AExportSelectedWithoutNums");
}
void TfrmCustomTextAnalysis::WithNumbers2Click()
{
    startExport("AExportSelectedWithNumsToCB");
}
void TfrmCustomTextAnalysis::WithoutNumbers2Click()
{
    startExport("AExportSelectedWithoutNumsToCB");
}

void TfrmCustomTextAnalysis::startExport(const char* target)
{
    // Only the command's name is kept; the command is looked up in runChosen after the dialog has
    // closed.
    m_run = Run::Export;
    m_exportTarget = target;
    m_runBlocks = blockSettings();
    accept();
}

void TfrmCustomTextAnalysis::runChosen()
{
    const Run run = m_run;
    // Reset before anything runs, so the choice is carried out once only.
    m_run = Run::Nothing;
    tw::AnalysisSession& session = m_main->session();
    if (run == Run::Analysis) {
        // A refresh of the list that counts only what the blocks keep; the core switches
        // custom analysis on for it and forces automatic analysis meanwhile.
        const tw::CustomBlockSettings blocks = m_runBlocks;
        BatchRunner* runner = m_main->batch();
        m_main->runBatch([&session, blocks, runner] {
            const tw::BatchResult result = session.CustomAnalysis(blocks);
            // A checked file that is gone was counted as an empty text: its zeros are no result.
            const QString gone = missingFilesText(session.ListRecords);
            // No warning follows a cancelled batch.
            if (!result.cancelled && !gone.isEmpty())
                runner->Notice(tw::MessageKind::Warning, gone);
        });
        return;
    }
    if (run != Run::Export)
        return;
    QAction* command = m_main->action(QLatin1String(m_exportTarget));
    // The command is looked up again because it may be gone or disabled by now; in that case
    // nothing runs and the flag stays off.
    if (!command || !command->isEnabled())
        return;
    // The export reads the files as an analysis does: automatic analysis stays checked.
    if (auto* autoAnalyze = m_main->findChild<QCheckBox*>(QStringLiteral("BoxAutoAnalyzeFiles")))
        autoAnalyze->setChecked(true);
    session.ctx.customBlocks = m_runBlocks;
    // The blocks and the flag are set before trigger(), which may start the batch at once.
    session.ctx.CustomAnalysisOn = true;
    command->trigger();
    // The command may show dialogs first. When no batch is running after it returns, none was
    // started, so the flag is switched off again.
    if (!m_main->batch()->isRunning()) {
        session.ctx.CustomAnalysisOn = false;  // nothing started (a dialog was cancelled)
        return;
    }
    // A throwaway context object: the first batchFinished deletes it, and deleting a context
    // object ends its connections. The flag is therefore switched off once, after this export's
    // batch.
    auto* once = new QObject(this);
    connect(m_main, &TfrmMain::batchFinished, once, [&session, once] {
        once->deleteLater();
        session.ctx.CustomAnalysisOn = false;
    });
}

void TfrmCustomTextAnalysis::BtnAddValuesClick()
{
    // The current enabled state of match case is passed along with the command settings.
    const QStringList lines = tw::AddToBatchLines(blockSettings().command, m_matchCase->isEnabled());
    QString text = m_script->toPlainText();
    // A newline is added only when the script has text without a final one. Example: "a" and the
    // lines "x" and "y" give "a\nx\ny".
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    m_script->setPlainText(text + lines.join(QLatin1Char('\n')));
    m_script->moveCursor(QTextCursor::End);
}

void TfrmCustomTextAnalysis::setBatchShown(bool shown)
{
    m_panelBatch->setVisible(shown);
    m_batch->setText(shown ? kBatchHide : kBatchShow);
    // Shown: the minimum becomes kFullHeight, and a shorter window grows to it while a taller one
    // keeps its height. Hidden: the minimum and maximum are both kShortHeight, so the window's
    // height cannot be changed.
    if (shown) {
        setMinimumHeight(kFullHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
        if (height() < kFullHeight)
            resize(width(), kFullHeight);
    } else {
        setMinimumHeight(kShortHeight);
        setMaximumHeight(kShortHeight);
        resize(width(), kShortHeight);
    }
}

void TfrmCustomTextAnalysis::BtnBatchClick()
{
    if (m_batch->text() == kBatchHide) {
        setBatchShown(false);
        return;
    }
    setBatchShown(true);
    resize(width(), kFullHeight);
}

void TfrmCustomTextAnalysis::BtnClearClick()
{
    m_script->clear();
}

void TfrmCustomTextAnalysis::BtnLoadClick()
{
    // The dialog starts in the scripts folder, which scriptsFolder creates when it is missing.
    const QString file = openFileName(this, kScriptDialogTitle, scriptsFolder(), kScriptFilter);
    if (file.isEmpty())
        return;
    QStringList lines;
    QString error;
    const QFileInfo info(file);
    // Only a regular file is tested for size. Above kMaxScriptBytes it is refused before it is
    // read, and the message gives 1024 KB, which is kMaxScriptBytes shifted right by 10.
    if (info.isFile() && info.size() > kMaxScriptBytes)
        error = QStringLiteral("%1 is not a script: it is larger than %2 KB.")
                    .arg(QDir::toNativeSeparators(file))
                    .arg(kMaxScriptBytes >> 10);
    else if (!tw::LoadScriptFile(file, lines, &error) && error.isEmpty())
        error = QStringLiteral("Cannot read file %1.").arg(QDir::toNativeSeparators(file));
    if (!error.isEmpty()) {
        showError(QStringLiteral("Failed to load script file!\n") + error, error);
        return;
    }
    // The loaded lines replace the whole script.
    m_script->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmCustomTextAnalysis::BtnSaveClick()
{
    const QString chosen = saveFileName(this, kScriptDialogTitle, scriptsFolder(), kScriptFilter);
    if (chosen.isEmpty())
        return;
    // The existence check and the save both use the name that ScriptFileName returns, which may
    // differ from the one chosen.
    const QString file = tw::ScriptFileName(chosen);
    if (QFileInfo::exists(file) && !AppQuestion(QStringLiteral("File already exist! Replace?")))
        return;
    QString error;
    // The script is saved as its lines, split at each LF.
    if (!tw::SaveScriptFile(file, m_script->toPlainText().split(QLatin1Char('\n')), &error))
        showError(QStringLiteral("Failed to save script file!\n") + error, error);
}

void TfrmCustomTextAnalysis::EditCustomBlockStartChange()
{
    // The box is enabled only when MatchCaseApplicable accepts the two current marker texts.
    m_matchCase->setEnabled(tw::MatchCaseApplicable(m_start->text(), m_end->text()));
}

}  // namespace tw::gui
