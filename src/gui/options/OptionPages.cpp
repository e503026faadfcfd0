// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionPages.h"

#include "OptionCouplings.h"
#include "OptionWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tw::gui {

namespace {

// One check box or radio button to create: its object name, its caption and its initial checked
// state.
struct BoxSpec {
    const char* name;
    const char* caption;
    bool checked;
};

// The caption is read as UTF-8 and the name as Latin-1; the object name is what the binder and the
// couplings match on, so it has to stay unique and unchanged.
QCheckBox* makeBox(QWidget* parent, const BoxSpec& spec)
{
    auto* box = new QCheckBox(QString::fromUtf8(spec.caption), parent);
    box->setObjectName(QLatin1String(spec.name));
    box->setChecked(spec.checked);
    return box;
}

// Radio buttons of one choice (auto-exclusive as children of one parent).
template <size_t N>
void addRadios(QWidget* parent, QBoxLayout* layout, const BoxSpec (&radios)[N])
{
    // Every radio gets the same parent, which is what makes them exclusive; a later spec with
    // checked set unchecks an earlier one, so the last checked spec wins.
    for (const BoxSpec& r : radios) {
        auto* b = new QRadioButton(QLatin1String(r.caption), parent);
        b->setObjectName(QLatin1String(r.name));
        b->setChecked(r.checked);
        layout->addWidget(b);
    }
}

// A group of check boxes laid out in columns, top to bottom first.
template <size_t N>
QGroupBox* makeBoxGroup(QWidget* parent, const char* name, const QString& title, const BoxSpec (&boxes)[N], int columns)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(24);
    // Ceiling division: 12 boxes in 4 columns give 3 rows, so box i lands at row i % 3, column i /
    // 3 and boxes 0, 1 and 2 fill the first column; 6 boxes in 2 columns also give 3 rows.
    const int rows = int((N + size_t(columns) - 1) / size_t(columns));
    for (size_t i = 0; i < N; ++i)
        grid->addWidget(makeBox(group, boxes[i]), int(i) % rows, int(i) / rows);
    // Stretching the first empty row and column past the boxes keeps them packed at the top left
    // when the group grows.
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(columns, 1);
    return group;
}

// The page is parented to the tab widget first; addTab then moves it into the page stack, and tabs
// take their indexes in call order.
QWidget* makeTab(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, caption);
    return page;
}

// The label takes the field as its buddy, which ties the pair together for keyboard focus.
QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Items go in before the index is set, because an empty combo has nothing to select.
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& items, int index)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setCurrentIndex(index);
    return combo;
}

// The range is fixed in the constructor before setValue runs, so the initial value is held within
// [min, max].
NumberEdit* makeNumber(QWidget* parent, const char* name, double min, double max, int decimals, int minDecimals,
                       double value)
{
    auto* edit = new NumberEdit(min, max, decimals, minDecimals, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValue(value);
    return edit;
}

// The validator is parented to the edit and is deleted with it; the initial text is set before the
// validator is attached.
QLineEdit* makeDelimiterEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new DelimiterValidator(edit));
    edit->setMaximumWidth(120);
    return edit;
}

// Both lists are built once, on the first call, and then shared; index 1 is "Characters & spaces"
// in each, so the line and page unit combos both start there, and only the page list has "Lines"
// and "Sentences".
const QStringList& unitItems(bool page)
{
    static const QStringList line{QStringLiteral("Characters"), QStringLiteral("Characters & spaces"),
                                  QStringLiteral("Words"), QStringLiteral("Words & numbers")};
    static const QStringList pageUnits{QStringLiteral("Characters"), QStringLiteral("Characters & spaces"),
                                       QStringLiteral("Lines"), QStringLiteral("Sentences"),
                                       QStringLiteral("Words"), QStringLiteral("Words & numbers")};
    return page ? pageUnits : line;
}

} // namespace

