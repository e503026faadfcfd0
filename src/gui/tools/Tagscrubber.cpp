// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Tagscrubber.h"

#include "list/FileListModel.h"
#include "settings/Logger.h"
#include "settings/WindowSettings.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tw::gui {

namespace {

// This dynamic property is true when restore found no stored values. showModal centres the dialog
// once and then clears it.
const char kCentre[] = "centreOnShow";

// Every line edit shares the same length limit, the one the comments memo enforces by hand.
QLineEdit* makeEdit(QWidget* parent, const char* name, const char* text)
{
    auto* e = new QLineEdit(QLatin1String(text), parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(tw::kMaxPropertyLength);
    return e;
}

// BoxAutoProcess: each analysed file is treated right after its text was counted, on the
// batch's own thread, sharing the batch's document conversion server.
struct AutoProcessor {
    // This is a copy of the dialog's values taken when the hook was built. Later edits reach it
    // only through updateAutoProcessing.
    tw::MetadataRequest request;
    // The session's batch context is handed to each MetadataWriter made in process().
    tw::BatchContext* batch = nullptr;

    // A new writer is made for each file. A failure is only logged with the file name and the
    // result's text, and process() returns normally.
    void process(const QString& file) const
    {
        tw::MetadataWriter writer(request, batch);
        const tw::MetaFileResult r = writer.ProcessMetaFile(file);
        // Nothing is shown while files are added; what failed goes to the log.
        if (!r.ok())
            tw::Logger::Warning(QStringLiteral("Tagscrubber: %1: %2").arg(file, r.text()));
    }
};

}  // namespace

TfrmTagscrubber::TfrmTagscrubber(TfrmMain* main) : QDialog(main), m_main(main)
{
    setObjectName(QStringLiteral("TfrmTagscrubber"));
    setWindowTitle(QStringLiteral("Tagscrubber\u2122"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("PanelFields"));
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_title = makeEdit(m_fields, "EditTitle", "Title");
    m_subject = makeEdit(m_fields, "EditSubject", "Subject");
    m_category = makeEdit(m_fields, "EditCategory", "Category");
    m_author = makeEdit(m_fields, "EditAuthor", "Author name");
    m_manager = makeEdit(m_fields, "EditManager", "Manager name");
    m_company = makeEdit(m_fields, "EditCompany", "Company name");
    m_keywords = makeEdit(m_fields, "EditKeywords", "Keywords");
    m_comments = new QPlainTextEdit(m_fields);
    m_comments->setObjectName(QStringLiteral("EditComments"));
    m_comments->setTabChangesFocus(true);
    // The memo is three times the height of a line edit.
    m_comments->setFixedHeight(m_title->sizeHint().height() * 3);
    // A memo has no length limit of its own: longer input is cut at the limit.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_comments->toPlainText();
        if (text.size() <= tw::kMaxPropertyLength)
            return;
        m_comments->setPlainText(text.left(tw::kMaxPropertyLength));
        m_comments->moveCursor(QTextCursor::End);
    });
    // An ampersand marks the mnemonic letter; an asterisk marks fields the note below limits to
    // office documents.
    for (const auto& [label, field] : {std::pair<const char*, QWidget*>{"&Title", m_title},
                                       {"&Subject", m_subject},
                                       {"Ca&tegory*", m_category},
                                       {"&Author", m_author},
                                       {"&Manager*", m_manager},
                                       {"Com&pany*", m_company},
                                       {"&Keywords", m_keywords},
                                       {"C&omments", m_comments}})
        form->addRow(QLatin1String(label), field);
    layout->addWidget(m_fields);
    m_fields->setMinimumWidth(380);

