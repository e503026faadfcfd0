// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportController.h"

#include "ReportPreviewPage.h"
#include "ReportSettingsPage.h"
#include "dialogs/ErrorDialog.h"
#include "list/FileListModel.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"
#include "reports/TagReplace.h"
#include "settings/Paths.h"
#include "shell/DialogHooks.h"
#include "shell/LowerPanel.h"
#include "shell/MainWindow.h"
#include "stats/TranslationAnalysisCommand.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

namespace tw::gui {

namespace {

// The commands a full-screen preview takes away (they are enabled again on leaving).
const char* const kFullScreenDisabled[] = {
    "ARemoveFile", "ARemoveAll", "ARenameFile", "AChangeRate", "ACheckAll", "ACheckNone", "ACheckInverse",
    "ACheckSelected", "AAddFile", "AAddFolder", "APasteAsText", "AExportSelected", "AExportSelectedWithNums",
    "AExportSelectedWithoutNums", "AExportSelectedWithNumsToCB", "AExportSelectedWithoutNumsToCB", "ARefreshList",
    "AAbout", "AExportStatsAsText", "AExportStatsClipboard", "AExportStatsAsHTML", "AAnalyze"};

// The pages whose tabs full screen hides: all but "Report preview".
const char* const kOtherPages[] = {"TabReport", "TabTextStatistics", "PageAnalysis", "TabGeneral", "TabFormats"};

// Relative addresses in a template (a logo beside it) mean its folder, not the folder the
// report is written to. A template with a base of its own keeps it.
QString withTemplateBase(const QString& templateText, const QString& folder)
{
    // Any base element, with or without attributes, keeps the template as it is. "<base href=…>"
    // and "<BASE>" match, while "<basefont" does not.
    static const QRegularExpression base(QStringLiteral("<base[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    if (templateText.contains(base))
        return templateText;
    // The folder becomes a file URL with a trailing slash, so relative names resolve inside it. It
    // is escaped for use in the attribute.
    const QString tag = QStringLiteral("<base href=\"%1\">")
                            .arg(HtmlEscape(QUrl::fromLocalFile(folder + QLatin1Char('/')).toString(QUrl::FullyEncoded)));
    // Matches "<head>" or "<head lang=…>", but not "<header>".
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(templateText);
    QString text = templateText;
    // The base goes right after the opening head tag. A template without one gets the base at its
    // very start.
    return m.hasMatch() ? text.insert(m.capturedEnd(), tag) : text.prepend(tag);
}

} // namespace

// Everything GenerateReport needs, copied on the interface thread so the pool thread never touches
// the session or the widgets.
struct ReportController::Job {
    QVector<tw::TListRecord> rows;
    qsizetype uniqueWords = 0;
    qsizetype uniqueSentences = 0;
    tw::ReportSettings settings;
    QString templateText;
    QString outputFile;
    bool copy = false;
    // The request this job belongs to. jobDone shows only the result of the latest one.
    quint64 serial = 0;
};

ReportController::ReportController(TfrmMain& window, ReportSettingsPage* settings, ReportPreviewPage* preview)
    : QObject(&window), m_window(window), m_settings(settings), m_preview(preview)
{
    setObjectName(QStringLiteral("ReportController"));
    // A single thread means generations never overlap.
    m_pool.setMaxThreadCount(1);
    // Changes that come together (a check command, then the totals, then the rate) make one
    // report; the delay is short enough not to be seen.
    m_coalesce.setSingleShot(true);
    // Each start() restarts the single shot, so three changes within 15 ms give one job.
    m_coalesce.setInterval(15);
    connect(&m_coalesce, &QTimer::timeout, this, [this] {
        // While a job runs, the request stays in m_wanted, and jobDone starts it.
        if (m_wanted && !m_running)
            startJob();
    });

    // Every command wired here is ignored while the window's controls are locked.
    auto on = [this](const char* name, void (ReportController::*handler)()) {
        connect(m_window.action(QLatin1String(name)), &QAction::triggered, this, [this, handler] {
            if (!m_window.controlsLocked())
                (this->*handler)();
        });
    };
    on("AGenerateReport", &ReportController::ARefresfReportExecute);
    on("APreviewReport", &ReportController::APreviewReportExecute);
    on("ATemplatesPreview", &ReportController::APreviewReportExecute);
    on("AFullScreenReport", &ReportController::AFullScreenReportExecute);
    on("ASaveReport", &ReportController::ASaveReportExecute);
    on("ACopyToClipboard", &ReportController::ACopyToClipboardExecute);
    // The preview's buttons trigger the actions, so the actions' enabled state and the lock apply
    // to them too.
    connect(m_preview->copyButton(), &QToolButton::clicked, m_window.action(QStringLiteral("ACopyToClipboard")),
            &QAction::trigger);
    connect(m_preview->invoiceButton(), &QToolButton::clicked, m_window.action(QStringLiteral("AInvoice")),
            &QAction::trigger);

    connect(m_window.pages(), &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = m_window.pages()->widget(index);
        // Showing the preview tab refreshes the report, and showing the settings tab refreshes the
        // settings page.
        if (page == m_preview)
            TabReportPreviewShow();
        else if (page == m_settings)
            m_settings->TabReportShow();
    });
    // RefreshOveralStats: the preview follows the totals, and a list with rows shows it.
    connect(m_window.batch(), &BatchRunner::totalsChanged, this, [this] {
        refreshIfShown();
        // When the list has rows and the lower panel is closed, the panel opens on the preview.
        if (m_window.listModel()->rowCount() > 0 && m_window.pages()->isHidden())
            APreviewReportExecute();
    });
    connect(m_preview, &ReportPreviewPage::loaded, this, [this](bool ok) {
        // A copy waits until the page has loaded, and a failed load drops it.
        if (m_copyOnLoad) {
            m_copyOnLoad = false;
            if (ok)
                copyShownReport();
        }
        adjustCommandStates();
        emit reportShown(ok);
    });
}

ReportController::~ReportController()
{
    // A running generation's queued callback captures this, so the controller waits for the task
    // first.
    m_pool.waitForDone();
}

// --- Generation -------------------------------------------------------------------------------

bool ReportController::nothingToReport() const
{
    // While a batch runs, the rows are the worker's: the list model is this thread's copy.
    return m_window.controlsLocked() || m_window.batch()->isRunning() || m_window.session().ListRecords.isEmpty();
}

void ReportController::ARefresfReportExecute()
{
    // In full screen the shown report stays as it is.
    if (m_fullScreen)
        return;
    if (nothingToReport()) {
        stopWithoutReport();
        return;
    }
    // Requests are only recorded here; the coalescing timer turns them into one job.
    m_wanted = true;
    m_coalesce.start();
}

void ReportController::refreshIfShown()
{
    QTabWidget* pages = m_window.pages();
    if (!pages->isHidden() && pages->currentWidget() == m_preview)
        ARefresfReportExecute();
}

void ReportController::stopWithoutReport()
{
    // Raising the serial makes any job in flight stale, because jobDone compares serials and drops
    // it.
    ++m_serial;  // a generation under way is not shown
    m_wanted = false;
    m_coalesce.stop();
    m_copyOnLoad = false;
    m_preview->showNothing();
    m_shownHtml.clear();
    // The commands that need a report on view are disabled.
    for (const char* name : {"AInvoice", "ACopyToClipboard", "ASaveReport", "AConvertToPDF"})
        m_window.action(QLatin1String(name))->setEnabled(false);
    m_preview->copyButton()->hide();
    m_preview->invoiceButton()->hide();
}

ReportController::Job ReportController::makeJob()
{
    Job job;
    const tw::AnalysisSession& s = m_window.session();
    job.rows = s.ListRecords;
    job.uniqueWords = s.GlobalStatistics.StatWords().size();
    job.uniqueSentences = s.GlobalStatistics.StatSentences().size();
    job.settings = tw::ReportSettings::fromOptions(m_window.binder()->snapshot(), s.Totals);
    if (m_window.translationAnalysis())
        job.settings.analysis = m_window.translationAnalysis()->reportAnalysis();
    job.templateText = m_settings->templateText();
    if (!job.templateText.isEmpty() && !m_settings->templateFile().isEmpty())
        job.templateText = withTemplateBase(job.templateText, QFileInfo(m_settings->templateFile()).absolutePath());
    // The report is written to the same file every time, and both the preview and
    // ASaveReportExecute read it from there.
    job.outputFile = tw::Paths::reportFilePath();
    return job;
}

void ReportController::startJob()
{
    if (nothingToReport()) {
        stopWithoutReport();
        return;
    }
    Job job = makeJob();
    m_wanted = false;
    // The copy request moves into this job and is cleared, so it is served once.
    job.copy = m_copyWanted;
    m_copyWanted = false;
    // For example, this job takes serial 7. If stopWithoutReport or another start raises m_serial
    // to 8 before it ends, result 7 is dropped.
    job.serial = ++m_serial;
    m_running = true;
    // The job is captured by value and generated on the pool thread.
    m_pool.start([this, job] {
        const tw::ReportResult result = tw::GenerateReport(job.rows, job.uniqueWords, job.uniqueSentences,
                                                           job.settings, job.templateText, job.outputFile);
        // The controller waits for this task before it goes, so it is still there.
        QMetaObject::invokeMethod(
            this, [this, serial = job.serial, result, copy = job.copy] { jobDone(serial, result, copy); },
            Qt::QueuedConnection);
    });
}

void ReportController::jobDone(quint64 serial, const tw::ReportResult& result, bool copy)
{
    m_running = false;
    // The result is stale when another start or stop came after it, or when a new change is
    // waiting. It is then not shown.
    const bool superseded = serial != m_serial || m_wanted;
    if (superseded) {
        // A newer state of the list is on its way; the copy request goes with it.
        m_copyWanted = m_copyWanted || copy;
        // A waiting request starts at once, since m_running is already false.
        if (m_wanted)
            startJob();
        return;
    }
    // Written shows the file. Failed keeps the preview as it was and reports the error. NoRows
    // empties the preview.
    switch (result.status) {
    case tw::ReportResult::Status::Written:
        m_shownHtml = result.html;
        m_copyOnLoad = copy;
        m_preview->showReport(tw::Paths::reportFilePath());
        adjustCommandStates();
        break;
    case tw::ReportResult::Status::Failed:
        showError(result.pendingText, result.details);
        break;
    case tw::ReportResult::Status::NoRows:
        stopWithoutReport();
        break;
    }
}

// --- Commands ---------------------------------------------------------------------------------

void ReportController::TabReportPreviewShow()
{
    // The template choice is read again before the refresh, so the report uses the selected
    // template.
    m_settings->ComboTemplateFilesChange();
    ARefresfReportExecute();
}

void ReportController::APreviewReportExecute()
{
    if (m_fullScreen)
        return;
    QTabWidget* pages = m_window.pages();
    if (pages->isHidden())
        m_window.toggleLowerPanel();
    if (pages->currentWidget() != m_preview)
        pages->setCurrentWidget(m_preview);
}

void ReportController::ACopyToClipboardExecute()
{
    // In full screen the list cannot change: the report on view is the current one.
    if (m_fullScreen && m_preview->hasReport()) {
        copyShownReport();
        return;
    }
    // Otherwise a fresh report is made, and it is copied once its page has loaded.
    m_copyWanted = true;
    ARefresfReportExecute();
}

void ReportController::copyShownReport()
{
    QWebEngineView* view = m_preview->view();
    if (!view || m_shownHtml.isEmpty())
        return;
    // The clipboard gets the generated HTML together with the page's text. toPlainText answers
    // through a callback, so the clipboard is set there.
    const QString html = m_shownHtml;
    // The text as the page shows it, for programs that take no HTML.
    view->page()->toPlainText([this, html](const QString& plain) {
        auto* data = new QMimeData;
        data->setHtml(html);
        data->setText(plain);
        QGuiApplication::clipboard()->setMimeData(data);
        emit copiedToClipboard();
    });
}

void ReportController::ASaveReportExecute()
{
    QString error;
    const QString source = tw::Paths::reportFilePath();
    // When no report is shown, or busy() holds, the report file is written again on this thread
    // from the current list.
    if (!m_preview->hasReport() || busy()) {
        // The report on view may be behind the list: the file gets the current one.
        Job job = makeJob();
        const tw::ReportResult r = tw::GenerateReport(job.rows, job.uniqueWords, job.uniqueSentences, job.settings,
                                                      job.templateText, job.outputFile);
        if (r.status == tw::ReportResult::Status::Failed) {
            showError(r.pendingText, r.details);
            return;
        }
        // With no rows there is nothing to save, and no message is shown.
        if (r.status != tw::ReportResult::Status::Written)
            return;
    }
    QString target = saveFileName(&m_window, QStringLiteral("Save report"),
                                  QDir(tw::Paths::documentsFolder()).filePath(QStringLiteral("Report.htm")),
                                  QStringLiteral("HTML files (*.htm *.html);;All files (*)"));
    if (target.isEmpty())
        return;
    // For example, "Report" becomes "Report.htm", while "Report.txt" stays as it is.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".htm");
    if (QFileInfo::exists(target) && !AppQuestion(QStringLiteral("File already exists! Replace?")))
        return;
    // The saved file is a byte copy of the generated report file.
    QFile in(source);
    QSaveFile out(target);
    bool ok = in.open(QIODevice::ReadOnly);
    if (!ok)
        error = in.errorString();
    const QByteArray bytes = ok ? in.readAll() : QByteArray();
    // Written aside and then put in place: a full disk leaves an older file whole.
    if (ok && !(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())) {
        ok = false;
        error = out.errorString();
    }
    // ok is false after either a read or a write failure, and error holds the message for the step
    // that failed.
    if (!ok)
        showError(QStringLiteral("Error saving report!"),
                  QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), error));
}

