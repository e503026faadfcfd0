// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AboutBox.h"
#include "Actions.h"
#include "DialogHooks.h"
#include "LowerPanel.h"
#include "UpdateCheck.h"
#include "WebAddresses.h"
#include "clipboard/Clipboard.h"
#include "clipboard/Desktop.h"
#include "custom/CustomTextAnalysis.h"
#include "dialogs/ErrorDialog.h"
#include "dialogs/FileFormatSelection.h"
#include "dialogs/InputRate.h"
#include "extraction/Formats.h"
#include "invoice/InvoiceCommand.h"
#include "invoice/StatisticsExporter.h"
#include "list/CountByPartDialog.h"
#include "list/FileListModel.h"
#include "list/FileListView.h"
#include "options/OptionBinder.h"
#include "options/OptionPages.h"
#include "progress/BatchRunner.h"
#include "progress/ProgressPanel.h"
#include "reports/ReportController.h"
#include "reports/ReportPreviewPage.h"
#include "reports/ReportSettingsPage.h"
#include "settings/FormStorage.h"
#include "settings/Paths.h"
#include "stats/FrequencyModel.h"
#include "stats/AnalysisPage.h"
#include "stats/StatsPanel.h"
#include "stats/TextStatisticsPage.h"
#include "stats/TranslationAnalysisCommand.h"
#include "textexport/TextExportCommands.h"
#include "tools/Tagscrubber.h"
#include "web/SiteGrabber.h"
#include "workflow/FileList.h"
#include "workflow/PathList.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QWindow>

namespace tw::gui {

namespace {

// Minimum window height while the settings pages are shown. The collapsed minimum below is 250
// lower, which is exactly kDesignPagesHeight minus kCollapsedPanelHeight (269 − 19).
constexpr int kExpandedMinHeight = 673;
constexpr int kCollapsedMinHeight = 423;
// Height of the lower panel when collapsed. It equals the expand strip's fixed height, so a
// collapsed panel holds only the strip.
constexpr int kCollapsedPanelHeight = 19;
// Fallback height of the shown pages, used when no larger earlier height is stored in the page
// control's Tag.
constexpr int kDesignPagesHeight = 269;
// Name of a dynamic property used as an integer marker on the toggle action, the page control, the
// list and the paste action.
const char* const kTag = "Tag";

// The controls whose focus withdraws the list's shortcuts, so keys reach the field.
bool isInputControl(QWidget* w)
{
    // Walks from the focused widget up through its parents, and the first match decides. An
    // editable line edit or any combo box counts as input; a read-only line edit does not. The
    // word and sentence lists count as input, while reaching the file list "List" first means the
    // keys stay with the list's commands.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            return !qobject_cast<QLineEdit*>(w) || !static_cast<QLineEdit*>(w)->isReadOnly();
        if (w->objectName() == QLatin1String("ListWords") || w->objectName() == QLatin1String("ListSentences"))
            return true;
        if (w->objectName() == QLatin1String("List"))
            return false;
    }
    return false;
}

// A null object, or one without the property, gives 0, since an invalid QVariant converts to 0.
int intTag(const QObject* o)
{
    return o ? o->property(kTag).toInt() : 0;
}

} // namespace

// The order of construction matters. The runner comes first because the session's host and many
// connections refer to it. Actions come before the layout and the menus, which look them up by
// name. The binder is made after the layout and before connectSession, which connects to its
// optionChanged signal.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Tallywise"));
    setMinimumSize(800, kExpandedMinHeight);
    resize(800, kExpandedMinHeight);
    setAcceptDrops(true);

    m_batch = new BatchRunner(m_session, this);
    // The session reaches the runner through its context. The destructor clears this pointer again
    // after deleting the runner.
    m_session.ctx.host = m_batch;

    buildActions();
    buildLayout();
    buildMenus();
    buildTray();
    m_update = new UpdateCheck(this);
    m_inputRate = new TfrmInputRate(this);
    m_formatSelection = new TfrmFileFormatSelection(this);
    m_binder = new OptionBinder(this, this);
    connectSession();
    connectCommands();
    m_analysis = new TranslationAnalysisCommand(*this, m_analysisPage);
    m_report = new ReportController(*this, m_reportSettings, m_reportPreview);
    installTagscrubber(this);
    new TextExportCommands(this);

    // The drop timer is single-shot at 100 ms. A second drop within that time overwrites the
    // stored paths and restarts it.
    m_dropTimer.setSingleShot(true);
    m_dropTimer.setInterval(100);
    connect(&m_dropTimer, &QTimer::timeout, this, &TfrmMain::dropTimerFired);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::clipboardChanged);
    // focusChanged fires for every widget of the application. Only widgets in this window count,
    // and command states are evaluated again only when the input state actually flips.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool input = now && now->window() == this && isInputControl(now);
        if (input == m_inputFocused)
            return;
        m_inputFocused = input;
        updateCommandStates();
    });
    // Any message box first brings the window back from the tray, so a question never appears
    // while its window is hidden.
    setBeforeMessageBox([this] {
        if (m_inTray)
            restoreFromTray();
    });

    // What opening the window does: the progress panel centred, the list's commands evaluated,
    // the settings panel collapsed once, then the stored settings.
    m_progress->placeCentred();
    // Options are taken before the stored settings are read, so the first command evaluation has a
    // snapshot to read. They are taken again at the end, after restoreMainWindow has filled the
    // controls.
    takeOptions();
    updateCommandStates();
    refreshTotalsView();
    resize(width(), 415);
    // The pages start shown, so this call collapses them once and records their height in the page
    // control's Tag. The next expand then restores that height.
    AToggleLowerPanelExecute();
    // Checked before restoring: it records whether a settings file existed when this start began.
    const bool firstStart = !QFileInfo::exists(SettingsStore::filePath());
    restoreMainWindow(this, m_binder);
    applyRestoredLayout();
    // Overrides whatever size the restore gave, but only when there was no settings file.
    if (firstStart)
        resize(980, 640);  // room for the list's columns on a first start
    takeOptions();
}

TfrmMain::~TfrmMain()
{
    // The hook's lambda captures this, so it must not outlive the window.
    setBeforeMessageBox(nullptr);
    // A batch still running (the program ends another way than by closing) stops here.
    delete m_batch;
    m_batch = nullptr;
    m_session.ctx.host = nullptr;
}

// --- Building -----------------------------------------------------------------------------