QWidget* createGeneralPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("TabGeneral"));
    // Three columns side by side, each added with stretch 3, so they share the width equally.
    auto* row = new QHBoxLayout(page);

    // Counting rules.
    auto* counting = new QGroupBox(QStringLiteral("Counting"), page);
    counting->setObjectName(QStringLiteral("GroupGeneralCounting"));
    auto* cgrid = new QGridLayout(counting);
    auto* delimiters = makeDelimiterEdit(counting, "EditSentenceDelimiters", QStringLiteral(".!?"));
    auto* connectors = makeDelimiterEdit(counting, "EditWordConnectors", QStringLiteral("_@"));
    cgrid->addWidget(makeLabel(QStringLiteral("Sentence delimiters:"), delimiters, counting), 0, 0);
    cgrid->addWidget(delimiters, 0, 1);
    cgrid->addWidget(makeLabel(QStringLiteral("Word connectors:"), connectors, counting), 1, 0);
    cgrid->addWidget(connectors, 1, 1);
    const BoxSpec countingBoxes[] = {
        {"BoxCountWordWithNumsAsNums", "Count words with numerals as numbers", false},
        {"BoxIgnoreSentencesContainingNumbers", "Ignore sentences containing only numbers", false},
        {"BoxCountHanAsWords", "Han ideograph and hangul syllable as word", false},
    };
    // The bound 3 is the length of countingBoxes; rows 2 to 4 sit under the two edit rows and span
    // both columns.
    for (int i = 0; i < 3; ++i)
        cgrid->addWidget(makeBox(counting, countingBoxes[i]), 2 + i, 0, 1, 2);
    // Row 5 and column 2 are the first empty ones, so they take up any extra space.
    cgrid->setRowStretch(5, 1);
    cgrid->setColumnStretch(2, 1);
    row->addWidget(counting, 3);

    // Repetitions and frequency lists.
    auto* statistics = new QGroupBox(QStringLiteral("Text statistics"), page);
    statistics->setObjectName(QStringLiteral("GroupGeneralStatistics"));
    auto* slayout = new QVBoxLayout(statistics);
    QCheckBox* repetitions =
        makeBox(statistics, {"BoxAnalyzeSentencesRepetitions", "Automatically analyze repetitions", true});
    // It starts disabled because "text statistics", created below, starts checked, which is the
    // state the coupling sets whenever that box changes.
    repetitions->setEnabled(false);  // follows "Automatically calculate text statistics"
    QCheckBox* textStatistics =
        makeBox(statistics, {"BoxAnalyzeTextStatistics", "Automatically calculate text statistics", true});
    textStatistics->setToolTip(QStringLiteral("Used for \"Sentence repetitions\" in \"Statstics\" window"));
    slayout->addWidget(repetitions);
    slayout->addWidget(textStatistics);
    slayout->addWidget(makeBox(statistics, {"BoxCaseSensitiveStats", "Case sensitive", false}));
    slayout->addStretch(1);
    row->addWidget(statistics, 3);

    // Adding files.
    auto* sources = new HeightGroupBox(QStringLiteral("Files"), 209, page);
    sources->setObjectName(QStringLiteral("GroupGeneralSources"));
    sources->setToolTip(QStringLiteral("You can also hold left [Alt] button to add files without analyzing"));
    auto* flayout = new QVBoxLayout(sources);
    flayout->addWidget(makeBox(sources, {"BoxAutoAnalyzeFiles", "Automatically analyze file statistics", true}));
    flayout->addWidget(makeBox(sources, {"BoxAutoSaveContent", "Save content to temporary folder", false}));
    flayout->addWidget(makeBox(sources, {"BoxAddFoldersWithSubfolders", "Add folders with subfolders ", true}));
    flayout->addStretch(1);
    // The right column stacks files over program, and files takes all the spare height; the layout
    // gets its parent when it is added to row.
    auto* right = new QVBoxLayout;
    right->addWidget(sources, 1);
    auto* program = new QGroupBox(QStringLiteral("Program"), page);
    program->setObjectName(QStringLiteral("GroupGeneralProgram"));
    auto* playout = new QVBoxLayout(program);
    playout->addWidget(makeBox(program, {"BoxConfirmExit", "Confirm application exit", false}));
    right->addWidget(program);
    row->addLayout(right, 3);
    return page;
}

