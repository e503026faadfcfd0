// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisPage.h"

#include "analysis/MemoryFiles.h"
#include "counting/Pricing.h"
#include "shell/DialogHooks.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tw::gui {

namespace {

QTableWidgetItem* cell(const QString& text, bool number)
{
    // Result cells are selectable but not editable; numeric ones are right-aligned.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

AnalysisPage::AnalysisPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageAnalysis"));
    // The hidden edits hold the price grid and the memory list as option text. The visible table
    // and list are rebuilt from that text and write their changes back into it. The grid starts
    // from the default text.
    m_gridEdit = new QLineEdit(PriceGrid::defaults().toString(), this);
    m_gridEdit->setObjectName(QStringLiteral("EditAnalysisGrid"));
    m_gridEdit->hide();
    m_memoryEdit = new QLineEdit(this);
    m_memoryEdit->setObjectName(QStringLiteral("EditAnalysisMemory"));
    m_memoryEdit->hide();

    auto* gridBox = new QGroupBox(QStringLiteral("Price grid"), this);
    // One row per band, one column holding that band's share of the rate.
    m_grid = new QTableWidget(kBandCount, 1, gridBox);
    m_grid->setObjectName(QStringLiteral("TableAnalysisGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("% of the rate")});
    QStringList bands;
    for (int b = 0; b < kBandCount; ++b)
        bands << BandCaption(Band(b));
    m_grid->setVerticalHeaderLabels(bands);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setToolTip(QStringLiteral("Each band's words are priced at this share of the rate (weighted words)"));
    auto* gridLayout = new QVBoxLayout(gridBox);
    gridLayout->addWidget(m_grid);

    auto* memoryBox = new QGroupBox(QStringLiteral("Translation memories"), this);
    m_memory = new QListWidget(memoryBox);
    m_memory->setObjectName(QStringLiteral("ListAnalysisMemory"));
    m_memory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_memory->setToolTip(QStringLiteral("TMX files, and XLIFF files whose units have targets"));
    m_add = new QPushButton(QStringLiteral("Add..."), memoryBox);
    m_add->setObjectName(QStringLiteral("BtnAddMemory"));
    m_remove = new QPushButton(QStringLiteral("Remove"), memoryBox);
    m_remove->setObjectName(QStringLiteral("BtnRemoveMemory"));
    auto* memoryButtons = new QHBoxLayout;
    memoryButtons->addWidget(m_add);
    memoryButtons->addWidget(m_remove);
    memoryButtons->addStretch();
    auto* memoryLayout = new QVBoxLayout(memoryBox);
    memoryLayout->addWidget(m_memory, 1);
    memoryLayout->addLayout(memoryButtons);

    m_analyze = new QPushButton(QStringLiteral("Analyze"), this);
    m_analyze->setObjectName(QStringLiteral("BtnAnalyzeTranslation"));
    m_analyze->setToolTip(QStringLiteral("Analyse the checked files: repetitions and matches against the memories"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("LabelAnalysis"));
    m_message->setWordWrap(true);
    // Columns: the file name, one per band, then weighted words and amount, hence kBandCount + 3.
    m_result = new QTableWidget(0, kBandCount + 3, this);
    m_result->setObjectName(QStringLiteral("ListAnalysis"));
    QStringList head{QStringLiteral("File")};
    for (int b = 0; b < kBandCount; ++b)
        head << BandCaption(Band(b));
    head << QStringLiteral("Weighted words") << QStringLiteral("Amount");
    m_result->setHorizontalHeaderLabels(head);
    m_result->verticalHeader()->hide();
    m_result->verticalHeader()->setDefaultSectionSize(20);
    m_result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_result->setAlternatingRowColors(true);
    m_result->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_result->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_result->setToolTip(QStringLiteral("Words per band (the tip of a cell gives its segments)"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_analyze);
    top->addWidget(m_message, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(m_result, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(gridBox, 3);
    left->addWidget(memoryBox, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 0);
    layout->addLayout(right, 1);
    gridBox->setFixedWidth(260);
    memoryBox->setFixedWidth(260);

    gridFromOption();
    connect(m_gridEdit, &QLineEdit::textChanged, this, [this] { gridFromOption(); });
    // While gridFromOption fills the table, each setItem fires itemChanged; the m_syncing flag
    // makes gridToOption return at once, so the two never call each other in a loop.
    connect(m_grid, &QTableWidget::itemChanged, this, [this] { gridToOption(); });
    connect(m_memoryEdit, &QLineEdit::textChanged, this, [this] { memoryFromOption(); });
    connect(m_add, &QPushButton::clicked, this, [this] { addMemoryFiles(); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // Deleting an item removes it from the list; the remaining entries are then written back
        // to the option text.
        for (QListWidgetItem* item : m_memory->selectedItems())
            delete item;
        memoryToOption();
    });
    connect(m_analyze, &QPushButton::clicked, this, &AnalysisPage::analyzeClicked);
}

void AnalysisPage::gridFromOption()
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Starts from the defaults and applies the option text over them; a band the text does not
    // set, or text that fails to parse, keeps its default share, and the error is not shown.
    PriceGrid grid = PriceGrid::defaults();
    QString error;
    grid.apply(m_gridEdit->text(), &error);
    for (int b = 0; b < kBandCount; ++b)
        m_grid->setItem(b, 0, new QTableWidgetItem(FormatEditValue(grid.shares[size_t(b)])));
    m_syncing = false;
}

void AnalysisPage::gridToOption()
{
    if (m_syncing)
        return;
    m_syncing = true;
    // The current option text is parsed again, so a cell that does not read reverts to the stored
    // share rather than to the default.
    PriceGrid grid = PriceGrid::defaults();
    QString error;
    grid.apply(m_gridEdit->text(), &error);
    for (int b = 0; b < kBandCount; ++b) {
        QTableWidgetItem* item = m_grid->item(b, 0);
        bool ok = false;
        // The percent sign is removed first: "50 %" reads as 50. "abc" or 1200 leaves ok false or
        // out of the 0 to 1000 range, so the share keeps its stored value.
        const double share = item ? ParseUserFloat(item->text().remove(QLatin1Char('%')).trimmed(), &ok) : 0;
        if (ok && share >= 0 && share <= 1000)
            grid.shares[size_t(b)] = share;
        // A share that does not read goes back to what it was.
        if (item)
            item->setText(FormatEditValue(grid.shares[size_t(b)]));
    }
    // Writing the text fires textChanged, but gridFromOption returns because m_syncing is still
    // set.
    m_gridEdit->setText(grid.toString());
    m_syncing = false;
}

void AnalysisPage::memoryFromOption()
{
    // Skipped while memoryToOption writes the text, so the list is not rebuilt from what it has
    // just produced.
    if (m_syncing)
        return;
    m_memory->clear();
    // Entries are separated by '|' and empty pieces are dropped: "a.tmx||b.xlf" gives two items.
    for (const QString& f : m_memoryEdit->text().split(QLatin1Char('|'), Qt::SkipEmptyParts))
        m_memory->addItem(f);
}

void AnalysisPage::memoryToOption()
{
    QStringList files;
    for (int i = 0; i < m_memory->count(); ++i)
        files << m_memory->item(i)->text();
    m_syncing = true;
    m_memoryEdit->setText(files.join(QLatin1Char('|')));
    m_syncing = false;
}

void AnalysisPage::addMemoryFiles()
{
    const QStringList chosen =
        openFileNames(this, QStringLiteral("Add translation memories"), QString(),
                      QStringLiteral("Translation memories (*.tmx *.xlf *.xliff);;All files (*)"));
    QStringList refused;
    for (const QString& f : chosen) {
        // A path containing '|' would split into two entries when read back, so it is refused and
        // named in the message.
        if (f.contains(QLatin1Char('|'))) {
            refused << f;
            continue;
        }
        // A file already listed, by exact text, is not added twice.
        if (m_memory->findItems(f, Qt::MatchExactly).isEmpty())
            m_memory->addItem(f);
    }
    memoryToOption();
    if (!refused.isEmpty())
        showMessage(QStringLiteral("A memory file's path cannot hold '|': %1").arg(refused.join(QLatin1String(", "))));
}

void AnalysisPage::showResult(const PricedAnalysis& r, const QString& currency)
{
    // Setting zero rows first discards the old items; the table then holds one row per file plus
    // the total row.
    m_result->setRowCount(0);
    m_result->setRowCount(int(r.files.size()) + 1);
    const auto fill = [&](int row, const QString& name, const QString& tip, const BandTallies& bands, double weighted,
                          const QString& amount) {
        QTableWidgetItem* first = cell(name, false);
        first->setToolTip(tip);
        m_result->setItem(row, 0, first);
        for (int b = 0; b < kBandCount; ++b) {
            QTableWidgetItem* c = cell(QString::number(bands[size_t(b)].words), true);
            c->setToolTip(QStringLiteral("%1 segments").arg(bands[size_t(b)].segments));
            m_result->setItem(row, b + 1, c);
        }
        m_result->setItem(row, kBandCount + 1, cell(FormatFixed2(weighted), true));
        m_result->setItem(row, kBandCount + 2, cell(amount, true));
    };
    for (int i = 0; i < r.files.size(); ++i) {
        const PricedFile& f = r.files.at(i);
        // A file row shows the base name, with the full path as its tip.
        fill(i, QFileInfo(f.name).fileName(), f.name, f.bands, f.weightedWords, FloatToStrMy(f.amount));
    }
    // The total row comes last. Its tip gives the net amount and the total with discount and tax;
    // its amount cell shows the total followed by the currency.
    fill(int(r.files.size()), QStringLiteral("Total"),
         QStringLiteral("Net amount %1, total with discount and tax %2 %3")
             .arg(FormatFixed2(r.netAmount), FormatFixed2(r.totalAmount), currency),
         r.bands, r.weightedWords, FormatFixed2(r.totalAmount) + QLatin1Char(' ') + currency);
    QFont bold = m_result->font();
    bold.setBold(true);
    // fill set an item in every column of the total row, so each item exists to be made bold.
    for (int c = 0; c < m_result->columnCount(); ++c)
        m_result->item(int(r.files.size()), c)->setFont(bold);
}

void AnalysisPage::showMessage(const QString& text)
{
    m_message->setText(text);
}

void AnalysisPage::clearResult()
{
    // Removes every result row and the message, leaving the column headers.
    m_result->setRowCount(0);
    m_message->clear();
}

void AnalysisPage::setAnalyzeEnabled(bool enabled)
{
    m_analyze->setEnabled(enabled);
}

}  // namespace tw::gui
