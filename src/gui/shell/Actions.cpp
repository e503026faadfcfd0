// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Actions.h"

#include <QAction>
#include <QKeySequence>
#include <QVector>

namespace tw::gui {

// Built once on the first call and shared afterwards; the order of the table is the order in which
// createActions creates the actions. Each row gives the object name, the caption in UTF-8, the
// shortcut text or null, and whether the action is checkable.
const QVector<ActionDef>& actionTable()
{
    // Captions such as "Preview", "Edit", "All" and "None" occur more than once and are told apart
    // only by their names, which serve as lookup keys.
    static const QVector<ActionDef> table = {
        // File
        {"AAddFile", "Add", "Ctrl+O", false},
        {"AAddFolder", "Add folder", "Ctrl+Shift+O", false},
        {"ARemoveFile", "Remove", nullptr, false},
        {"ARemoveAll", "Remove all", "Shift+Del", false},
        {"AExitProgram", "Exit", nullptr, false},
        // Edit
        {"APasteAsText", "Paste", "Ctrl+Shift+V", false},
        {"ARenameFile", "Rename", "F2", false},
        {"AChangeRate", "Change rate", "Ctrl+R", false},
        // View
        {"ARefreshList", "Refresh", "F5", false},
        {"AToggleLowerPanel", "Toggle settings", nullptr, false},
        {"AMinimizeToTray", "Minimize to tray", nullptr, true},
        {"AViewStyleList", "List", nullptr, true},
        {"AViewStyleReport", "Report", nullptr, true},
        {"AToolbarTop", "Top", nullptr, true},
        {"AToolbarBottom", "Bottom", nullptr, true},
        {"AToolbarOff", "Off", nullptr, true},
        // Tools
        {"AExportStatsClipboard", "To clipboard", nullptr, false},
        {"AExportStatsAsText", "As text", nullptr, false},
        {"AExportStatsAsHTML", "As HTML", nullptr, false},
        {"AStatTextTemplateEdit", "Edit text", nullptr, false},
        {"AStatHTMLTemplateEdit", "Edit HTML", nullptr, false},
        {"AExportSelected", "Export", nullptr, false},
        {"AExportSelectedWithNums", "With numbers", "Ctrl+Alt+E", false},
        {"AExportSelectedWithoutNums", "Without numbers", "Ctrl+Alt+W", false},
        {"AExportSelectedWithNumsToCB", "With numbers", "Ctrl+E", false},
        {"AExportSelectedWithoutNumsToCB", "Without numbers", "Ctrl+W", false},
        {"ACountStatistics", "Count", nullptr, false},
        {"AAnalyze", "Analyze", nullptr, false},
        {"AOpenCBDir", "Open clipboard / temporary directory", nullptr, false},
        {"ACustomTextAnalysis", "Custom text analysis", "Ctrl+T", false},
        {"ASiteGrabber", "Site grabber", "Ctrl+H", false},
        {"ATagscrubber", "Tagscrubber\u2122", "Ctrl+M", false},
        {"ATagscrubberExec", "Process files", nullptr, false},
        // Report
        {"APreviewReport", "Preview", "F9", false},
        {"AFullScreenReport", "Full screen", "F11", false},
        {"ASaveReport", "Save", "Ctrl+S", false},
        {"AConvertToPDF", "Convert to PDF", "Ctrl+Alt+P", false},
        {"ACopyToClipboard", "Export to CB", "F10", false},
        {"AInvoice", "Invoice", "F12", false},
        {"AGenerateReport", "Generate report", nullptr, false},
        {"ATemplatesPreview", "Preview", nullptr, false},
        // The "Report" settings page
        {"ATemplatesNew", "Create", nullptr, false},
        {"ATemplatesRename", "Rename", nullptr, false},
        {"ATemplatesDelete", "Delete", nullptr, false},
        {"ATemplatesEdit", "Edit", nullptr, false},
        {"AEditReportFileBtn", "Edit", nullptr, false},
        // Help
        {"AContents", "Tallywise help", "F1", false},
        {"ATallywiseOnTheWeb", "Tallywise on the web", nullptr, false},
        {"ACheckForUpdates", "Check for updates", nullptr, false},
        {"AAbout", "About", nullptr, false},
        // The list's popup menu
        {"AOpenFile", "Open file", nullptr, false},
        {"ACountByPart", "Count by part", nullptr, false},
        {"ASelectAll", "All", "Ctrl+A", false},
        {"ASelectNone", "None", "Ctrl+N", false},
        {"ASelectInverse", "Inverse", "Ctrl+I", false},
        {"ASelectChecked", "Checked", "Ctrl+Shift+C", false},
        {"ACheckAll", "All", "Alt+A", false},
        {"ACheckNone", "None", "Alt+N", false},
        {"ACheckInverse", "Inverse", "Alt+I", false},
        {"ACheckSelected", "Selected", "Alt+Shift+S", false},
    };
    // The actions that can be checked are the tray, view style and toolbar options; all others are
    // plain commands.
    return table;
}

// Every action is parented to owner, which deletes them with itself; the returned hash only looks
// them up by object name and does not own them.
QHash<QString, QAction*> createActions(QObject* owner)
{
    QHash<QString, QAction*> actions;
    for (const ActionDef& d : actionTable()) {
        // The caption is decoded as UTF-8 so that the trademark sign in the Tagscrubber caption
        // survives.
        auto* a = new QAction(QString::fromUtf8(d.caption), owner);
        a->setObjectName(QLatin1String(d.name));
        a->setCheckable(d.checkable);
        if (d.shortcut) {
            // The shortcut text is parsed as a portable key sequence such as "Ctrl+Shift+O"; rows
            // with a null shortcut get none.
            a->setShortcut(QKeySequence(QLatin1String(d.shortcut)));
            // Shortcuts work in the whole window, wherever the focus is.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // A repeated name would replace the earlier action in the hash, although both would stay
        // children of owner.
        actions.insert(a->objectName(), a);
    }
    return actions;
}

// Returns the caption with its & accelerator for the action name; & marks the letter that follows,
// so "Remove a&ll" uses L. Names not listed here, such as ATemplatesNew or ASelectAll, get the
// caption passed in, unchanged and with no accelerator.
QString menuCaption(const QString& actionName, const QString& caption)
{
    // Accelerators of the menus, chosen so that no two items of one menu share a letter.
    static const QHash<QString, QString> marked = {
        {QStringLiteral("AAddFile"), QStringLiteral("&Add")},
        {QStringLiteral("AAddFolder"), QStringLiteral("Add &folder")},
        {QStringLiteral("ARemoveFile"), QStringLiteral("&Remove")},
        {QStringLiteral("ARemoveAll"), QStringLiteral("Remove a&ll")},
        {QStringLiteral("AExitProgram"), QStringLiteral("E&xit")},
        {QStringLiteral("APasteAsText"), QStringLiteral("&Paste")},
        {QStringLiteral("ARenameFile"), QStringLiteral("Re&name")},
        {QStringLiteral("AChangeRate"), QStringLiteral("&Change rate")},
        {QStringLiteral("ARefreshList"), QStringLiteral("&Refresh")},
        {QStringLiteral("AToggleLowerPanel"), QStringLiteral("Toggle &settings")},
        {QStringLiteral("AMinimizeToTray"), QStringLiteral("&Minimize to tray")},
        {QStringLiteral("AViewStyleList"), QStringLiteral("&List")},
        {QStringLiteral("AViewStyleReport"), QStringLiteral("&Report")},
        {QStringLiteral("AToolbarTop"), QStringLiteral("&Top")},
        {QStringLiteral("AToolbarBottom"), QStringLiteral("&Bottom")},
        {QStringLiteral("AToolbarOff"), QStringLiteral("&Off")},
        {QStringLiteral("AExportStatsClipboard"), QStringLiteral("To &clipboard")},
        {QStringLiteral("AExportStatsAsText"), QStringLiteral("As &text")},
        {QStringLiteral("AExportStatsAsHTML"), QStringLiteral("As &HTML")},
        {QStringLiteral("AStatTextTemplateEdit"), QStringLiteral("Edit &text")},
        {QStringLiteral("AStatHTMLTemplateEdit"), QStringLiteral("Edit &HTML")},
        {QStringLiteral("AExportSelectedWithNums"), QStringLiteral("&With numbers")},
        {QStringLiteral("AExportSelectedWithoutNums"), QStringLiteral("With&out numbers")},
        {QStringLiteral("AExportSelectedWithNumsToCB"), QStringLiteral("&With numbers")},
        {QStringLiteral("AExportSelectedWithoutNumsToCB"), QStringLiteral("With&out numbers")},
        {QStringLiteral("ACountStatistics"), QStringLiteral("Co&unt")},
        {QStringLiteral("AAnalyze"), QStringLiteral("Ana&lyze")},
        {QStringLiteral("AOpenCBDir"), QStringLiteral("&Open clipboard / temporary directory")},
        {QStringLiteral("ACustomTextAnalysis"), QStringLiteral("&Custom text analysis")},
        {QStringLiteral("ASiteGrabber"), QStringLiteral("&Site grabber")},
        {QStringLiteral("ATagscrubber"), QStringLiteral("&Tagscrubber\u2122")},
        {QStringLiteral("APreviewReport"), QStringLiteral("&Preview")},
        {QStringLiteral("AFullScreenReport"), QStringLiteral("&Full screen")},
        {QStringLiteral("ASaveReport"), QStringLiteral("&Save")},
        {QStringLiteral("AConvertToPDF"), QStringLiteral("&Convert to PDF")},
        {QStringLiteral("ACopyToClipboard"), QStringLiteral("&Export to CB")},
        {QStringLiteral("AInvoice"), QStringLiteral("&Invoice")},
        {QStringLiteral("AContents"), QStringLiteral("Tallywise &help")},
        {QStringLiteral("ATallywiseOnTheWeb"), QStringLiteral("Tallywise on the &web")},
        {QStringLiteral("ACheckForUpdates"), QStringLiteral("&Check for updates")},
        {QStringLiteral("AAbout"), QStringLiteral("&About")},
        {QStringLiteral("AOpenFile"), QStringLiteral("&Open file")},
    };
    // Because the fallback is the caller's caption, an action missing from this table keeps its
    // menu entry and only loses its accelerator.
    return marked.value(actionName, caption);
}

} // namespace tw::gui
