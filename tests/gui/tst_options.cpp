// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The option controls: one control per registry option and one option per control, their
// defaults, the Options snapshot, and the reactions between boxes by click and by code.
#include "options/OptionBinder.h"
#include "options/OptionPages.h"
#include "options/OptionWidgets.h"
#include "shell/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace tw;
using namespace tw::gui;

namespace {

// Options whose controls belong to the main window's frame (list, views, panels, menus).
const QStringList kFrameOptions = {
    QStringLiteral("List.Tag"),           QStringLiteral("ListWords.Tag"),          QStringLiteral("ListSentences.Tag"),
    QStringLiteral("AViewStyleList.Checked"), QStringLiteral("AViewStyleReport.Checked"),
    QStringLiteral("AToolbarTop.Checked"), QStringLiteral("AToolbarBottom.Checked"), QStringLiteral("AToolbarOff.Checked"),
    QStringLiteral("AMinimizeToTray.Checked"), QStringLiteral("PanelLower.Height"), QStringLiteral("AToggleLowerPanel.Tag"),
    QStringLiteral("PageControl.Tag"),    QStringLiteral("PageControl.Visible"),
    // The "Analysis" page holds these.
    QStringLiteral("EditAnalysisGrid.Text"), QStringLiteral("EditAnalysisMemory.Text"),
};

// Everything the option factories make, in one window.
struct Pages {
    // The window that every page is put into; each page is built on it, so findChild searches all
    // pages at once.
    QWidget window;
    Pages()
    {
        // The four pages are stacked in one layout, so a single window holds every control that
        // the option factories make.
        auto* l = new QVBoxLayout(&window);
        l->addWidget(createGeneralPage(&window));
        l->addWidget(createFormatsPage(&window));
        l->addWidget(createPricingFields(&window));
        l->addWidget(createReportSettingsFields(&window));
    }
    template <class T = QWidget>
    T* get(const char* name) const
    {
        // A missing control ends the whole test run through qFatal, not just the current test.
        T* w = window.findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
};

bool isOptionLike(const QObject* o)
{
    // A button counts only if it is not a push or tool button, so check boxes and radio buttons
    // count; any other object counts if it is a line edit, combo box, spin box, plain text edit or
    // RadioGroup.
    return qobject_cast<const QAbstractButton*>(o) ? !o->inherits("QPushButton") && !o->inherits("QToolButton")
                                                   : (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QComboBox*>(o) ||
                                                      qobject_cast<const QAbstractSpinBox*>(o) ||
                                                      qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const RadioGroup*>(o));
}

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void everyOptionHasOneControlAndEveryControlOneOption();
    void mainWindowHasOneControlPerOption();
    void controlsStartAtRegistryDefaults();
    void snapshotAndApplyRoundTrip();
    void couplings_data();
    void couplings();
    void couplingRunsOnlyOnChange();
    void changeSignalNamesTheOption();
    void delimiterEditsRefuseKeys_data();
    void delimiterEditsRefuseKeys();
    void currencyIsUpperCaseAndShort();
    void numberEditsShowTwoToFourDecimals_data();
    void numberEditsShowTwoToFourDecimals();
    void formatsPageShowsItsSubPages();
};

void OptionsTest::everyOptionHasOneControlAndEveryControlOneOption()
{
    Pages pages;
    // The binder is given only the pages, so exactly the options whose controls sit in the main
    // window's frame stay unbound.
    OptionBinder binder(&pages.window);
    QStringList unbound = binder.unboundOptions();
    // Both lists are sorted, so the comparison ignores order.
    unbound.sort();
    QStringList frame = kFrameOptions;
    frame.sort();
    QCOMPARE(unbound, frame);

    // Each option's control name is used once.
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (kFrameOptions.contains(d.name))
            continue;
        // Looks the option's control name up among all children; 0 would mean the option has no
        // control, 2 or more that the name is ambiguous.
        const auto found = pages.window.findChildren<QObject*>(d.control());
        QVERIFY2(found.size() == 1, qPrintable(d.name));
    }
    // Each control that holds a user's choice is an option (GroupGeneralSources holds a height).
    for (const QObject* o : pages.window.findChildren<QObject*>()) {
        // Children of a spin box are its own parts, not separate choices, so they are skipped.
        if (!isOptionLike(o) || o->objectName().isEmpty() || o->parent()->inherits("QAbstractSpinBox"))
            continue;
        // The registry is searched by the control's object name, so a named input control with no
        // option fails here with its name.
        const OptionDef* d = OptionsRegistry::instance().find(o->objectName());
        QVERIFY2(d, qPrintable(QStringLiteral("control without option: ") + o->objectName()));
    }
    // Unnamed input controls would escape the settings.
    for (const QObject* o : pages.window.findChildren<QObject*>())
        if (isOptionLike(o) && o->objectName().isEmpty() && !qobject_cast<const QRadioButton*>(o) &&
            !o->parent()->inherits("QAbstractSpinBox") && !o->parent()->inherits("QComboBox"))
            QFAIL(qPrintable(QStringLiteral("unnamed control of class ") + QLatin1String(o->metaObject()->className())));
}