QWidget* createFormatsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("TabFormats"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("PageControlFormats"));
    layout->addWidget(tabs);

    // boxes is a generic reference, so the array's length reaches makeBoxGroup's template
    // parameter, which a pointer could not do; each call appends one tab, so the tab order is the
    // order of the calls below.
    auto addBoxes = [tabs](const char* tabName, const QString& caption, const char* groupName, const QString& title,
                           auto& boxes, int columns) {
        QWidget* tab = makeTab(tabs, tabName, caption);
        auto* l = new QVBoxLayout(tab);
        l->addWidget(makeBoxGroup(tab, groupName, title, boxes, columns));
        return tab;
    };

    // 12 boxes in 4 columns make 3 rows, filled column by column.
    const BoxSpec word[] = {
        {"BoxWordIncludePlainText", "Plain text", true},  {"BoxWordIncludeTextBoxes", "Textboxes", true},
        {"BoxWordIncludeWordArt", "WordArt", true},       {"BoxWordIncludeAutoShapes", "Autoshapes", true},
        {"BoxWordIncludeComments", "Comments", true},     {"BoxWordIncludeFootnotes", "Footnotes", true},
        {"BoxWordIncludeEndnotes", "Endnotes", true},     {"BoxWordExcludeFields", "Exclude fields", false},
        {"BoxWordIncludeDiagrams", "Diagrams", true},     {"BoxWordIncludeGrouped", "Grouped objects", true},
        {"BoxWordIncludeHeaders", "Headers", true},       {"BoxWordIncludeFooters", "Footers", true},
    };
    addBoxes("TabWord", QStringLiteral("MS Word"), "GroupWord", QStringLiteral("Word"), word, 4);

    const BoxSpec excel[] = {
        {"BoxExcelIncludePlainText", "Plain text", true},     {"BoxExcelIncludeTextBoxes", "Textboxes", true},
        {"BoxExcelIncludeWordArt", "WordArt", true},          {"BoxExcelIncludeAutoShapes", "Autoshapes", true},
        {"BoxExcelIncludeHiddenCells", "Hidden cells", true}, {"BoxExcelIncludeComments", "Comments", true},
        {"BoxExcelIncludeDiagrams", "Diagrams", true},        {"BoxExcelIncludeSheetTitles", "Sheet titles", false},
        {"BoxExcelIncludeGrouped", "Grouped objects", true},  {"BoxExcelIncludeCharts", "Charts", true},
        {"BoxExcelIncludeChartTitles", "Chart titles", true}, {"BoxExcelIncludeChartAxis", "Axis titles", true},
    };
    // Charts, Chart titles and Axis titles are the last three specs; the chart coupling finds them
    // only by these object names.
    addBoxes("TabExcel", QStringLiteral("MS Excel"), "GroupExcel", QStringLiteral("Excel"), excel, 4);

    const BoxSpec powerPoint[] = {
        {"BoxPPTIncludePlaceHolders", "Placeholders", true}, {"BoxPPTIncludeTextBoxes", "Textboxes", true},
        {"BoxPPTIncludeWordArt", "WordArt", true},           {"BoxPPTIncludeGrouped", "Grouped objects", true},
        {"BoxPPTIncludeAutoShapes", "Autoshapes", true},     {"BoxPPTIncludeComments", "Comments", true},
        {"BoxPPTIncludeDiagrams", "Diagrams", true},         {"BoxPPTIncludeNotes", "Slide notes", true},
    };
    addBoxes("TabPowerPoint", QStringLiteral("MS PowerPoint"), "GroupPowerPoint", QStringLiteral("PowerPoint"),
             powerPoint, 4);

    const BoxSpec publisher[] = {
        {"BoxPubShapes", "Shapes", true},
        {"BoxPubWordArt", "WordArt", true},
        {"BoxPubHeaders", "Headers", true},
        {"BoxPubFooters", "Footers", true},
        {"BoxPubAltTexts", "Alternative text (use only if you know it)", false},
        {"BoxPubProcessGrouped", "Grouped objects", true},
    };
    addBoxes("TabPublisher", QStringLiteral("MS Publisher"), "GroupPublisher", QStringLiteral("Publisher"),
             publisher, 2);

    const BoxSpec openOffice[] = {
        {"BoxOOText", "Plain text", true},
        {"BoxOOTextFrames", "Text frames", true},
        {"BoxOOFootNotes", "Footnotes", true},
        {"BoxOOEndNotes", "Endnotes", true},
    };
    addBoxes("TabOpenOffice", QStringLiteral("Open office && Star Office"), "GroupOpenOffice",
             QStringLiteral("OpenOffice && StarOffice"), openOffice, 2);

    // XML: which values count, and the element list that narrows them.
    {
        QWidget* tab = makeTab(tabs, "TabXML", QStringLiteral("XML"));
        auto* l = new QHBoxLayout(tab);
        auto* values = new QGroupBox(QStringLiteral("XML"), tab);
        values->setObjectName(QStringLiteral("GroupXML"));
        auto* vl = new QVBoxLayout(values);
        // These radios are plain children of values, so they are exclusive among themselves and
        // separate from the RadioGroup beside them; node values starts checked.
        const BoxSpec radios[] = {{"RadioXMLAttributes", "Attribute values", false},
                                  {"RadioXMLNodes", "Node values", true},
                                  {"RadioXMLBoth", "Both values", false}};
        addRadios(values, vl, radios);
        vl->addStretch(1);
        l->addWidget(values, 1);
        // Two items in two columns put both radios on row 0 of the group's grid, which leaves row
        // 1 free for the list.
        auto* tags = new RadioGroup(QStringLiteral("Advanced XML processing"),
                                    {QStringLiteral("Skip items from list"), QStringLiteral("Process items from list")},
                                    2, tab);
        tags->setObjectName(QStringLiteral("RadioXMLTags"));
        auto* memo = new QPlainTextEdit(tags);
        memo->setObjectName(QStringLiteral("MemoXMLTags"));
        memo->setPlaceholderText(QStringLiteral("Element names, one a line"));
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The cast holds because RadioGroup gives itself a QGridLayout; the memo spans both
        // columns under the radios.
        static_cast<QGridLayout*>(tags->layout())->addWidget(memo, 1, 0, 1, 2);
        // The values group and the tag list split the width 1 : 2.
        l->addWidget(tags, 2);
    }

    // Translation files: which side of the bilingual units counts, and whether finished units do.
    {
        QWidget* tab = makeTab(tabs, "TabTranslation", QStringLiteral("Translation files"));
        auto* l = new QHBoxLayout(tab);
        auto* text = new QGroupBox(QStringLiteral("Text counted (XLIFF, PO, TMX, Qt Linguist)"), tab);
        text->setObjectName(QStringLiteral("GroupTranslation"));
        auto* vl = new QVBoxLayout(text);
        const BoxSpec radios[] = {{"RadioTranslationSource", "Source text", true},
                                  {"RadioTranslationTarget", "Target text (translation)", false},
                                  {"RadioTranslationBoth", "Source and target text", false}};
        addRadios(text, vl, radios);
        // pending is a check box, so the exclusivity of the three radios in this group does not
        // reach it.
        auto* pending = makeBox(text, {"BoxTranslationPendingOnly", "Count only units still to translate", false});
        pending->setToolTip(QStringLiteral("XLIFF: states new, needs-translation, needs-review... and units without a "
                                           "translation; PO: untranslated and fuzzy entries; Qt Linguist: unfinished "
                                           "messages; TMX: units without a translation"));
        vl->addWidget(pending);
        vl->addStretch(1);
        l->addWidget(text);
    }

    const BoxSpec sourceBoxes[] = {
        {"BoxSourcesCountStrings", "Analyze string constants", true},
        {"BoxSourcesCountComments", "Analyze comments", false},
    };
    addBoxes("TabSources", QStringLiteral("Program sources"), "GroupSources",
             QStringLiteral("Text in program source files [C++,Delphi...]"), sourceBoxes, 1);

    // Showing the Excel page brings the chart boxes in line with "Charts".
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs](int index) {
        // widget(index) is null for index -1, which is sent when no tab is left; the rule runs on
        // tabs, whose descendants include the Excel tab's boxes.
        if (tabs->widget(index) && tabs->widget(index)->objectName() == QLatin1String("TabExcel"))
            applyExcelChartRule(tabs);
    });

    // Kept for the page order; HTML has no options of its own.
    makeTab(tabs, "TabHTML", QStringLiteral("HTML"));
    // The HTML tab is the last one added, so count() - 1 is its index; hiding it keeps the tab and
    // its place in the order.
    tabs->setTabVisible(tabs->count() - 1, false);
    return page;
}

