// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's export of extracted text: "With numbers" / "Without numbers", into a file
// or onto the clipboard. The checked files are read on the window's worker thread with the
// progress panel and its Cancel; the file dialog, the questions and the messages are the
// window's.

#include "workflow/TextExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace tw::gui {

class TfrmMain;

// ExportDlg: "Select destination file"; empty when cancelled.
QString exportFileName(QWidget* parent, const QString& folder);

class TextExportCommands : public QObject {
    Q_OBJECT
public:
    // Connects the four commands of main and answers its batch's Abort/Retry/Ignore questions.
    explicit TextExportCommands(TfrmMain* main);

    // The common part of the four commands; false when no export started.
    bool AExportSelectedExecute(bool withoutNumbers, bool toClipboard);

signals:
    // An export ended (its messages shown, the clipboard or the file written).
    void exportFinished(tw::TextExportStatus status);

private:
    // The output file, asked until it is acceptable; empty when the user gave up.
    QString chooseOutputFile(const QStringList& files);
    void finished();

    TfrmMain* m_main;
    bool m_running = false;
    bool m_toClipboard = false;
    QString m_folder;  // where the dialog opens: the folder of the last export
    tw::TextExportResult m_result;
};

} // namespace tw::gui