void OptionsTest::mainWindowHasOneControlPerOption()
{
    // The full main window binds every option, including the frame ones that Pages lacks, so
    // nothing stays unbound.
    TfrmMain window;
    QCOMPARE(window.binder()->unboundOptions(), QStringList());
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        const auto found = window.findChildren<QObject*>(d.control());
        QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("%1: %2 controls").arg(d.name).arg(found.size())));
        // Options of the lower panel and of the page control are the only ones whose start value
        // is not compared with the default.
        if (d.name.startsWith(QLatin1String("PanelLower.")) || d.name.startsWith(QLatin1String("PageControl.")))
            continue;  // the frame's layout derives them from the collapsed state (Tag 0) at start
        QVERIFY2(window.binder()->value(d.name) == d.defaultValue,
                 qPrintable(QStringLiteral("%1 starts at %2").arg(d.name, window.binder()->value(d.name).toString())));
    }
    // Every input control of the settings pages and the statistics panel is an option.
    for (const char* area : {"PageControl", "PanelStats"}) {
        // Both areas must exist; a missing one fails with its name.
        const QWidget* root = window.findChild<QWidget*>(QLatin1String(area));
        QVERIFY2(root, area);
        for (const QObject* o : root->findChildren<QObject*>()) {
            if (!isOptionLike(o) || o->objectName().isEmpty() || o->parent()->inherits("QAbstractSpinBox") ||
                o->parent()->inherits("QComboBox"))
                continue;
            // Read-only line edits are skipped, since they only show values.
            if (const auto* edit = qobject_cast<const QLineEdit*>(o); edit && edit->isReadOnly())
                continue;  // totals and other displays
            if (o->objectName() == QLatin1String("ComboTemplateFiles"))
                continue;  // picks a template file; the choice is not a setting
            QVERIFY2(OptionsRegistry::instance().find(o->objectName()),
                     qPrintable(QStringLiteral("%1 in %2 is no option").arg(o->objectName(), QLatin1String(area))));
        }
    }
}

void OptionsTest::controlsStartAtRegistryDefaults()
{
    Pages pages;
    // Pages built this way were never loaded from settings, so each control shows its design
    // value.
    OptionBinder binder(&pages.window);
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (kFrameOptions.contains(d.name))
            continue;
        const QVariant v = binder.value(d.name);
        QVERIFY2(v.isValid(), qPrintable(d.name));
        // The value must both convert to the type of the registry default and compare equal to it;
        // the failure message shows both.
        QVERIFY2(QVariant(v).convert(d.defaultValue.metaType()) && v == d.defaultValue,
                 qPrintable(QStringLiteral("%1: %2, default %3").arg(d.name, v.toString(), d.defaultValue.toString())));
    }
}