QWidget* createPricingFields(QWidget* parent)
{
    auto* group = new QGroupBox(QStringLiteral("Report"), parent);
    group->setObjectName(QStringLiteral("GroupReport"));
    auto* grid = new QGridLayout(group);
    // Range 0 to 1e9 with 4 places shown down to 2, so 0.08 displays as "0.08" and 0.1234 as
    // "0.1234".
    auto* rate = makeNumber(group, "EditRate", 0, 1e9, 4, 2, 0.08);
    auto* currency = new QLineEdit(QStringLiteral("EUR"), group);
    currency->setObjectName(QStringLiteral("EditCurrency"));
    // At most three characters, upper-cased by the validator as they are typed.
    currency->setMaxLength(3);
    currency->setValidator(new UpperCaseValidator(currency));
    auto* tax = makeNumber(group, "EditTax", 0, 100, 4, 2, 0);
    auto* discount = makeNumber(group, "EditDiscount", 0, 100, 4, 2, 0);
    grid->addWidget(makeLabel(QStringLiteral("Rate"), rate, group), 0, 0);
    grid->addWidget(rate, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("Currency"), currency, group), 1, 0);
    grid->addWidget(currency, 1, 1);
    grid->addWidget(makeLabel(QStringLiteral("Tax %"), tax, group), 2, 0);
    grid->addWidget(tax, 2, 1);
    grid->addWidget(makeLabel(QStringLiteral("Discount %"), discount, group), 3, 0);
    grid->addWidget(discount, 3, 1);
    // After rows 0 to 3, rowCount() is 4, so the empty row 4 takes the spare height.
    grid->setRowStretch(grid->rowCount(), 1);
    return group;
}