// --- Full screen ------------------------------------------------------------------------------

void ReportController::AFullScreenReportExecute()
{
    if (m_fullScreen) {
        setFullScreen(false);
        return;
    }
    // Full screen needs a list with rows.
    if (m_window.session().ListRecords.isEmpty())
        return;
    setFullScreen(true);
}

void ReportController::leaveFullScreen()
{
    if (m_fullScreen)
        setFullScreen(false);
}

void ReportController::setFullScreen(bool on)
{
    QTabWidget* pages = m_window.pages();
    auto* lower = static_cast<LowerPanel*>(m_window.panelLower());
    auto* outer = qobject_cast<QBoxLayout*>(lower->parentWidget()->layout());
    QAction* toggle = m_window.action(QStringLiteral("AFullScreenReport"));
    if (on) {
        // The panel state, the current tab and the panel height are remembered so that leaving
        // restores them.
        m_fsOpenedPanel = pages->isHidden();
        if (m_fsOpenedPanel)
            m_window.toggleLowerPanel();
        m_fsPageIndex = pages->currentIndex();
        m_fsPanelHeight = lower->panelHeight();
        // The page comes to the front before generation pauses, so it shows the list as it is.
        pages->setCurrentWidget(m_preview);
        // The height limits are lifted and the stretch is set to 1, so the lower panel takes all
        // the free space.
        lower->setMinimumHeight(0);
        lower->setMaximumHeight(QWIDGETSIZE_MAX);
        if (outer)
            outer->setStretchFactor(lower, 1);
        toggle->setText(QStringLiteral("Close full screen"));
        m_fullScreen = true;
        applyFullScreenVisibility(false);
    } else {
        // Leaving restores the height and stretch, then the visibility, then the tab. The panel
        // closes again only if full screen opened it.
        lower->setPanelHeight(m_fsPanelHeight);
        if (outer)
            outer->setStretchFactor(lower, 0);
        toggle->setText(QStringLiteral("Full screen"));
        m_fullScreen = false;
        applyFullScreenVisibility(true);
        pages->setCurrentIndex(m_fsPageIndex);
        if (m_fsOpenedPanel)
            m_window.toggleLowerPanel();
    }
}