void OptionsTest::snapshotAndApplyRoundTrip()
{
    Pages pages;
    OptionBinder binder(&pages.window);
    Options changed;
    // Builds a value for each option that differs from its default: a Bool is flipped, an
    // ItemIndex goes up by one (0 becomes 1), any other Int by 7, a Double by 1.25, and a text
    // becomes "#$".
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        switch (d.type) {
        case OptionType::Bool: changed.set(d.name, !d.defaultValue.toBool()); break;
        case OptionType::Int:
            changed.set(d.name, d.defaultValue.toInt() + (d.name.endsWith(QLatin1String("ItemIndex")) ? 1 : 7));
            break;
        case OptionType::Double: changed.set(d.name, d.defaultValue.toDouble() + 1.25); break;
        case OptionType::Text: changed.set(d.name, QStringLiteral("#$")); break;
        }
    }
    // The three XML radio buttons are one choice.
    changed.set(QStringLiteral("RadioXMLNodes.Checked"), false);
    changed.set(QStringLiteral("RadioXMLAttributes.Checked"), false);
    changed.set(QStringLiteral("RadioXMLBoth.Checked"), true);
    // So are the three of the text of translation files.
    changed.set(QStringLiteral("RadioTranslationSource.Checked"), false);
    changed.set(QStringLiteral("RadioTranslationTarget.Checked"), false);
    changed.set(QStringLiteral("RadioTranslationBoth.Checked"), true);
    // The repetition boxes are coupled: a checked "text statistics" checks "repetitions".
    changed.set(QStringLiteral("BoxAnalyzeTextStatistics.Checked"), true);
    // The currency field keeps only a short upper-case code, so it gets a value it can hold.
    changed.set(QStringLiteral("EditCurrency.Text"), QStringLiteral("USD"));
    binder.apply(changed);
    // Frame options have no control here and would not round-trip, so they are skipped in the
    // comparison.
    const Options read = binder.snapshot();
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (kFrameOptions.contains(d.name))
            continue;
        QVERIFY2(read.get(d.name) == changed.get(d.name),
                 qPrintable(QStringLiteral("%1: %2 != %3").arg(d.name, read.get(d.name).toString(),
                                                               changed.get(d.name).toString())));
    }
}

void OptionsTest::couplings_data()
{
    // The setup string is a list of "name=0" or "name=1" items separated by semicolons, each
    // applied through the binder as "name.Checked".
    QTest::addColumn<QString>("setup");     // "Box=0/1;..." set by code first
    QTest::addColumn<QString>("action");    // the box whose state then changes
    QTest::addColumn<bool>("byClick");
    // The expected string is a list of "name:checked,enabled" items separated by semicolons, with
    // each state written as 0 or 1.
    QTest::addColumn<QString>("expected");  // "Box:checked,enabled;..."

    // Each case is added twice, once by mouse and once by code, so the couplings must react the
    // same way to both.
    for (bool click : {true, false}) {
        const char* how = click ? "click" : "code";
        QTest::addRow("text statistics off enables repetitions (%s)", how)
            << "" << "BoxAnalyzeTextStatistics" << click
            << "BoxAnalyzeTextStatistics:0,1;BoxAnalyzeSentencesRepetitions:1,1";
        // Example: statistics and repetitions both start off; turning statistics on leaves it
        // enabled and forces repetitions checked but disabled, "1,0".
        QTest::addRow("text statistics on checks and disables repetitions (%s)", how)
            << "BoxAnalyzeTextStatistics=0;BoxAnalyzeSentencesRepetitions=0" << "BoxAnalyzeTextStatistics" << click
            << "BoxAnalyzeTextStatistics:1,1;BoxAnalyzeSentencesRepetitions:1,0";
        QTest::addRow("repetitions off disables text statistics (%s)", how)
            << "BoxAnalyzeTextStatistics=0" << "BoxAnalyzeSentencesRepetitions" << click
            << "BoxAnalyzeTextStatistics:0,0;BoxAnalyzeSentencesRepetitions:0,1";
        QTest::addRow("automatic analysis off disables both (%s)", how)
            << "BoxAnalyzeTextStatistics=0" << "BoxAutoAnalyzeFiles" << click
            << "BoxAnalyzeTextStatistics:0,0;BoxAnalyzeSentencesRepetitions:1,0";
        QTest::addRow("automatic analysis on: repetitions enabled when statistics off (%s)", how)
            << "BoxAutoAnalyzeFiles=0;BoxAnalyzeTextStatistics=0" << "BoxAutoAnalyzeFiles" << click
            << "BoxAnalyzeTextStatistics:0,1;BoxAnalyzeSentencesRepetitions:1,1";
        QTest::addRow("charts off greys chart and axis titles (%s)", how)
            << "" << "BoxExcelIncludeCharts" << click
            << "BoxExcelIncludeChartTitles:1,0;BoxExcelIncludeChartAxis:1,0";
        QTest::addRow("charts on again (%s)", how)
            << "BoxExcelIncludeCharts=0" << "BoxExcelIncludeCharts" << click
            << "BoxExcelIncludeChartTitles:1,1;BoxExcelIncludeChartAxis:1,1";
    }
}

