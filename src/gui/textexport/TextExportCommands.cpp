// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExportCommands.h"

#include "clipboard/Clipboard.h"
#include "dialogs/ErrorDialog.h"
#include "progress/BatchRunner.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

namespace tw::gui {

// Returns the first name that DialogHooks::takeFileNames supplies, if it supplies any, without
// showing a dialog. Otherwise it shows a save dialog opened in folder. The result is empty when
// the dialog is not accepted or nothing is selected.
QString exportFileName(QWidget* parent, const QString& folder)
{
    QStringList paths;
    if (DialogHooks::takeFileNames(&paths))
        return paths.value(0);
    QFileDialog dialog(parent, QStringLiteral("Select destination file"), folder);
    dialog.setObjectName(QStringLiteral("ExportDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Text file (*.txt)"), QStringLiteral("Any file (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Hidden entries are listed too, so a hidden existing file can be picked as the target.
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // The replace question is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (execDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

TextExportCommands::TextExportCommands(TfrmMain* main) : QObject(main), m_main(main)
{
    // The four commands differ only in these two flags, so one table maps each action name onto
    // AExportSelectedExecute.
    struct Command {
        const char* action;
        bool withoutNumbers;
        bool toClipboard;
    };
    const Command commands[] = {
        {"AExportSelectedWithNums", false, false},
        {"AExportSelectedWithoutNums", true, false},
        {"AExportSelectedWithNumsToCB", false, true},
        {"AExportSelectedWithoutNumsToCB", true, true},
    };
    // c is captured by value because commands is a local array; a reference would dangle once the
    // constructor returns.
    for (const Command& c : commands) {
        connect(main->action(QLatin1String(c.action)), &QAction::triggered, this,
                [this, c] { AExportSelectedExecute(c.withoutNumbers, c.toClipboard); });
    }
    // Retry is the default button. Any answer other than Retry or Ignore, including closing the
    // box, counts as Abort.
    main->batch()->askAbortRetryIgnore = [](const QString& question) {
        switch (AppMessageBox(question, QMessageBox::Warning, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                              QMessageBox::Retry)) {
        case QMessageBox::Retry: return tw::AbortRetryIgnore::Retry;
        case QMessageBox::Ignore: return tw::AbortRetryIgnore::Ignore;
        default: return tw::AbortRetryIgnore::Abort;
        }
    };
    // batchFinished arrives for every batch of the window, so only a batch this object started
    // (m_running) is finished here.
    connect(main, &TfrmMain::batchFinished, this, [this] {
        if (m_running)
            finished();
    });
}

QString TextExportCommands::chooseOutputFile(const QStringList& files)
{
    // The loop ends only with an accepted name or an empty string. A file from the list, an
    // unwritable target or a "No" to the replace question opens the dialog again.
    for (;;) {
        // The folder of the last export, else that of the first file exported.
        const QString folder = !m_folder.isEmpty() || files.isEmpty() ? m_folder : QFileInfo(files.first()).absolutePath();
        const QString file = exportFileName(m_main, folder);
        if (file.isEmpty())
            return QString();
        // Writing onto one of the files being read would overwrite an input of the same export.
        if (IsExportInput(file, files)) {
            AppMessageBox(tw::kExportTargetInListText, QMessageBox::Warning);
            continue;
        }
        const QFileInfo fi(file);
        // A directory of that name fails the isFile test and is refused the same way.
        if (fi.exists() && (!fi.isFile() || !fi.isWritable())) {
            // A file its owner protected is not replaced behind its back.
            AppMessageBox(QStringLiteral("The file <%1> is read-only!").arg(file), QMessageBox::Warning);
            continue;
        }
        if (fi.exists()) {
            // No is the default and asks again; Cancel, or closing the box, gives up the whole
            // export.
            const QMessageBox::StandardButton answer =
                AppMessageBox(tw::kExportReplaceText, QMessageBox::Question,
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
            if (answer == QMessageBox::No)
                continue;
            if (answer != QMessageBox::Yes)
                return QString();
        }
        // The folder is remembered only for an accepted name, so the next dialog opens where this
        // export went.
        m_folder = fi.absolutePath();
        return file;
    }
}

bool TextExportCommands::AExportSelectedExecute(bool withoutNumbers, bool toClipboard)
{
    // Nothing starts while the window's controls are locked or while this object's own export is
    // still running.
    if (m_main->controlsLocked() || m_running)
        return false;
    const tw::AnalysisSession& session = m_main->session();
    if (session.ListRecords.isEmpty())
        return false;
    tw::TextExportSettings settings;
    for (const tw::TListRecord& row : session.ListRecords)
        if (row.Checked)
            settings.files << row.Values[tw::ColFilePath];
    settings.withoutNumbers = withoutNumbers;
    if (!toClipboard) {
        settings.outputFile = chooseOutputFile(settings.files);
        if (settings.outputFile.isEmpty())
            return false;
    }
    // These are set before the batch starts because finished() reads them once batchFinished
    // comes.
    m_toClipboard = toClipboard;
    m_result = tw::TextExportResult();
    tw::AnalysisSession* s = &m_main->session();
    s->ClearCancel();  // here, so that a Cancel pressed as soon as the panel shows counts
    // The job gets a copy of settings and works on the window's session through s; its result
    // lands in m_result for finished().
    const bool started = m_main->runBatch([this, s, settings] { m_result = tw::TextExportJob(*s, settings).run(); });
    // If runBatch refuses, m_running stays false and a later batchFinished is not taken as this
    // export's end.
    m_running = started;
    return started;
}

void TextExportCommands::finished()
{
    m_running = false;
    // m_result is moved out and reset, so the next export starts from an empty result.
    tw::TextExportResult r = std::move(m_result);
    m_result = tw::TextExportResult();
    switch (r.status) {
    case tw::TextExportStatus::Cancelled:
        AppMessageBox(tw::kOperationCanceledText, QMessageBox::Warning);
        break;
    case tw::TextExportStatus::Refused:
        AppMessageBox(r.error, QMessageBox::Warning);
        break;
    case tw::TextExportStatus::Failed:
        if (r.reported)
            break;
        // A failure naming a file gets a plain critical box; one without a file goes to the error
        // dialog with r.details.
        if (!r.failedFile.isEmpty())
            AppMessageBox(r.error, QMessageBox::Critical);
        else
            showError(r.error, r.details);
        break;
    case tw::TextExportStatus::Done:
        // A clipboard export places its text only here; if that fails, the status emitted below
        // becomes Failed.
        if (m_toClipboard && !SetClipboardPlainText(r.text)) {
            r.status = tw::TextExportStatus::Failed;
            showError(tw::kClipboardErrorText, tw::kClipboardErrorText);
        }
        break;
    }
    emit exportFinished(r.status);
}

} // namespace tw::gui