void ReportController::applyFullScreenVisibility(bool visible)
{
    QTabWidget* pages = m_window.pages();
    m_window.panelUpper()->setVisible(visible);
    // Pages are found by object name, and any that is not found is skipped.
    for (const char* name : kOtherPages)
        if (QWidget* page = pages->findChild<QWidget*>(QLatin1String(name)))
            pages->setTabVisible(pages->indexOf(page), visible);
    // Of the menu bar only "Report" stays.
    for (QAction* menu : m_window.menuBar()->actions())
        menu->setVisible(visible || (menu->menu() && menu->menu()->objectName() == QLatin1String("MenuReport")));
    m_window.action(QStringLiteral("APreviewReport"))->setVisible(visible);
    // The window reevaluates its commands after the visibility changes.
    m_window.reevaluateCommands();
}

void ReportController::adjustCommandStates()
{
    // In full screen these commands are switched off again each time this runs, including after
    // every page load.
    if (m_fullScreen) {
        for (const char* name : kFullScreenDisabled)
            if (QAction* a = m_window.action(QLatin1String(name)))
                a->setEnabled(false);
        m_window.action(QStringLiteral("AAnalyze"))->setVisible(false);
        m_window.action(QStringLiteral("ACountStatistics"))->setVisible(false);
        m_window.action(QStringLiteral("APreviewReport"))->setVisible(false);
    }
    // The buttons over the preview go with their commands, and only over a report.
    const bool shown = m_preview->hasReport();
    // For example, a shown report with ACopyToClipboard disabled hides the copy button.
    m_preview->copyButton()->setVisible(shown && m_window.action(QStringLiteral("ACopyToClipboard"))->isEnabled());
    m_preview->invoiceButton()->setVisible(shown && m_window.action(QStringLiteral("AInvoice"))->isEnabled());
}

} // namespace tw::gui
