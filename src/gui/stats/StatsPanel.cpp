// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatsPanel.h"

#include "workflow/Totals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace tw::gui {

namespace {

// Every figure edit starts as tw::kNotAvailable, is read-only and right-aligned, and takes focus
// only by a click, so its text can be selected and copied while Tab skips it.
QLineEdit* displayEdit(const char* objectName, QWidget* parent)
{
    auto* e = new QLineEdit(tw::kNotAvailable, parent);
    e->setObjectName(QLatin1String(objectName));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumWidth(90);
    return e;
}

} // namespace

// The frame holds only a scroll area; all groups and buttons live in the content widget inside it,
// which is still a descendant of the panel, so edit() finds them by name.
StatsPanel::StatsPanel(QWidget* pricingFields, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelStats"));
    // A short window scrolls the panel rather than cutting it off.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollStats"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable content widget follows the viewport width, and with the horizontal bar off a
    // narrow window squeezes the fields instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(4);

    auto* stats = new QGroupBox(QStringLiteral("Statistics"), content);
    stats->setObjectName(QStringLiteral("GroupStatistics"));
    auto* grid = new QGridLayout(stats);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 4, 6, 4);
    int row = 0;
    // Each caption takes the next grid row in this order; the object names are what edit(),
    // showTotals and shownTotals look up.
    addRow(grid, row++, QStringLiteral("Files:"), "EditFileCount");
    addRow(grid, row++, QStringLiteral("Characters:"), "EditCharCount");
    // A doubled ampersand shows one literal "&" in a label, where a single one would mark a
    // mnemonic.
    addRow(grid, row++, QStringLiteral("Characters && spaces:"), "EditCharsWithSpacesCount");
    addRow(grid, row++, QStringLiteral("Only words:"), "EditWordCount");
    addRow(grid, row++, QStringLiteral("Words && numbers:"), "EditWordCountWithNums");
    addRow(grid, row++, QStringLiteral("% of numbers:"), "EditPercentOfNums");
    addRow(grid, row++, QStringLiteral("Sentences:"), "EditSentenceCount");
    addRow(grid, row++, QStringLiteral("Lines:"), "EditLineCount");
    addRow(grid, row++, QStringLiteral("Pages:"), "EditPageCount");
    QLineEdit* repetitions = addRow(grid, row++, QStringLiteral("Sentence repetitions:"), "EditSentencesRepetitions");
    const QString hint = QStringLiteral(
        "Press \"Analyze\" or check option \"Automatically calculate text statistics\" to get this statistics");
    repetitions->setToolTip(hint);
    // Shown nowhere, kept for the word repetition figure.
    QLineEdit* words = displayEdit("EditWordsRepetitions", stats);
    words->hide();
    layout->addWidget(stats);

    m_export = new QPushButton(QStringLiteral("Export stats"), content);
    m_export->setObjectName(QStringLiteral("BtnExportStats"));
    m_export->setEnabled(false);  // until there are figures
    layout->addWidget(m_export);

    m_count = new QPushButton(QStringLiteral("Count"), content);
    m_count->setObjectName(QStringLiteral("BtnCountStatistics"));
    m_count->hide();
    layout->addWidget(m_count);

    // The "Report" group with the pricing fields; the total amount goes below them.
    QWidget* report = pricingFields ? pricingFields : new QGroupBox(QStringLiteral("Report"), content);
    report->setParent(content);
    // The group's own grid is reused when it has one, so the total amount lands under the existing
    // pricing rows; rowCount() gives the next row.
    auto* reportGrid = qobject_cast<QGridLayout*>(report->layout());
    if (!reportGrid)
        reportGrid = new QGridLayout(report);
    QLineEdit* amount = addRow(reportGrid, reportGrid->rowCount(), QStringLiteral("Total amount:"), "EditTotalAmount");
    QFont bold = amount->font();
    bold.setBold(true);
    amount->setFont(bold);
    layout->addWidget(report);
    layout->addStretch();
}

QLineEdit* StatsPanel::addRow(QGridLayout* grid, int row, const QString& caption, const char* objectName)
{
    // Labels and edits are parented to the widget that owns the grid, so they sit inside that
    // group; only a grid with no widget falls back to the panel.
    QWidget* owner = grid->parentWidget() ? grid->parentWidget() : this;
    auto* label = new QLabel(caption, owner);
    QLineEdit* e = displayEdit(objectName, owner);
    // As the buddy, the edit receives focus when the caption's mnemonic is used.
    label->setBuddy(e);
    grid->addWidget(label, row, 0);
    grid->addWidget(e, row, 1);
    return e;
}

QLineEdit* StatsPanel::edit(const char* objectName) const
{
    // The search covers all descendants, so edits in the Statistics and Report groups and the
    // hidden one are all found; an unknown name gives null.
    return findChild<QLineEdit*>(QLatin1String(objectName));
}

namespace {

// The panel's edits and the totals field each one shows.
template <typename Totals>
auto shownFields(Totals& t)
{
    using Text = decltype(&t.FileCount);
    // Each entry pairs an edit name with a pointer to one totals field; as a template the same
    // table serves a const totals for showing and a writable one for reading back, and all 12
    // fields must share the type of FileCount.
    return std::array<std::pair<const char*, Text>, 12>{{
        {"EditFileCount", &t.FileCount},
        {"EditCharCount", &t.CharCount},
        {"EditCharsWithSpacesCount", &t.CharsWithSpacesCount},
        {"EditWordCount", &t.WordCount},
        {"EditWordCountWithNums", &t.WordCountWithNums},
        {"EditPercentOfNums", &t.PercentOfNums},
        {"EditSentenceCount", &t.SentenceCount},
        {"EditLineCount", &t.LineCount},
        {"EditPageCount", &t.PageCount},
        {"EditSentencesRepetitions", &t.SentencesRepetitions},
        {"EditWordsRepetitions", &t.WordsRepetitions},
        {"EditTotalAmount", &t.TotalAmount},
    }};
}

} // namespace

void StatsPanel::showTotals(const tw::TotalsDisplay& t)
{
    // Names with no matching edit are skipped without error.
    for (const auto& [name, text] : shownFields(t)) {
        if (QLineEdit* e = edit(name)) {
            e->setText(*text);
            // Moving the cursor to the start makes a value longer than the edit show its
            // beginning.
            e->setCursorPosition(0);
        }
    }
}

tw::TotalsDisplay StatsPanel::shownTotals() const
{
    // Fields whose edit is missing keep the default value of a fresh TotalsDisplay.
    tw::TotalsDisplay t;
    for (const auto& [name, text] : shownFields(t))
        if (const QLineEdit* e = edit(name))
            *text = e->text();
    return t;
}

} // namespace tw::gui