void TfrmMain::buildActions()
{
    // Added to the window as well as to menus and buttons, so each shortcut works even for actions
    // that appear only in the popup menu.
    m_actions = createActions(this);
    for (QAction* a : std::as_const(m_actions))
        addAction(a);  // shortcuts of popup-only commands work too
    for (const char* name : {"AAddFile", "AAddFolder", "APasteAsText", "ARemoveFile", "ARemoveAll", "ARefreshList",
                             "ACustomTextAnalysis", "AToggleLowerPanel", "AContents", "AOpenFile"}) {
        // Built once on first pass. The values are icon names from the desktop icon theme.
        static const QHash<QString, QString> icons = {
            {QStringLiteral("AAddFile"), QStringLiteral("document-open")},
            {QStringLiteral("AAddFolder"), QStringLiteral("folder-open")},
            {QStringLiteral("APasteAsText"), QStringLiteral("edit-paste")},
            {QStringLiteral("ARemoveFile"), QStringLiteral("list-remove")},
            {QStringLiteral("ARemoveAll"), QStringLiteral("edit-clear")},
            {QStringLiteral("ARefreshList"), QStringLiteral("view-refresh")},
            {QStringLiteral("ACustomTextAnalysis"), QStringLiteral("edit-find")},
            {QStringLiteral("AToggleLowerPanel"), QStringLiteral("preferences-system")},
            {QStringLiteral("AContents"), QStringLiteral("help-contents")},
            {QStringLiteral("AOpenFile"), QStringLiteral("document-open")},
        };
        m_actions.value(QLatin1String(name))->setIcon(QIcon::fromTheme(icons.value(QLatin1String(name))));
    }
    // Tag 1 on the toggle means the pages are shown. AToggleLowerPanelExecute sets 0 on collapse
    // and 1 on expand.
    action(QStringLiteral("AToggleLowerPanel"))->setProperty(kTag, 1);
    // Marks as they stand before the settings are read.
    action(QStringLiteral("AViewStyleReport"))->setChecked(true);
    action(QStringLiteral("AToolbarTop"))->setChecked(true);
    // Shown only while they can run.
    action(QStringLiteral("AAnalyze"))->setVisible(false);
    action(QStringLiteral("ACountStatistics"))->setVisible(false);
}

void TfrmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Menus get a proxy QAction, not the action itself. The proxy shows the accelerator caption
    // and the shortcut text. Its WidgetShortcut context leaves the key with the real action on the
    // window, so the two never claim the same key.
    auto item = [this](QMenu* menu, const char* name) {
        QAction* a = action(QLatin1String(name));
        // A menu shows the caption with its accelerator; buttons show the plain caption.
        QAction* shown = menu->addAction(a->icon(), menuCaption(a->objectName(), a->text()));
        shown->setObjectName(a->objectName() + QLatin1String("Item"));
        shown->setShortcut(a->shortcut());
        shown->setShortcutContext(Qt::WidgetShortcut);  // the action itself owns the key
        shown->setCheckable(a->isCheckable());
        // Runs now and on each change of the real action, keeping the proxy's enabled, visible and
        // checked states equal to it.
        auto sync = [a, shown] {
            shown->setEnabled(a->isEnabled());
            shown->setVisible(a->isVisible());
            shown->setChecked(a->isChecked());
        };
        sync();
        connect(a, &QAction::changed, shown, sync);
        // Triggering the proxy triggers the real action, so the lock check in onAction and the
        // handler run once. When the proxy toggles its own mark, the sync that follows resets it
        // to the action's.
        connect(shown, &QAction::triggered, a, [a] { a->trigger(); });
        return shown;
    };

    QMenu* file = bar->addMenu(QStringLiteral("F&ile"));
    file->setObjectName(QStringLiteral("MenuFile"));
    item(file, "AAddFile");
    item(file, "AAddFolder");
    item(file, "ARemoveFile");
    item(file, "ARemoveAll");
    file->addSeparator();
    item(file, "AExitProgram");

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    item(edit, "APasteAsText");
    item(edit, "ARenameFile");
    item(edit, "AChangeRate");

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("MenuView"));
    item(view, "ARefreshList");
    item(view, "AToggleLowerPanel");
    item(view, "AMinimizeToTray");
    view->addSeparator();
    QMenu* style = view->addMenu(QStringLiteral("L&ist style"));
    item(style, "AViewStyleList");
    item(style, "AViewStyleReport");
    QMenu* toolbar = view->addMenu(QStringLiteral("T&oolbar"));
    item(toolbar, "AToolbarTop");
    item(toolbar, "AToolbarBottom");
    item(toolbar, "AToolbarOff");

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("MenuTools"));
    QMenu* exportStats = tools->addMenu(QStringLiteral("E&xport statistics"));
    item(exportStats, "AExportStatsClipboard");
    item(exportStats, "AExportStatsAsText");
    item(exportStats, "AExportStatsAsHTML");
    QMenu* templates = exportStats->addMenu(QStringLiteral("T&emplates"));
    item(templates, "AStatTextTemplateEdit");
    item(templates, "AStatHTMLTemplateEdit");
    tools->addSeparator();
    QMenu* exportText = tools->addMenu(QStringLiteral("Ex&port"));
    item(exportText, "AExportSelectedWithNums");
    item(exportText, "AExportSelectedWithoutNums");
    exportText->addSeparator();
    QMenu* toClipboard = exportText->addMenu(QStringLiteral("&To clipboard"));
    item(toClipboard, "AExportSelectedWithNumsToCB");
    item(toClipboard, "AExportSelectedWithoutNumsToCB");
    item(tools, "ACountStatistics");
    item(tools, "AAnalyze");
    tools->addSeparator();
    item(tools, "AOpenCBDir");
    tools->addSeparator();
    item(tools, "ACustomTextAnalysis");
    item(tools, "ASiteGrabber");
    item(tools, "ATagscrubber");

    QMenu* report = bar->addMenu(QStringLiteral("&Report"));
    report->setObjectName(QStringLiteral("MenuReport"));
    item(report, "APreviewReport");
    item(report, "AFullScreenReport");
    report->addSeparator();
    item(report, "ASaveReport");
    item(report, "AConvertToPDF");
    item(report, "ACopyToClipboard");
    item(report, "AInvoice");

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    item(help, "AContents");
    item(help, "ATallywiseOnTheWeb");
    item(help, "ACheckForUpdates");
    item(help, "AAbout");

    // The list's popup menu holds the actions themselves: their shortcuts are shown there.
    m_popupList = new QMenu(this);
    m_popupList->setObjectName(QStringLiteral("PopupList"));
    // Here the actions themselves are added, unlike the proxies of the menu bar.
    auto add = [this](QMenu* m, const char* name) { m->addAction(action(QLatin1String(name))); };
    add(m_popupList, "AOpenFile");
    add(m_popupList, "ACountByPart");
    m_popupList->addSeparator();
    add(m_popupList, "AAddFile");
    add(m_popupList, "AAddFolder");
    add(m_popupList, "APasteAsText");
    m_popupList->addSeparator();
    add(m_popupList, "AChangeRate");
    m_popupList->addSeparator();
    add(m_popupList, "ARenameFile");
    add(m_popupList, "ARemoveFile");
    add(m_popupList, "ARemoveAll");
    m_popupList->addSeparator();
    QMenu* select = m_popupList->addMenu(QStringLiteral("Select"));
    select->setObjectName(QStringLiteral("PopupSelect"));
    for (const char* n : {"ASelectAll", "ASelectNone", "ASelectInverse", "ASelectChecked"})
        add(select, n);
    QMenu* check = m_popupList->addMenu(QStringLiteral("Check"));
    check->setObjectName(QStringLiteral("PopupCheck"));
    for (const char* n : {"ACheckAll", "ACheckNone", "ACheckInverse", "ACheckSelected"})
        add(check, n);
    m_popupList->addSeparator();
    add(m_popupList, "ARefreshList");
}