void OptionsTest::couplings()
{
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(bool, byClick);
    QFETCH(QString, expected);
    Pages pages;
    // The window is shown so that mouse clicks reach the check box.
    pages.window.show();
    OptionBinder binder(&pages.window);
    for (const QString& s : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        binder.setValue(s.section(QLatin1Char('='), 0, 0) + QStringLiteral(".Checked"), s.section(QLatin1Char('='), 1) == QLatin1String("1"));
    auto* box = pages.window.findChild<QCheckBox*>(action);
    QVERIFY(box);
    if (byClick) {
        // A disabled box ignores the mouse, so it is enabled before the click; the coupling then
        // sets its own enabled states.
        box->setEnabled(true);  // the user can only click an enabled box
        // Clicking 8 pixels from the left edge at mid height hits the check indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    } else {
        // By code the box is set to the opposite of its current state, which is the change a click
        // would make.
        binder.setValue(action + QStringLiteral(".Checked"), !box->isChecked());
    }
    for (const QString& e : expected.split(QLatin1Char(';'))) {
        const auto* b = pages.window.findChild<QCheckBox*>(e.section(QLatin1Char(':'), 0, 0));
        QVERIFY(b);
        const QString state = e.section(QLatin1Char(':'), 1);
        // Checked and enabled are written as 0 or 1 and compared with the expected text, for
        // example "1,0".
        QCOMPARE(QStringLiteral("%1,%2").arg(int(b->isChecked())).arg(int(b->isEnabled())), state);
    }
}

void OptionsTest::couplingRunsOnlyOnChange()
{
    Pages pages;
    OptionBinder binder(&pages.window);
    auto* repetitions = pages.get<QCheckBox>("BoxAnalyzeSentencesRepetitions");
    auto* statistics = pages.get<QCheckBox>("BoxAnalyzeTextStatistics");
    // At the start statistics is checked, so repetitions is disabled.
    QVERIFY(!repetitions->isEnabled());  // design state: follows the checked "text statistics"
    repetitions->setEnabled(true);
    // Setting the state the box already has does not fire the coupling, so the repetitions box
    // stays enabled even though the coupling would disable it.
    statistics->setChecked(true);  // already checked: nothing runs
    QVERIFY(repetitions->isEnabled());
}

void OptionsTest::changeSignalNamesTheOption()
{
    Pages pages;
    OptionBinder binder(&pages.window);
    // The spy records one optionChanged per change, in order; its first argument is the option's
    // name as control name and property.
    QSignalSpy spy(&binder, &OptionBinder::optionChanged);
    pages.get<QComboBox>("ComboRatingType")->setCurrentIndex(2);
    pages.get<QLineEdit>("EditCurrency")->setText(QStringLiteral("USD"));
    pages.get<QDoubleSpinBox>("EditRate")->setValue(0.5);
    pages.get<RadioGroup>("RadioXMLTags")->setItemIndex(1);
    pages.get<QPlainTextEdit>("MemoXMLTags")->setPlainText(QStringLiteral("title"));
    QStringList names;
    for (const auto& args : spy)
        names << args.at(0).toString();
    // Each kind of control reports under the property it binds: ItemIndex for a combo box and a
    // RadioGroup, Text for edits, Value for the number edit.
    QCOMPARE(names, (QStringList{QStringLiteral("ComboRatingType.ItemIndex"), QStringLiteral("EditCurrency.Text"),
                                 QStringLiteral("EditRate.Value"), QStringLiteral("RadioXMLTags.ItemIndex"),
                                 QStringLiteral("MemoXMLTags.Text")}));
    QCOMPARE(binder.snapshot().itemIndex("RadioXMLTags"), 1);
    QCOMPARE(binder.snapshot().value("EditRate"), 0.5);
}

void OptionsTest::delimiterEditsRefuseKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // The field starts with ".!?"; symbols typed after it are appended in order.
    QTest::newRow("punctuation and symbols accepted") << ";:*" << ".!?;:*";
    QTest::newRow("letters, digits and spaces refused") << "a1 ;Z" << ".!?;";
    // The "!" is already present and the second ";" duplicates the first, so only one ";" is
    // added.
    QTest::newRow("a character already present refused") << "!;;" << ".!?;";
}

