// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TfrmTagscrubber ("Tagscrubber™"): the values and options of the metadata changer. "Process
// files" treats the checked rows of the main window's list on a worker thread, with the
// dialog's progress bar moving and each file's result listed; "Automatically process files
// when they are loaded" treats every file the main window analyses.

#include "tools/MetadataWriter.h"

#include <QDialog>
#include <QVector>
#include <atomic>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

namespace tw::gui {

class TfrmMain;

class TfrmTagscrubber : public QDialog {
    Q_OBJECT
public:
    // Made once for the run with the main window as parent; restores its stored values.
    explicit TfrmTagscrubber(TfrmMain* main);
    ~TfrmTagscrubber() override;

    // What the dialog's fields ask for now.
    tw::MetadataRequest request() const;
    bool autoProcess() const;
    // True while "Process files" runs.
    bool processing() const { return m_thread != nullptr; }
    // The results of the last "Process files", in list order.
    const QVector<tw::MetaFileResult>& results() const { return m_results; }

    // Shows the dialog modally (through the dialog hooks); its values are stored when it closes.
    void showModal();
    // ATagscrubberExec: the checked rows of the list, on a worker thread. False when none.
    bool processFiles();

signals:
    void processingFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    void fileDone(int index, const tw::MetaFileResult& result);
    void allDone();
    // The main window's hook for analysed files follows BoxAutoProcess and the values.
    void updateAutoProcessing();

    TfrmMain* m_main;
    QLineEdit* m_title;
    QLineEdit* m_subject;
    QLineEdit* m_category;
    QLineEdit* m_author;
    QLineEdit* m_manager;
    QLineEdit* m_company;
    QLineEdit* m_keywords;
    QPlainTextEdit* m_comments;
    QCheckBox* m_clearStreams;
    QCheckBox* m_autoProcess;
    QProgressBar* m_progress;
    QPushButton* m_process;
    QPushButton* m_close;
    QTreeWidget* m_list;
    QWidget* m_fields;

    QThread* m_thread = nullptr;
    std::atomic_bool m_cancel{false};
    QVector<tw::MetaFileResult> m_results;
};

// Makes the dialog for the main window and binds ATagscrubber and ATagscrubberExec to it.
TfrmTagscrubber* installTagscrubber(TfrmMain* main);

}  // namespace tw::gui