void TfrmMain::buildLayout()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelClient"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 2);
    outer->setSpacing(4);

    m_panelUpper = new QWidget(central);
    m_panelUpper->setObjectName(QStringLiteral("PanelUpper"));
    auto* upper = new QHBoxLayout(m_panelUpper);
    upper->setContentsMargins(0, 0, 0, 0);

    m_panelList = new QFrame(m_panelUpper);
    m_panelList->setObjectName(QStringLiteral("PanelList"));
    m_listLayout = new QVBoxLayout(m_panelList);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(3);

    m_panelListButtons = new QWidget(m_panelList);
    m_panelListButtons->setObjectName(QStringLiteral("PanelListButtons"));
    auto* buttons = new QHBoxLayout(m_panelListButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    struct Button {
        const char* object;
        const char* action;
        const char* caption;
    };
    // Seven buttons, each with the caption it shows, which may differ from its action's text.
    const Button list[] = {
        {"BtnAdd", "AAddFile", "Add"},
        {"BtnPaste", "APasteAsText", "Paste"},
        {"BtnRemove", "ARemoveFile", "Remove"},
        {"BtnRemoveAll", "ARemoveAll", "Remove all"},
        {"BtnRefresh", "ARefreshList", "Refresh"},
        {"BtnAdvanced", "ACustomTextAnalysis", "Advanced"},
        {"BtnSettings", "AToggleLowerPanel", "Settings"},
    };
    for (const Button& b : list) {
        auto* button = new QToolButton(m_panelListButtons);
        button->setObjectName(QLatin1String(b.object));
        // setDefaultAction copies the action's text onto the button on each change. The connection
        // below writes the button's own caption back after such a change.
        button->setDefaultAction(action(QLatin1String(b.action)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // The button's own caption, whatever the action's menu caption says.
        const QString caption = QLatin1String(b.caption);
        button->setText(caption);
        connect(action(QLatin1String(b.action)), &QAction::changed, button, [button, caption] { button->setText(caption); });
        buttons->addWidget(button);
        // The stretch after Refresh pushes Advanced and Settings to the right end of the row.
        if (qstrcmp(b.object, "BtnRefresh") == 0)
            buttons->addStretch();
    }

    m_model = new FileListModel(this);
    m_list = new FileListView(m_panelList);
    m_list->setModel(m_model);
    // Every caption readable: numbers are narrow, their captions are not.
    const QFontMetrics metrics(m_list->header()->font());
    // Each column from 1 on gets its caption's width plus 28, with at least 70. Example: a caption
    // 50 px wide gives 78, and one 30 px wide gives 70. Column 0 and column ColFilePath + 1 are
    // then set to fixed widths.
    for (int c = 1; c < tw::kListColumnCount; ++c)
        m_list->header()->resizeSection(
            c, qMax(70, metrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 28));
    m_list->header()->resizeSection(0, 220);
    m_list->header()->resizeSection(tw::ColFilePath + 1, 260);
    m_listLayout->addWidget(m_panelListButtons);
    m_listLayout->addWidget(m_list, 1);

    // The statistics panel keeps a fixed 250 px, and the list takes all remaining width through
    // its stretch of 1.
    m_stats = new StatsPanel(createPricingFields(nullptr), m_panelUpper);
    m_stats->setFixedWidth(250);
    upper->addWidget(m_panelList, 1);
    upper->addWidget(m_stats);

    auto* lower = new LowerPanel(central);
    m_panelLower = lower;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    m_pages = new QTabWidget(lower);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // The page control's Tag holds the pages' last shown height. It is 0 until the first collapse
    // stores one.
    m_pages->setProperty(kTag, 0);
    // The report settings page gets a lookup that finds the window's actions by name.
    m_reportSettings = new ReportSettingsPage(m_pages, [this](const char* name) { return action(QLatin1String(name)); });
    m_pages->addTab(m_reportSettings, QStringLiteral("Report"));
    m_reportPreview = new ReportPreviewPage(m_pages);
    m_pages->addTab(m_reportPreview, QStringLiteral("Report preview"));
    m_textStats = new TextStatisticsPage(m_pages);
    m_pages->addTab(m_textStats, QStringLiteral("Text statistics"));
    m_analysisPage = new AnalysisPage(m_pages);
    m_pages->addTab(m_analysisPage, QStringLiteral("Analysis"));
    QWidget* general = createGeneralPage(m_pages);
    m_pages->addTab(general, QStringLiteral("General"));
    QWidget* formats = createFormatsPage(m_pages);
    m_pages->addTab(formats, QStringLiteral("Formats"));
    lowerLayout->addWidget(m_pages);
    // While the pages are collapsed, the strip left of them opens them again.
    auto* strip = new QToolButton(lower);
    strip->setObjectName(QStringLiteral("BtnExpandSettings"));
    strip->setDefaultAction(action(QStringLiteral("AToggleLowerPanel")));
    strip->setToolButtonStyle(Qt::ToolButtonTextOnly);
    strip->setAutoRaise(true);
    strip->setText(QStringLiteral("\u25b4 Settings"));
    strip->setFixedHeight(kCollapsedPanelHeight);
    connect(action(QStringLiteral("AToggleLowerPanel")), &QAction::changed, strip,
            [strip] { strip->setText(QStringLiteral("\u25b4 Settings")); });
    strip->hide();
    lowerLayout->addWidget(strip, 0, Qt::AlignLeft);
    // Starts at the design height; the stored option may change it later through LowerPanel's
    // Height property.
    lower->setPanelHeight(kDesignPagesHeight);

    outer->addWidget(m_panelUpper, 1);
    outer->addWidget(m_panelLower);
    setCentralWidget(central);

    // A child of the central widget. The resize and show handlers keep it centred.
    m_progress = new ProgressPanel(central);
}

void TfrmMain::buildTray()
{
    m_tray = new QSystemTrayIcon(this);
    m_tray->setObjectName(QStringLiteral("Tray"));
    // The icon falls back from the application icon to a theme icon, then to the style's file
    // icon, so the tray always has some icon to show.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("accessories-text-editor"));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_FileIcon);
    m_tray->setIcon(icon);
    m_tray->setToolTip(QStringLiteral("To restore Tallywise press left mouse button on the icon!"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click restores the window; other activation reasons do nothing.
        if (reason == QSystemTrayIcon::Trigger)
            restoreFromTray();
    });
}

// --- Session and batches --------------------------------------------------------------------

void TfrmMain::connectSession()
{
    // The runner asks through these callbacks, and each one opens a window of the program.
    m_batch->askFileFormat = [this](const QString& fileName) { return m_formatSelection->ask(fileName); };
    m_batch->askYesNo = [](const QString& question) { return AppQuestion(question); };
    m_batch->reportError = [this](const QString& pending, const QString& details) { reportError(pending, details); };
    m_batch->notice = [](tw::MessageKind kind, const QString& text) {
        AppMessageBox(text, kind == tw::MessageKind::Information ? QMessageBox::Information : QMessageBox::Warning);
    };
    connect(m_batch, &BatchRunner::rowsAppended, this, [this](const QVector<tw::TListRecord>& rows) {
        m_model->appendRows(rows);
    });
    // While a batch runs, every row reset rebuilds the view. Outside a batch the rows are updated
    // in place and the selection stays.
    connect(m_batch, &BatchRunner::rowsReset, this, [this](const QVector<tw::TListRecord>& rows) {
        // A command of the window changed texts or check boxes of the same rows: the view
        // keeps its selection. Rows added or removed start the view again.
        if (m_batch->isRunning())
            m_model->resetRows(rows);
        else
            m_model->updateRows(rows);
    });
    connect(m_batch, &BatchRunner::totalsChanged, this, [this](const tw::TotalsDisplay& t) {
        m_stats->showTotals(t);
        updateCommandStates();
    });
    // During a batch a statistics change only sets the flag; batchDone syncs the views once at the
    // end.
    connect(m_batch, &BatchRunner::statisticsChanged, this, [this] {
        m_statisticsDirty = true;
        if (!m_batch->isRunning())
            syncStatisticsViews();
    });
    connect(m_batch, &BatchRunner::progressChanged, m_progress, &ProgressPanel::showState);
    connect(m_batch, &BatchRunner::finished, this, &TfrmMain::batchDone);
    // The panel shows its cancelling state first. The batch still ends through finished and
    // batchDone.
    connect(m_progress, &ProgressPanel::cancelClicked, this, [this] {
        m_progress->showCancelling();
        m_batch->cancel();
    });
    connect(m_model, &FileListModel::checkStatesEdited, this, &TfrmMain::checkStatesEdited);
    connect(m_binder, &OptionBinder::optionChanged, this, &TfrmMain::optionChanged);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateCommandStates(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateCommandStates(); });
}

void TfrmMain::takeOptions()
{
    // Also returns when m_batch is null, which happens only after the destructor has deleted the
    // runner.
    if (m_batch && m_batch->isRunning())
        return;  // the worker reads the session's options now
    m_session.ctx.options = m_binder->snapshot();
}

// Returns false, starting nothing, while the controls are locked or a batch runs. The Alt state is
// read only when this window is active. The statistics flag is reset so that only this batch's
// changes trigger a sync.
bool TfrmMain::runBatch(std::function<void()> job)
{
    if (m_locked || m_batch->isRunning())
        return false;
    takeOptions();
    m_batch->setLeftAltPressed(isActiveWindow()
                               && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    m_statisticsDirty = false;
    // The controls are locked before start. If the runner refuses the job, they are unlocked again
    // and the call reports false.
    setControlsLocked(true);
    if (!m_batch->start(std::move(job))) {
        setControlsLocked(false);
        return false;
    }
    return true;
}

// Runs on the window's thread after the worker has finished. The view takes the session's rows
// whole, replacing whatever partial resets arrived during the batch. batchFinished is emitted
// last, after the controls are unlocked.
void TfrmMain::batchDone()
{
    // The session is this thread's again: the view shows exactly its rows.
    m_model->updateRows(m_session.ListRecords);
    m_stats->showTotals(m_session.Totals);
    if (m_statisticsDirty)
        syncStatisticsViews();
    setControlsLocked(false);
    emit batchFinished();
}

void TfrmMain::setControlsLocked(bool locked)
{
    m_locked = locked;
    m_model->setLocked(locked);
    m_list->setEnabled(!locked);
    m_pages->setEnabled(!locked);
    // These controls are looked up by name anywhere below the window. Names that are not found are
    // skipped.
    for (const char* name : {"EditRate", "EditDiscount", "EditTax", "EditCurrency", "BtnExportStats"})
        if (auto* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(!locked);
    if (locked) {
        m_progress->begin();
        // Paste is disabled explicitly while locked. On unlock, clipboardChanged decides its state
        // from the clipboard again.
        action(QStringLiteral("APasteAsText"))->setEnabled(false);
    } else {
        m_progress->end();
        clipboardChanged();
    }
    updateCommandStates();
    if (m_report)
        m_report->ARefresfReportExecute();
}

void TfrmMain::updateCommandStates()
{
    // m_batch is created first in the constructor, so it is null only after the destructor has
    // deleted it.
    if (!m_batch)
        return;
    tw::UiFacts facts;
    facts.locked = m_locked;
    facts.rowCount = m_model->rowCount();
    facts.selectedCount = m_list->selectionModel() ? int(m_list->selectionModel()->selectedRows().size()) : 0;
    int checked = 0;
    // Counts the checked rows by walking every row on each call.
    for (const tw::TListRecord& r : m_model->rows())
        checked += r.Checked ? 1 : 0;
    facts.checkedCount = checked;
    facts.wordViewEmpty = m_textStats->wordViewEmpty();
    facts.wordViewVisible = m_textStats->wordViewVisible();
    facts.sentenceViewVisible = m_textStats->sentenceViewVisible();
    const tw::Options& o = m_session.ctx.options;
    facts.autoAnalyzeFiles = o.checked("BoxAutoAnalyzeFiles");
    facts.analyzeTextStatistics = o.checked("BoxAnalyzeTextStatistics");
    facts.fileCountText = m_stats->edit("EditFileCount") ? m_stats->edit("EditFileCount")->text() : QString();
    const tw::CommandStates states = tw::EvaluateCommandStates(facts);

    // The global input switch: while a field has the focus, these keys belong to it.
    static const QStringList inputKeys = {
        QStringLiteral("ARemoveFile"), QStringLiteral("ARemoveAll"), QStringLiteral("ARenameFile"),
        QStringLiteral("AChangeRate"), QStringLiteral("APasteAsText"), QStringLiteral("ASelectAll"),
    };
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        QAction* a = it.value();
        const QString& name = it.key();
        // The action's current enabled state is passed as the fallback; the result is applied
        // below only for names the evaluator decides, and for the input keys.
        bool enabled = states.enabled(name, a->isEnabled());
        // PageControlLower is left alone entirely, both its enabled and its visible state.
        if (name == QLatin1String("PageControlLower"))
            continue;
        if (m_inputFocused && inputKeys.contains(name))
            enabled = false;
        // Paste is decided here alone: it is enabled only when unlocked, with no input field
        // focused, and with something on the clipboard to paste.
        if (name == QLatin1String("APasteAsText"))
            enabled = !m_locked && !m_inputFocused && ClipboardHasPasteContent();
        if (states.decidesEnabled(name) || inputKeys.contains(name))
            a->setEnabled(enabled);
        if (states.decidesVisible(name))
            a->setVisible(states.visible(name));
    }
    // Commands that are always there unless a batch runs.
    for (const char* name : {"AExitProgram", "AAddFile", "AAddFolder", "AToggleLowerPanel", "AOpenCBDir", "AContents",
                             "ATallywiseOnTheWeb", "ACheckForUpdates", "AAbout", "AMinimizeToTray",
                             "AViewStyleList", "AViewStyleReport", "AToolbarTop", "AToolbarBottom", "AToolbarOff"})
        action(QLatin1String(name))->setEnabled(!m_locked || !tw::lockedControls().contains(QLatin1String(name)));
    m_textStats->setShowEnabled(states.enabled(QStringLiteral("BtnShowWordStats"), false));
    m_stats->countButton()->setVisible(action(QStringLiteral("ACountStatistics"))->isVisible());
    m_stats->exportButton()->setEnabled(states.enabled(QStringLiteral("BtnExportStats"), false));
    if (m_report)
        m_report->adjustCommandStates();
}

void TfrmMain::refreshTotalsView()
{
    // The session belongs to the worker while a batch runs, so the totals are not recomputed then.
    if (m_batch->isRunning())
        return;
    m_session.RefreshOveralStats();
}

void TfrmMain::syncStatisticsViews()
{
    // The flag is cleared first. When neither words nor sentences hold anything, the page is
    // cleared instead of filled.
    m_statisticsDirty = false;
    const tw::TStatistics& s = m_session.GlobalStatistics;
    if (s.StatWords().isEmpty() && s.StatSentences().isEmpty())
        m_textStats->clear();
    else
        m_textStats->fill(s);
    updateCommandStates();
}

void TfrmMain::optionChanged(const QString& optionName)
{
    // Ignored during a batch: the worker holds the session's options then.
    if (m_batch->isRunning())
        return;
    takeOptions();
    // The control name is the part before the first dot, so "BoxAutoAnalyzeFiles.Checked" gives
    // "BoxAutoAnalyzeFiles". Controls not listed here only refresh the command states.
    const QString control = optionName.section(QLatin1Char('.'), 0, 0);
    if (control == QLatin1String("EditRate")) {
        m_session.ChangeRate(m_session.ctx.options.value("EditRate"));
        m_model->updateRows(m_session.ListRecords);
        m_report->ARefresfReportExecute();
    } else if (control == QLatin1String("EditLineLen") || control == QLatin1String("ComboLineLen")
               || control == QLatin1String("EditPageSize") || control == QLatin1String("ComboPageSize")) {
        m_session.LineSettingsChanged();
        m_model->updateRows(m_session.ListRecords);
    } else if (control == QLatin1String("EditCurrency") || control == QLatin1String("EditTax")
               || control == QLatin1String("EditDiscount") || control == QLatin1String("ComboRatingType")) {
        m_session.RefreshOveralStats();
    } else if (control == QLatin1String("BoxCaseSensitiveStats")) {
        m_session.ClearStatistics();
    }
    updateCommandStates();
}

void TfrmMain::checkStatesEdited(const QVector<bool>& states)
{
    // Check-box edits made while locked are dropped; the session is not changed.
    if (m_locked)
        return;
    takeOptions();
    m_session.UserCheckStatesChanged(states);
    m_model->updateRows(m_session.ListRecords);
    updateCommandStates();
}

void TfrmMain::reportError(const QString& pendingText, const QString& details)
{
    showError(pendingText, details);
}

// --- Commands -------------------------------------------------------------------------------

void TfrmMain::onAction(const char* name, std::function<void()> handler)
{
    // Q_ASSERT catches a misspelt action name only in debug builds. In a release build a null
    // action would be passed to connect.
    QAction* a = action(QLatin1String(name));
    Q_ASSERT(a);
    connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] {
        if (m_locked)
            return;  // every command is swallowed while a batch runs
        handler();
    });
}

