// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountByPartDialog.h"

#include "batch/BatchContext.h"
#include "counting/TextParts.h"
#include "extraction/office/CloseServers.h"
#include "workflow/FileCounter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace tw::gui {

namespace {

// A read-only cell: enabled and selectable but not editable. Numbers are right-aligned so the
// figures of a column line up.
QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

CountByPartDialog::CountByPartDialog(QWidget* parent, const QString& path, const Options& options)
    : QDialog(parent), m_cancel(std::make_shared<std::atomic_bool>(false))
{
    setObjectName(QStringLiteral("DialogCountByPart"));
    // Closing deletes the dialog, and its destructor raises the cancel flag that the counting
    // thread watches.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Count by part"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QFileInfo(path).fileName(), this);
    name->setObjectName(QStringLiteral("LabelFileName"));
    layout->addWidget(name);
    m_status = new QLabel(QStringLiteral("Counting..."), this);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    layout->addWidget(m_status);
    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("GridParts"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Part"), QStringLiteral("Only words"),
                                        QStringLiteral("Words & numbers"), QStringLiteral("Characters"),
                                        QStringLiteral("Characters & spaces")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 360);

    // The file is read again with the window's options, on a thread of its own; nothing is
    // asked (a file of unknown format gives nothing).
    auto ctx = std::make_shared<BatchContext>();
    ctx->options = options;
    ctx->CountParts = true;
    // The context holds only a raw pointer to the flag; the shared_ptr copied into the thread's
    // lambda keeps the flag alive after the dialog is gone.
    ctx->cancel = m_cancel.get();
    auto cancel = m_cancel;  // alive as long as the thread
    // The QPointer becomes null once the dialog is deleted, so a result that arrives late is
    // dropped instead of reaching a freed dialog.
    QPointer<CountByPartDialog> self(this);
    m_thread = QThread::create([ctx, cancel, path, self] {
        FileCounter counter(nullptr);
        TWordStats row;
        QString error;
        const ProcessOutcome outcome = counter.ReadFile(path, *ctx, row, &error);
        CloseServers(*ctx);  // a LibreOffice started for a legacy format
        std::shared_ptr<const TextPartCounts> parts = counter.parts();
        // A file that was not added and reported no error gets a generic message. Otherwise a
        // failed extraction sets the message, using its own reason when it gave one.
        if (outcome != ProcessOutcome::Added && error.isEmpty())
            error = QStringLiteral("The file was not counted.");
        else if (ctx->ExtractionFailed)
            error = ctx->ExtractionFailureReason.isEmpty() ? QStringLiteral("The text of the file cannot be read.")
                                                           : ctx->ExtractionFailureReason;
        // Queued on qApp, the lambda runs on the GUI thread after the counting is done. row and
        // error are captured by value, and the parts shared_ptr keeps the counts alive until
        // showCounts has read them.
        QMetaObject::invokeMethod(
            qApp,
            [self, row, parts, error] {
                if (self)
                    self->showCounts(row, parts.get(), error);
            },
            Qt::QueuedConnection);
    });
    // The thread ends by itself (sooner once the dialog is closed) and is deleted then.
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

CountByPartDialog::~CountByPartDialog()
{
    // The thread is not waited for. It keeps its own reference to the flag, sees the request and
    // finishes on its own.
    m_cancel->store(true);
}

void CountByPartDialog::showCounts(const TWordStats& row, const TextPartCounts* parts, const QString& failure)
{
    // On failure, or when no per-part counts came back, only the status line changes and the table
    // stays empty.
    if (!failure.isEmpty() || !parts) {
        m_status->setText(failure.isEmpty() ? QStringLiteral("The file was not counted.") : failure);
        return;
    }
    m_status->setText(QString());
    // Columns 2 and 4 are sums. For example, 120 words and 8 numbers show as "120" and "128", and
    // 600 characters with 110 spaces show as "600" and "710".
    auto addRow = [this](const QString& caption, qint64 words, qint64 numbers, qint64 characters, qint64 spaces) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        m_table->setItem(r, 0, cell(caption, false));
        m_table->setItem(r, 1, cell(QString::number(words), true));
        m_table->setItem(r, 2, cell(QString::number(words + numbers), true));
        m_table->setItem(r, 3, cell(QString::number(characters), true));
        m_table->setItem(r, 4, cell(QString::number(characters + spaces), true));
    };
    // Part 0 always gets a row. Any other part is listed only if one of its four counts is
    // non-zero, so empty parts are left out.
    for (int p = 0; p < kTextPartCount; ++p) {
        const PartCounts& c = parts->parts[size_t(p)];
        if (p == 0 || c.Words || c.Numbers || c.Characters || c.Spaces)
            addRow(TextPartCaption(TextPart(p)), c.Words, c.Numbers, c.Characters, c.Spaces);
    }
    // The total comes from the file's own statistics, not from adding up the rows shown above it.
    addRow(QStringLiteral("Total"), row.Words, row.Numbers, row.Characters, row.Spaces);
}

}  // namespace tw::gui
