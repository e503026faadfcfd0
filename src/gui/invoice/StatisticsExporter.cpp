// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsExporter.h"

#include "clipboard/Clipboard.h"
#include "clipboard/Desktop.h"
#include "dialogs/ErrorDialog.h"
#include "options/OptionBinder.h"
#include "settings/Paths.h"
#include "settings/ShippedFiles.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"
#include "stats/StatsPanel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

namespace tw::gui {

namespace {

// The save dialog's filter and the default suffix for one output format.
struct FileKind {
    const char* filter;
    const char* suffix;  // added to a name typed without one
};

FileKind kindOf(tw::StatisticsFormat format)
{
    // Any format other than Text is treated as HTML.
    return format == tw::StatisticsFormat::Text ? FileKind{"Text files (*.txt)", "txt"}
                                                : FileKind{"HTML files (*.htm *.html)", "htm"};
}

}  // namespace

StatisticsExporter::StatisticsExporter(TfrmMain* window) : QObject(window), m_window(window)
{
    m_popup = new QMenu(window);
    m_popup->setObjectName(QStringLiteral("PopupExportStats"));
    // The menu holds the window's own actions, so enabling or disabling them elsewhere also takes
    // effect in this menu.
    for (const char* name : {"AExportStatsClipboard", "AExportStatsAsText", "AExportStatsAsHTML"})
        m_popup->addAction(window->action(QLatin1String(name)));

    QPushButton* button = window->statsPanel()->exportButton();
    // The button opens the menu on the press itself; it must not stay drawn pressed after.
    connect(button, &QPushButton::pressed, this, &StatisticsExporter::BtnExportStatsMouseDown);
    connect(m_popup, &QMenu::aboutToHide, button, [button] { button->setDown(false); });
}

void StatisticsExporter::BtnExportStatsMouseDown()
{
    QPushButton* button = m_window->statsPanel()->exportButton();
    // A locked window opens no menu, even while the button itself is enabled.
    if (!button->isEnabled() || m_window->controlsLocked())
        return;
    // The menu opens at the button's top-left corner; mapToGlobal turns that point into screen
    // coordinates.
    m_popup->popup(button->mapToGlobal(QPoint(0, 0)));
}

tw::StatisticsFields StatisticsExporter::fields() const
{
    // Built again for each export, so it reflects the totals shown and the option values at that
    // moment.
    return tw::StatisticsFields::from(m_window->statsPanel()->shownTotals(), m_window->binder()->snapshot());
}

void StatisticsExporter::AExportStatsClipboardExecute()
{
    const tw::StatisticsClipboard payload =
        tw::StatisticsClipboardPayload(fields(), m_html, tw::Paths::programFolder());
    // Text first: it replaces the clipboard; the HTML joins it.
    if (SetClipboardPlainText(payload.text))
        PutHtmlOnClipboard(payload.html);
}

void StatisticsExporter::AExportStatsAsTextExecute()
{
    exportToFile(tw::StatisticsFormat::Text);
}

void StatisticsExporter::AExportStatsAsHTMLExecute()
{
    exportToFile(tw::StatisticsFormat::Html);
}

void StatisticsExporter::exportToFile(tw::StatisticsFormat format)
{
    const FileKind kind = kindOf(format);
    // The first export starts in the documents folder, and later ones start in the folder of the
    // last file chosen.
    const QString folder = m_lastFolder.isEmpty() ? tw::Paths::documentsFolder() : m_lastFolder;
    QString file =
        saveFileName(m_window, QStringLiteral("Select destination file"), folder, QLatin1String(kind.filter));
    if (file.isEmpty())
        return;
    // A name typed without a suffix gets the format's suffix: for example, "totals" becomes
    // "totals.txt" for text, while "totals.html" stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + QLatin1String(kind.suffix);
    file = QFileInfo(file).absoluteFilePath();
    // Remembered before the overwrite question, so the folder is kept even when the user then
    // declines.
    m_lastFolder = QFileInfo(file).absolutePath();
    if (QFileInfo::exists(file) && !AppQuestion(tw::kFileExistsQuestion))
        return;
    QString error;
    // The question is settled: no host to ask again.
    if (tw::ExportStatistics(format, file, fields(), m_html, tw::Paths::programFolder(), nullptr, &error)
        != tw::ExportOutcome::Written) {
        // No separate user text is given. The details are the error from ExportStatistics or, when
        // it gave none, "Cannot write" with the file's native path.
        showError(QString(),
                  error.isEmpty() ? QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(file)) : error);
        return;
    }
    // The written file is opened in its default application; a failure to open it is not reported.
    openExternalUrl(QUrl::fromLocalFile(file));
}

void StatisticsExporter::editTemplate(tw::StatisticsFormat format)
{
    QString file, error;
    // The program and shipped-data folders are passed in, and on success file names the template
    // to edit. On failure the returned error is shown as a warning and nothing opens.
    if (!tw::EnsureStatisticsTemplate(format, tw::Paths::programFolder(), tw::ShippedDataFolder(), &file, &error)) {
        AppMessageBox(error, QMessageBox::Warning);
        return;
    }
    editInDesktop(file);
}

}  // namespace tw::gui