void TfrmMain::connectCommands()
{
    onAction("AAddFile", [this] { AAddFileExecute(); });
    onAction("AAddFolder", [this] { AAddFolderExecute(); });
    onAction("APasteAsText", [this] { APasteAsTextExecute(); });
    onAction("ARemoveFile", [this] { ARemoveFileExecute(); });
    onAction("ARemoveAll", [this] { ARemoveAllExecute(); });
    onAction("ARefreshList", [this] { refreshList(); });
    onAction("ARenameFile", [this] { ARenameFileExecute(); });
    onAction("AChangeRate", [this] { AChangeRateExecute(); });
    onAction("AOpenFile", [this] { AOpenFileExecute(); });
    // Opens a non-modal window for the first selected row's path, with a copy of the current
    // options.
    onAction("ACountByPart", [this] {
        const QVector<int> rows = m_list->selectedRows();
        if (m_model->rowCount() == 0 || rows.isEmpty())
            return;
        takeOptions();
        (new CountByPartDialog(this, m_model->row(rows.first()).Values[tw::ColFilePath], m_session.ctx.options))
            ->show();
    });
    onAction("AExitProgram", [this] { close(); });
    onAction("ACountStatistics", [this] { ACountStatisticsExecute(); });
    onAction("AAnalyze", [this] { AAnalyzeExecute(); });
    // Created once and kept, so each trigger reuses the same window.
    auto* customTextAnalysis = new TfrmCustomTextAnalysis(this);
    onAction("ACustomTextAnalysis", [customTextAnalysis] { customTextAnalysis->execute(); });
    onAction("AToggleLowerPanel", [this] { AToggleLowerPanelExecute(); });
    onAction("AToolbarTop", [this] { setToolbar("AToolbarTop"); });
    onAction("AToolbarBottom", [this] { setToolbar("AToolbarBottom"); });
    onAction("AToolbarOff", [this] { setToolbar("AToolbarOff"); });
    onAction("AViewStyleList", [this] { setViewStyle(false); });
    onAction("AViewStyleReport", [this] { setViewStyle(true); });
    onAction("ASiteGrabber", [this] { TfrmSiteGrabber::ASiteGrabberExecute(this); });
    onAction("AOpenCBDir", [] { openFolderWindow(tw::Paths::contentTmpFolder()); });
    onAction("AContents", [this] { openHelp(); });
    onAction("ATallywiseOnTheWeb", [] { openInDesktop(WebAddresses::load().productPage); });
    onAction("ACheckForUpdates", [this] { m_update->start(WebAddresses::load().updateUrl, programVersion()); });
    onAction("AAbout", [this] {
        // The About box is centred on the available area of the window's screen. It opens through
        // execDialog, so a test can answer it.
        TfrmAbout about(this);
        about.adjustSize();
        if (QScreen* screen = this->screen())
            about.move(screen->availableGeometry().center() - about.rect().center());
        execDialog(&about);
    });
    for (const char* name : {"ASelectAll", "ASelectNone", "ASelectInverse", "ASelectChecked"})
        onAction(name, [this, name] { selectCommand(name); });
    onAction("ACheckAll", [this] { checkCommand(tw::CheckCommand::All); });
    onAction("ACheckNone", [this] { checkCommand(tw::CheckCommand::None); });
    onAction("ACheckInverse", [this] { checkCommand(tw::CheckCommand::Inverse); });
    onAction("ACheckSelected", [this] { checkCommand(tw::CheckCommand::Selected); });
    // "Minimize to tray" only toggles its mark; the minimise button reads it.

    auto* statsExport = new StatisticsExporter(this);
    statsExport->setObjectName(QStringLiteral("StatisticsExporter"));
    onAction("AExportStatsClipboard", [statsExport] { statsExport->AExportStatsClipboardExecute(); });
    onAction("AExportStatsAsText", [statsExport] { statsExport->AExportStatsAsTextExecute(); });
    onAction("AExportStatsAsHTML", [statsExport] { statsExport->AExportStatsAsHTMLExecute(); });
    onAction("AStatTextTemplateEdit", [statsExport] { statsExport->AStatTextTemplateEditExecute(); });
    onAction("AStatHTMLTemplateEdit", [statsExport] { statsExport->AStatHTMLTemplateEditExecute(); });
    auto* invoice = new InvoiceCommand(this);
    invoice->setObjectName(QStringLiteral("InvoiceCommand"));
    onAction("AInvoice", [invoice] { invoice->AInvoiceExecute(); });
    onAction("AConvertToPDF", [invoice] { invoice->AConvertToPDFExecute(); });

    connect(m_update, &UpdateCheck::finished, this, [this](UpdateCheck::Outcome outcome, const QString& detail) {
        switch (outcome) {
        case UpdateCheck::Outcome::UpToDate:
            AppMessageBox(QStringLiteral("Current version of Tallywise is up to date!"), QMessageBox::Information);
            break;
        case UpdateCheck::Outcome::OtherVersion:
            openInDesktop(WebAddresses::load().productPage);
            break;
        case UpdateCheck::Outcome::Failed:
            reportError(QStringLiteral("Connection to server failed!"), detail);
            break;
        }
    });

    // Opening by double-click or Enter works only with exactly one row selected and no batch
    // running.
    connect(m_list, &FileListView::openRequested, this, [this] {
        if (!m_locked && m_list->selectedRows().size() == 1)
            AOpenFileExecute();
    });
    connect(m_list, &FileListView::spacePressed, this, &TfrmMain::ListKeySpace);
    connect(m_list, &FileListView::sortRequested, this, &TfrmMain::ListColumnClick);
    // Command states are evaluated again before the popup appears, so its items match the current
    // selection.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (m_locked)
            return;
        updateCommandStates();
        m_popupList->popup(m_list->viewport()->mapToGlobal(pos));
    });
    // Routed through the action, so the lock check in onAction applies to the button too.
    connect(m_stats->countButton(), &QPushButton::clicked, action(QStringLiteral("ACountStatistics")), &QAction::trigger);
    connect(m_textStats, &TextStatisticsPage::showWordsClicked, this, [this] { showWords(false); });
    connect(m_textStats, &TextStatisticsPage::showSentencesClicked, this, [this] { showWords(true); });

    // Escape anywhere in the window sends it to the tray, except while a batch runs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("EscapeToTray"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_locked)
            hideToTray();
    });
}