void OptionsTest::delimiterEditsRefuseKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    Pages pages;
    auto* edit = pages.get<QLineEdit>("EditSentenceDelimiters");
    // Keys are typed at the end of the existing text.
    edit->setCursorPosition(edit->text().size());
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), result);
    // Control keys are not filtered, so Backspace still removes the last character.
    QTest::keyClick(edit, Qt::Key_Backspace);  // control keys still work
    QCOMPARE(edit->text(), result.chopped(1));
}

void OptionsTest::currencyIsUpperCaseAndShort()
{
    Pages pages;
    auto* edit = pages.get<QLineEdit>("EditCurrency");
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("usdx"));
    // Typed letters become upper case and only the first three are kept, so "usdx" becomes "USD".
    QCOMPARE(edit->text(), QStringLiteral("USD"));
}

void OptionsTest::numberEditsShowTwoToFourDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0.08") << 0.08 << "0.08";
    QTest::newRow("0.5") << 0.5 << "0.50";
    QTest::newRow("3") << 3.0 << "3.00";
    QTest::newRow("0.12345 rounds to four places") << 0.12345 << "0.1235";
    QTest::newRow("19.125") << 19.125 << "19.125";
}

void OptionsTest::numberEditsShowTwoToFourDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, shown);
    // The C locale fixes "." as the decimal point; the default locale is restored afterwards so
    // later tests see the system locale again.
    QLocale::setDefault(QLocale::c());
    NumberEdit edit(0, 1e9, 4, 2);
    edit.setLocale(QLocale::c());
    // The shown text has at least two decimals and at most four: 0.5 is padded to "0.50", 0.12345
    // rounds to "0.1235", and 19.125 keeps its three decimals.
    edit.setValue(value);
    QCOMPARE(edit.text(), shown);
    QLocale::setDefault(QLocale::system());
}

void OptionsTest::formatsPageShowsItsSubPages()
{
    Pages pages;
    auto* tabs = pages.get<QTabWidget>("PageControlFormats");
    QStringList shown;
    // Only visible tabs are collected, so a tab whose page exists but is hidden does not appear in
    // the list.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            shown << tabs->tabText(i);
    // "&&" in a tab text shows a single "&" instead of marking a shortcut letter.
    QCOMPARE(shown, (QStringList{QStringLiteral("MS Word"), QStringLiteral("MS Excel"), QStringLiteral("MS PowerPoint"),
                                 QStringLiteral("MS Publisher"), QStringLiteral("Open office && Star Office"),
                                 QStringLiteral("XML"), QStringLiteral("Translation files"),
                                 QStringLiteral("Program sources")}));
    // The HTML page exists as a widget even though its tab is not among the visible ones.
    QVERIFY(pages.window.findChild<QWidget*>(QStringLiteral("TabHTML")));

    // Showing the Excel page greys the chart boxes when "Charts" is off, however it got there.
    auto* charts = pages.get<QCheckBox>("BoxExcelIncludeCharts");
    {
        // The signal blocker turns "Charts" off without running the coupling, so the chart boxes
        // stay enabled until the Excel page is shown.
        QSignalBlocker quiet(charts);
        charts->setChecked(false);
    }
    QVERIFY(pages.get("BoxExcelIncludeChartTitles")->isEnabled());
    // Showing the Excel page applies the state of "Charts" again, so both chart boxes become
    // disabled.
    tabs->setCurrentWidget(pages.get("TabExcel"));
    QVERIFY(!pages.get("BoxExcelIncludeChartTitles")->isEnabled());
    QVERIFY(!pages.get("BoxExcelIncludeChartAxis")->isEnabled());
}

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