    auto* note = new QLabel(QStringLiteral("* - only for office documents"), m_fields);
    note->setObjectName(QStringLiteral("LabelNote"));
    form->addRow(QString(), note);
    m_clearStreams = new QCheckBox(QStringLiteral("Clear NTFS streams"), m_fields);
    m_clearStreams->setObjectName(QStringLiteral("BoxClearStreams"));
    // Stream clearing starts checked and BoxAutoProcess starts unchecked, before the stored values
    // are restored.
    m_clearStreams->setChecked(true);
    m_clearStreams->setToolTip(
        QStringLiteral("Removes the extended attributes of the user namespace, where browsers mark downloaded files"));
    form->addRow(QString(), m_clearStreams);
    m_autoProcess = new QCheckBox(QStringLiteral("Automatically process files when they are loaded"), m_fields);
    m_autoProcess->setObjectName(QStringLiteral("BoxAutoProcess"));
    form->addRow(QString(), m_autoProcess);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListResults"));
    m_list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Result")});
    m_list->setRootIsDecorated(false);
    m_list->setMinimumHeight(120);
    m_list->header()->setStretchLastSection(true);
    // The list and the progress bar stay hidden until processFiles first shows them.
    m_list->hide();
    layout->addWidget(m_list);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->hide();
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_process = new QPushButton(this);
    m_process->setObjectName(QStringLiteral("BtnProcess"));
    // Close is the default button, so Enter rejects the dialog rather than starting a run.
    m_process->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("BtnClose"));
    m_close->setDefault(true);
    buttons->addWidget(m_process);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // With a fixed-size constraint, the dialog follows its layout as the list and the progress bar
    // are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // Stored values replace the design texts; without a stored position it opens centred.
    setProperty(kCentre, !tagscrubberStorage().restore(this));
    // On every close, the values are stored and the hook is rebuilt from the fields as they are
    // now.
    connect(this, &QDialog::finished, this, [this] {
        tagscrubberStorage().save(this);
        updateAutoProcessing();
    });
    // A toggle takes effect at once; edits of the fields reach the hook only when the dialog
    // closes.
    connect(m_autoProcess, &QCheckBox::toggled, this, [this] { updateAutoProcessing(); });
    // The hook matches the restored checkbox from the start.
    updateAutoProcessing();
}

// m_cancel stops the worker after its current file, and wait() keeps the thread from outliving the
// members it reads.
TfrmTagscrubber::~TfrmTagscrubber()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

// The fields are read at call time. The worker and the hook each keep their own copy of the
// result.
tw::MetadataRequest TfrmTagscrubber::request() const
{
    tw::MetadataRequest r;
    r.properties.Title = m_title->text();
    r.properties.Subject = m_subject->text();
    r.properties.Author = m_author->text();
    r.properties.Keywords = m_keywords->text();
    r.properties.Comments = m_comments->toPlainText();
    r.properties.Category = m_category->text();
    r.properties.Manager = m_manager->text();
    r.properties.Company = m_company->text();
    r.clearStreams = m_clearStreams->isChecked();
    return r;
}

bool TfrmTagscrubber::autoProcess() const
{
    return m_autoProcess->isChecked();
}

void TfrmTagscrubber::updateAutoProcessing()
{
    // Only ever changed while no batch runs: the dialog is modal and cannot open during one.
    tw::BatchContext& ctx = m_main->session().ctx;
    // An unchecked box leaves the session with no hook at all.
    if (!m_autoProcess->isChecked()) {
        ctx.processMetaFile = nullptr;
        return;
    }
    // The processor is copied into the std::function, so the hook holds its own request and
    // context pointer.
    const AutoProcessor processor{request(), &ctx};
    ctx.processMetaFile = [processor](const QString& file) { processor.process(file); };
}

void TfrmTagscrubber::showModal()
{
    // adjustSize runs first, so rect() has the final fixed size when the dialog is centred on the
    // main window's screen.
    if (property(kCentre).toBool()) {
        adjustSize();
        if (QScreen* screen = m_main->screen())
            move(screen->availableGeometry().center() - rect().center());
        setProperty(kCentre, false);
    }
    execDialog(this);
}

void TfrmTagscrubber::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_title->setFocus();
}