void TfrmMain::addFiles(const QStringList& files)
{
    // An empty list, such as a cancelled file dialog, starts no batch. The two functions below
    // follow the same rule.
    if (files.isEmpty())
        return;
    runBatch([this, files] { m_session.AddFiles(files); });
}

void TfrmMain::addFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    runBatch([this, folder] { m_session.AddFolder(folder); });
}

void TfrmMain::addPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    runBatch([this, paths] { m_session.AddDroppedFiles(paths); });
}

void TfrmMain::refreshList()
{
    // An empty list starts no batch.
    if (m_model->rowCount() == 0)
        return;
    runBatch([this] { m_session.Refresh(); });
}

void TfrmMain::AAddFileExecute()
{
    const QStringList files =
        openFileNames(this, QStringLiteral("Add"), QString(), tw::fileDialogFilters().join(QStringLiteral(";;")));
    addFiles(files);
}

void TfrmMain::AAddFolderExecute()
{
    const QString folder = existingDirectory(this, QStringLiteral("Select folder"));
    addFolder(folder);
}

void TfrmMain::APasteAsTextExecute()
{
    // The report hides the upper panel; the tray only takes the window off the screen, and the
    // site grabber still sends pages then.
    if (m_locked || m_panelUpper->isHidden())
        return;
    // Files copied in a file browser come with their paths as text too: the list of files wins.
    const QStringList files = GetClipboardFileNames();
    if (!files.isEmpty()) {
        runBatch([this, files] { m_session.PasteFiles(files); });
        return;
    }
    const QString text = GetClipboardPlainText();
    if (text.isEmpty())
        return;
    // Tag 1: the site grabber sends the text of a page.
    const bool fromWeb = intTag(action(QStringLiteral("APasteAsText"))) == 1;
    runBatch([this, text, fromWeb] {
        const tw::PasteResult r = m_session.PasteText(text, fromWeb);
        // An error is reported only when nothing was added and the session gave an error text,
        // which serves as both the short text and the details.
        if (!r.added && !r.error.isEmpty())
            m_batch->ReportError(r.error, r.error);
    });
}