QWidget* createReportSettingsFields(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("PanelReportSettings"));
    auto* grid = new QGridLayout(box);
    // Zero margins, so the fields line up with the host page's own content.
    grid->setContentsMargins(0, 0, 0, 0);
    // Index 5 selects "Words & numbers".
    auto* rating = makeCombo(box, "ComboRatingType",
                             {QStringLiteral("Characters"), QStringLiteral("Characters & spaces"),
                              QStringLiteral("Lines"), QStringLiteral("Pages"), QStringLiteral("Words"),
                              QStringLiteral("Words & numbers"), QStringLiteral("Words (MS Word)"),
                              QStringLiteral("Weighted words")},
                             5);
    // 4 places but minDecimals 0, so 55 shows as "55"; the top of the range is the largest 32-bit
    // int.
    auto* lineLen = makeNumber(box, "EditLineLen", 1, 2147483647, 4, 0, 55);
    auto* lineUnit = makeCombo(box, "ComboLineLen", unitItems(false), 1);
    // 1024 shows with no group separator because of NumberEdit's locale.
    auto* pageSize = makeNumber(box, "EditPageSize", 1, 2147483647, 4, 0, 1024);
    auto* pageUnit = makeCombo(box, "ComboPageSize", unitItems(true), 1);
    auto* invoice = new QLineEdit(QStringLiteral("Invoice.dot"), box);
    invoice->setObjectName(QStringLiteral("EditInvoiceFile"));
    grid->addWidget(makeLabel(QStringLiteral("Rating type"), rating, box), 0, 0);
    // Column 1 holds the numbers and column 2 their units; the rating and invoice fields span
    // both.
    grid->addWidget(rating, 0, 1, 1, 2);
    grid->addWidget(makeLabel(QStringLiteral("Line length"), lineLen, box), 1, 0);
    grid->addWidget(lineLen, 1, 1);
    grid->addWidget(lineUnit, 1, 2);
    grid->addWidget(makeLabel(QStringLiteral("Page size"), pageSize, box), 2, 0);
    grid->addWidget(pageSize, 2, 1);
    grid->addWidget(pageUnit, 2, 2);
    grid->addWidget(makeLabel(QStringLiteral("Invoice template"), invoice, box), 3, 0);
    grid->addWidget(invoice, 3, 1, 1, 2);
    // The fields keep a readable width on a wide window; the room left goes to the right.
    rating->setMinimumWidth(220);
    invoice->setMinimumWidth(320);
    // Column 3 and row 4 are empty and take up the spare room.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    return box;
}

} // namespace tw::gui