void TfrmTagscrubber::closeEvent(QCloseEvent* event)
{
    // While processing, the title bar's close is ignored, just as Escape is in reject().
    if (processing())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TfrmTagscrubber::reject()
{
    if (!processing())  // Escape waits for the files being processed
        QDialog::reject();
}

bool TfrmTagscrubber::processFiles()
{
    // A second run cannot start while the thread exists.
    if (processing())
        return false;
    QStringList files;
    for (const tw::TListRecord& r : m_main->listModel()->rows())
        if (r.Checked)
            files << r.Values[tw::ColFilePath];
    if (files.isEmpty())
        return false;

    // The fields are disabled and Process and Close are hidden, so nothing can be changed or
    // closed until allDone.
    m_fields->setEnabled(false);
    m_process->hide();
    m_close->hide();
    // For example, with 4 files the range is 0..4; fileDone(i) sets i + 1, so the last file fills
    // the bar.
    m_progress->setRange(0, int(files.size()));
    m_progress->setValue(0);
    m_progress->show();
    m_results.clear();
    m_list->clear();
    m_list->show();
    // The loop tests m_cancel between files, so a file already being written is always finished.
    m_cancel = false;
    const tw::MetadataRequest req = request();
    // files and req are copied into the thread; it touches the dialog only through m_cancel and
    // queued calls.
    m_thread = QThread::create([this, files, req] {
        tw::MetadataWriter writer(req);
        for (int i = 0; i < files.size() && !m_cancel; ++i) {
            const tw::MetaFileResult r = writer.ProcessMetaFile(files.at(i));
            // Each result is queued to the dialog's thread, so fileDone runs there in file order
            // and m_results follows the list.
            QMetaObject::invokeMethod(
                this, [this, i, r] { fileDone(i, r); }, Qt::QueuedConnection);
        }
    });
    // finished is queued after the fileDone calls already posted, so allDone sees every result.
    connect(m_thread, &QThread::finished, this, &TfrmTagscrubber::allDone);
    m_thread->start();
    return true;
}

void TfrmTagscrubber::fileDone(int index, const tw::MetaFileResult& result)
{
    m_results.push_back(result);
    auto* item = new QTreeWidgetItem(m_list, {QFileInfo(result.file).fileName(), result.text()});
    item->setToolTip(0, result.file);
    item->setToolTip(1, result.text());
    item->setIcon(0, style()->standardIcon(result.ok() ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxWarning));
    m_list->scrollToItem(item);
    m_progress->setValue(index + 1);
}

void TfrmTagscrubber::allDone()
{
    // finished is emitted while the thread is still ending; wait() lets it return before it is
    // deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_list->resizeColumnToContents(0);
    m_progress->hide();
    m_process->show();
    m_close->show();
    m_fields->setEnabled(true);
    // results() already holds the whole run when this signal is emitted.
    emit processingFinished();
}

TfrmTagscrubber* installTagscrubber(TfrmMain* main)
{
    auto* dialog = new TfrmTagscrubber(main);
    QAction* exec = main->action(QStringLiteral("ATagscrubberExec"));
    // The button shows the action's caption, and a click triggers the action, so every trigger
    // reaches processFiles through the same path.
    dialog->findChild<QPushButton*>(QStringLiteral("BtnProcess"))->setText(exec->text());
    QObject::connect(dialog->findChild<QPushButton*>(QStringLiteral("BtnProcess")), &QPushButton::clicked, exec,
                     &QAction::trigger);
    QObject::connect(exec, &QAction::triggered, dialog, [dialog] { dialog->processFiles(); });
    // The dialog opens only while the main window's controls are not locked, which keeps
    // updateAutoProcessing from running during a batch.
    QObject::connect(main->action(QStringLiteral("ATagscrubber")), &QAction::triggered, dialog, [main, dialog] {
        if (!main->controlsLocked())
            dialog->showModal();
    });
    return dialog;
}

}  // namespace tw::gui