void TfrmMain::ARemoveFileExecute()
{
    // Runs at once on the window's thread, not as a batch, and only while the upper panel is
    // shown.
    if (!m_panelUpper->isVisible() || m_model->rowCount() == 0)
        return;
    const QVector<int> selected = m_list->selectedRows();
    if (selected.isEmpty())
        return;
    takeOptions();
    // RemoveFiles returns the row to select next. A negative value means no row is selected.
    const int next = m_session.RemoveFiles(selected);
    if (next >= 0)
        m_list->selectRows({next});
    m_list->setFocus();
    updateCommandStates();
}

void TfrmMain::ARemoveAllExecute()
{
    if (m_model->rowCount() == 0)
        return;
    takeOptions();
    m_session.RemoveAll();
    updateCommandStates();
}

// Needs exactly one selected row. The dialog repeats until a rename succeeds or it is cancelled.
// After a failure it proposes the original base name again, not the typed one. For
// "report.final.docx" the base name is "report.final".
void TfrmMain::ARenameFileExecute()
{
    const QVector<int> selected = m_list->selectedRows();
    if (selected.size() != 1)
        return;
    const int row = selected.first();
    const QFileInfo info(m_model->row(row).Values[tw::ColFilePath]);
    QString proposed = info.completeBaseName();
    for (;;) {
        QInputDialog input(this);
        input.setObjectName(QStringLiteral("InputQuery"));
        input.setWindowTitle(QStringLiteral("Tallywise"));
        input.setLabelText(QStringLiteral("New filename:"));
        input.setTextValue(proposed);
        // Cancelling still refreshes the report before returning.
        if (execDialog(&input) != QDialog::Accepted) {
            m_report->ARefresfReportExecute();
            return;
        }
        const QString typed = input.textValue();
        QString details;
        if (m_session.RenameFile(row, typed, &details)) {
            m_model->updateRows(m_session.ListRecords);
            m_list->selectRows({row});
            m_report->ARefresfReportExecute();
            return;
        }
        reportError(tw::kFailedToRenameText, details);
        proposed = info.completeBaseName();
    }
}

void TfrmMain::AChangeRateExecute()
{
    const QVector<int> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return;
    takeOptions();
    // The dialog starts from the current EditRate option. ask returns false on cancel, and then
    // nothing changes.
    double rate = m_session.ctx.options.value("EditRate");
    if (!m_inputRate->ask(&rate))
        return;
    m_session.ChangeRateOfRows(rate, rows);
    m_model->updateRows(m_session.ListRecords);
    m_list->selectRows(rows);
    updateCommandStates();
    m_report->ARefresfReportExecute();
}

void TfrmMain::AOpenFileExecute()
{
    const QVector<int> rows = m_list->selectedRows();
    if (m_model->rowCount() == 0 || rows.isEmpty())
        return;
    // Opens only the first selected row's file, even when several rows are selected.
    openInDesktop(m_model->row(rows.first()).Values[tw::ColFilePath]);
}

void TfrmMain::ACountStatisticsExecute()
{
    if (m_model->rowCount() == 0)
        return;
    // Every row counted once as if automatic analysis were on.
    runBatch([this] {
        // The flag is flipped inside the job, on the session's copy of the options, and put back
        // after the refresh. The check box itself never changes.
        const bool was = m_session.ctx.options.checked("BoxAutoAnalyzeFiles");
        m_session.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles.Checked"), true);
        m_session.Refresh();
        m_session.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles.Checked"), was);
    });
}

void TfrmMain::AAnalyzeExecute()
{
    if (m_model->rowCount() == 0)
        return;
    runBatch([this] { m_session.Analyze(); });
}

void TfrmMain::showWords(bool sentences)
{
    takeOptions();
    // When the view already has content, it is only shown. Otherwise a batch fills it first.
    const bool empty = sentences ? m_textStats->sentenceModel()->view().isEmpty() : m_textStats->wordViewEmpty();
    if (!empty) {
        sentences ? m_textStats->showSentenceView() : m_textStats->showWordView();
        return;
    }
    const bool started = runBatch([this, sentences] {
        if (sentences)
            m_session.ShowSentenceStats();
        else
            m_session.ShowWordStats();
    });
    // When runBatch refused to start, nothing is connected, so no stale follow-up runs after
    // another batch.
    if (!started)
        return;
    // After the refresh the view is shown, and the options the command left checked too.
    auto* once = new QObject(this);
    connect(this, &TfrmMain::batchFinished, once, [this, sentences, once] {
        once->deleteLater();
        if (sentences)
            m_textStats->showSentenceView();
        else
            m_textStats->showWordView();
        // Writes the session's options back into the controls, since the show command may have
        // changed them.
        m_binder->apply(m_session.ctx.options);
        updateCommandStates();
    });
}

void TfrmMain::selectCommand(const char* name)
{
    const int n = m_model->rowCount();
    if (n == 0)
        return;
    const QString command = QLatin1String(name);
    QVector<int> rows;
    // Select all moves the focus to the list; select none only clears the selection.
    if (command == QLatin1String("ASelectAll")) {
        m_list->selectAll();
        m_list->setFocus();
        return;
    }
    if (command == QLatin1String("ASelectNone")) {
        m_list->clearSelection();
        return;
    }
    // Selects the complement. Example: with 4 rows and rows 1 and 3 selected, rows 0 and 2 end up
    // selected.
    if (command == QLatin1String("ASelectInverse")) {
        QVector<bool> selected(n, false);
        for (int r : m_list->selectedRows())
            selected[r] = true;
        for (int r = 0; r < n; ++r)
            if (!selected.at(r))
                rows.push_back(r);
        m_list->selectRows(rows);
        refreshTotalsView();
        return;
    }
    // The remaining command, ASelectChecked, selects the rows whose boxes are checked.
    rows = m_session.List.CheckedRows();
    m_list->selectRows(rows);
}

void TfrmMain::checkCommand(tw::CheckCommand command)
{
    if (m_model->rowCount() == 0)
        return;
    takeOptions();
    m_session.ApplyCheckCommand(command, m_list->selectedRows());
    m_model->updateRows(m_session.ListRecords);
    updateCommandStates();
}

void TfrmMain::ListKeySpace()
{
    if (m_locked)
        return;
    const QVector<int> selected = m_list->selectedRows();
    if (selected.isEmpty())
        return;
    // When every selected row is checked, only those rows are unchecked. Otherwise the Selected
    // check command applies. Example: rows 0 and 2 selected, only 0 checked, gives the Selected
    // command.
    bool allChecked = true;
    for (int r : selected)
        allChecked = allChecked && m_model->row(r).Checked;
    takeOptions();
    if (allChecked) {
        // Unchecks exactly the selected rows; the others keep their boxes.
        QVector<bool> states = m_model->checkStates();
        for (int r : selected)
            states[r] = false;
        m_session.List.UpdateListRecordsCheckedState(states);
        m_session.RefreshOveralStats();
    } else {
        m_session.ApplyCheckCommand(tw::CheckCommand::Selected, selected);
    }
    m_model->updateRows(m_session.ListRecords);
    updateCommandStates();
}

void TfrmMain::ListColumnClick(int column)
{
    if (m_locked || m_model->rowCount() == 0)
        return;
    takeOptions();
    m_list->clearSelection();  // the rows move; a selection by position would mean other files
    m_session.ListColumnClick(column);
    // The session stores the sort state in the "List" option's tag. It is copied to the list's Tag
    // and shown in its header.
    const int tag = m_session.ctx.options.tag("List");
    m_list->setProperty(kTag, tag);
    m_list->showSortState(tag);
    updateCommandStates();
}

// --- Frame ------------------------------------------------------------------------------------

void TfrmMain::AToggleLowerPanelExecute()
{
    QAction* toggle = action(QStringLiteral("AToggleLowerPanel"));
    auto* lower = static_cast<LowerPanel*>(m_panelLower);
    QWidget* strip = m_panelLower->findChild<QWidget*>(QStringLiteral("BtnExpandSettings"));
    // On collapse, the current panel height goes into the page control's Tag. Unless maximised,
    // the window shrinks by the difference: from 269 to 19 is 250 px.
    if (!m_pages->isHidden()) {
        toggle->setProperty(kTag, 0);
        setMinimumHeight(kCollapsedMinHeight);
        m_pages->setProperty(kTag, lower->panelHeight());
        lower->setPanelHeight(kCollapsedPanelHeight);
        if (!isMaximized())
            resize(width(), height() - intTag(m_pages) + kCollapsedPanelHeight);
        m_pages->hide();
        strip->show();
    } else {
        toggle->setProperty(kTag, 1);
        // On expand, a stored height of 19 or less falls back to 269. The window grows before the
        // panel height is set, and the higher minimum comes last.
        int pages = intTag(m_pages);
        if (pages <= kCollapsedPanelHeight)
            pages = kDesignPagesHeight;
        strip->hide();
        if (!isMaximized())
            resize(width(), height() + pages - kCollapsedPanelHeight);
        lower->setPanelHeight(pages);
        m_pages->show();
        setMinimumHeight(kExpandedMinHeight);
        // An open report refreshes when the pages reappear.
        if (m_report)
            m_report->refreshIfShown();
    }
}

void TfrmMain::setToolbar(const char* mark)
{
    const QString m = QLatin1String(mark);
    QAction* top = action(QStringLiteral("AToolbarTop"));
    QAction* bottom = action(QStringLiteral("AToolbarBottom"));
    QAction* off = action(QStringLiteral("AToolbarOff"));
    // Off clears the other two marks and only hides the buttons; they keep their place in the
    // layout.
    if (m == QLatin1String("AToolbarOff")) {
        top->setChecked(false);
        bottom->setChecked(false);
        off->setChecked(true);
        m_panelListButtons->hide();
        return;
    }
    // The clicked mark toggles itself (the action did that already), the others are cleared.
    (m == QLatin1String("AToolbarTop") ? bottom : top)->setChecked(false);
    off->setChecked(false);
    m_listLayout->removeWidget(m_panelListButtons);
    // The list layout holds just the buttons and the list, so index 0 puts the buttons above the
    // list and 1 below it.
    m_listLayout->insertWidget(m == QLatin1String("AToolbarTop") ? 0 : 1, m_panelListButtons);
    m_panelListButtons->show();
}

void TfrmMain::setViewStyle(bool report)
{
    // The clicked mark has toggled itself already; only the other one is cleared.
    action(report ? QStringLiteral("AViewStyleList") : QStringLiteral("AViewStyleReport"))->setChecked(false);
    m_list->setReportStyle(report);
}

// Applies the restored marks and pages state to the layout, since restoring only sets the actions
// and controls.
void TfrmMain::applyRestoredLayout()
{
    // Toolbar: hidden with "Off", at the bottom with "Bottom", else at the top.
    m_listLayout->removeWidget(m_panelListButtons);
    const bool bottom = action(QStringLiteral("AToolbarBottom"))->isChecked();
    m_listLayout->insertWidget(bottom ? 1 : 0, m_panelListButtons);
    m_panelListButtons->setVisible(!action(QStringLiteral("AToolbarOff"))->isChecked());
    m_list->setReportStyle(!action(QStringLiteral("AViewStyleList"))->isChecked());
    const bool pagesShown = !m_pages->isHidden();
    QWidget* strip = m_panelLower->findChild<QWidget*>(QStringLiteral("BtnExpandSettings"));
    strip->setVisible(!pagesShown);
    auto* lower = static_cast<LowerPanel*>(m_panelLower);
    // A collapsed panel gets the strip height. Shown pages with a panel of 19 or less take the
    // stored Tag if it is larger, else the design height.
    if (!pagesShown)
        lower->setPanelHeight(kCollapsedPanelHeight);
    else if (lower->panelHeight() <= kCollapsedPanelHeight)
        lower->setPanelHeight(intTag(m_pages) > kCollapsedPanelHeight ? intTag(m_pages) : kDesignPagesHeight);
    setMinimumHeight(pagesShown ? kExpandedMinHeight : kCollapsedMinHeight);
}

void TfrmMain::hideToTray()
{
    if (m_locked)
        return;
    // Without a usable tray, the window is minimised instead of hidden, unless m_trayUsable is
    // set.
    if (!m_trayUsable && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a notification area the window would be lost: minimise it instead.
        showMinimized();
        return;
    }
    m_inTray = true;
    m_tray->show();
    hide();
}

void TfrmMain::restoreFromTray()
{
    m_inTray = false;
    // A minimised window needs showNormal; raise and activateWindow then bring it to the front.
    if (isMinimized())
        showNormal();
    else
        show();
    m_tray->hide();
    raise();
    activateWindow();
}

void TfrmMain::openHelp()
{
    // The help page is looked up in the program folder. When it is absent, a warning shows its
    // native path.
    const QString help = QDir(tw::Paths::programFolder()).filePath(QStringLiteral("Tallywise.html"));
    if (!QFileInfo::exists(help)) {
        AppMessageBox(QStringLiteral("The help page %1 was not found.").arg(QDir::toNativeSeparators(help)),
                      QMessageBox::Warning);
        return;
    }
    openInDesktop(help);
}

void TfrmMain::clipboardChanged()
{
    QAction* paste = action(QStringLiteral("APasteAsText"));
    if (m_locked) {
        paste->setEnabled(false);
        return;
    }
    // While a field has the focus, paste stays as updateCommandStates left it.
    if (m_inputFocused)
        return;  // the monitor is off while a field has the focus
    paste->setEnabled(ClipboardHasPasteContent());
}

void TfrmMain::dropTimerFired()
{
    // The paths are taken and cleared before the lock check, so a drop that meets a batch is lost,
    // not kept for later.
    const QStringList paths = m_droppedPaths;
    m_droppedPaths.clear();
    if (m_locked)
        return;  // discarded
    addPaths(paths);
}

// Moves each *.txt file of the program's temporary folder to the trash; other files stay.
void TfrmMain::cleanProgramTmp()
{
    QDir tmp(tw::Paths::programTmpFolder());
    const QStringList files = tmp.entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& f : files)
        QFile::moveToTrash(tmp.filePath(f));  // failures leave the file where it is
}

// --- Events -----------------------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A close is refused while locked, while the window is hidden, or while it sits in the tray.
    if (m_locked || !isVisible() || m_inTray) {
        event->ignore();
        return;
    }
    takeOptions();
    // The confirmation is asked only when BoxConfirmExit is checked. Any answer but Yes keeps the
    // window open.
    if (m_session.ctx.options.checked("BoxConfirmExit")
        && AppMessageBox(QStringLiteral("Exit?"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No)
               != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    m_report->leaveFullScreen();  // the layout kept is the normal one
    cleanProgramTmp();
    QString error;
    // A failed save shows a warning only when it gave an error text.
    if (!saveMainWindow(this, m_binder, &error) && !error.isEmpty())
        AppMessageBox(error, QMessageBox::Warning);
    event->accept();
}

void TfrmMain::changeEvent(QEvent* event)
{
    // Acts only when the window has just been minimised and "Minimize to tray" is checked.
    if (event->type() == QEvent::WindowStateChange && isMinimized()
        && action(QStringLiteral("AMinimizeToTray"))->isChecked()) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates before = change->oldState();
        // The minimise button hides into the tray instead; during a batch it does nothing.
        QTimer::singleShot(0, this, [this, before] {
            setWindowState(before & ~Qt::WindowMinimized);
            if (!m_locked)
                hideToTray();
        });
    }
    QMainWindow::changeEvent(event);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible()) {
        // While maximised, the size is capped at the screen's size; otherwise the cap is lifted.
        if (isMaximized() && screen())
            setMaximumSize(screen()->size());
        else
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    m_progress->placeCentred();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The clipboard is evaluated on the first show only.
    if (!m_shownOnce) {
        m_shownOnce = true;
        clipboardChanged();
    }
    m_progress->placeCentred();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags are accepted only when they carry URLs and no batch is showing progress.
    if (event->mimeData()->hasUrls() && !m_progress->isVisible())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    if (m_progress->isVisible())
        return;  // a drop during a batch is ignored
    QStringList paths;
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only local files are kept. A drop of web links alone leaves the list unchanged.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Processed after the drop returned to its source.
    m_droppedPaths = paths;
    m_dropTimer.start();
}

} // namespace tw::gui
