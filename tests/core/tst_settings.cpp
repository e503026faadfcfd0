// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The options registry and the settings file's value forms.
#include "settings/Options.h"
#include "settings/SettingsFile.h"
#include "counting/Pricing.h"
#include "counting/TextCounter.h"

#include <stdexcept>

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void registryDefaults();
    void setByNameOrControl();
    void extendedValues_data();
    void extendedValues();
    void mainSectionRules();
    void saveAndRestore();
};

// Checks default values straight from the options registry, with no settings file involved.
void SettingsTest::registryDefaults()
{
    const Options o;
    QCOMPARE(o.text("EditSentenceDelimiters"), QStringLiteral(".!?"));
    QCOMPARE(o.text("EditWordConnectors"), QStringLiteral("_@"));
    QCOMPARE(o.text("EditInvoiceFile"), QStringLiteral("Invoice.dot"));
    QCOMPARE(o.value("EditRate"), 0.08);
    QCOMPARE(o.value("EditLineLen"), 55.0);
    QCOMPARE(o.itemIndex("ComboRatingType"), 5);
    QCOMPARE(o.tag("ListWords"), 1);
    QVERIFY(o.checked("BoxWordIncludeHeaders"));
    QVERIFY(!o.checked("BoxWordExcludeFields"));
    QVERIFY(o.checked("RadioXMLNodes"));
    QVERIFY(!o.checked("BoxAutoSaveContent"));
    int stored = 0;
    for (const OptionDef& d : OptionsRegistry::instance().all())
        stored += d.stored;
    // Exactly 88 registry entries are marked as stored in the settings file.
    QCOMPARE(stored, 88);
    // A check box's settings key is its name with "_Checked" appended.
    QCOMPARE(OptionsRegistry::instance().find(QStringLiteral("BoxWordExcludeFields"))->settingsKey(),
             QStringLiteral("BoxWordExcludeFields_Checked"));
}

void SettingsTest::setByNameOrControl()
{
    Options o;
    // set accepts either a bare name or "Name.Property". Boolean text such as "false" or "Y" is
    // parsed.
    QVERIFY(o.set(QStringLiteral("BoxWordIncludeHeaders"), QStringLiteral("false")));
    QVERIFY(!o.checked("BoxWordIncludeHeaders"));
    QVERIFY(o.set(QStringLiteral("EditRate.Value"), QStringLiteral("0.5")));
    QCOMPARE(o.value("EditRate"), 0.5);
    QVERIFY(o.set(QStringLiteral("BoxConfirmExit"), QStringLiteral("Y")));
    QVERIFY(o.checked("BoxConfirmExit"));
    QString error;
    // Text that is not a boolean is rejected, and the previous value stays.
    QVERIFY(!o.set(QStringLiteral("BoxConfirmExit"), QStringLiteral("maybe"), &error));
    QVERIFY(o.checked("BoxConfirmExit"));
    // A bare name is refused when the control has more than one property, as PageControl does. The
    // "Name.Property" form then selects one.
    QVERIFY(!o.set(QStringLiteral("PageControl"), QStringLiteral("1"), &error));  // two properties: ambiguous
    QVERIFY(o.set(QStringLiteral("PageControl.Tag"), QStringLiteral("12")));
    QVERIFY(!o.set(QStringLiteral("NoSuchBox"), QStringLiteral("1"), &error));
    // The error text for an unknown control names that control.
    QVERIFY(error.contains(QStringLiteral("NoSuchBox")));
    // Typed keys read what the names read; a misspelt name fails instead of reading false.
    QCOMPARE(o.checked(opt::BoxConfirmExit), o.checked("BoxConfirmExit"));
    QCOMPARE(o.tag(opt::PageControlTag), 12);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, o.checked("BoxWordIncludeHeader"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, o.value("EditRates"));
    QVERIFY(!o.get(QStringLiteral("NoSuchBox.Checked")).isValid());
    // The counting and pricing structures start from the registry's defaults.
    const PricingOptions p;
    QCOMPARE(p.lineLen, 55.0);
    QCOMPARE(p.ratingType, int(RateWordsNumbers));
    QCOMPARE(p.pageUnit, int(PageCharactersSpaces));
    QCOMPARE(p.currency, QStringLiteral("EUR"));
    const CountOptions c;
    QCOMPARE(c.sentenceDelimiters, QStringLiteral(".!?"));
    // Both structures start from the same defaults as the registry, e.g. a line length of 55.
    QVERIFY(c.analyzeRepetitions && !c.countHanAsWords);
}

void SettingsTest::extendedValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("hex");
    // Each value has one fixed 20-hex-digit text form. The test checks that encoding gives it and
    // decoding gives back the value.
    QTest::newRow("1") << 1.0 << "0000000000000080FF3F";
    QTest::newRow("0") << 0.0 << "00000000000000000000";
    QTest::newRow("55") << 55.0 << "00000000000000DC0440";
    QTest::newRow("-2") << -2.0 << "000000000000008000C0";
}

void SettingsTest::extendedValues()
{
    QFETCH(double, value);
    QFETCH(QString, hex);
    QCOMPARE(EncodeExtended(value), hex);
    double back = 99;
    QVERIFY(DecodeExtended(hex, &back));
    QCOMPARE(back, value);
    // Values without a table row must still round-trip exactly.
    for (double v : {0.08, 0.1234, 19.0, 1024.0}) {
        double r = 0;
        QVERIFY(DecodeExtended(EncodeExtended(v), &r));
        QCOMPARE(r, v);
    }
    QVERIFY(!DecodeExtended(QStringLiteral("0000000000000080FF3"), &back));  // 19 digits
}

// ApplyMainSettings reads the [frmMain] section only when FormVersion is 16. Under version 15 the
// stored check box is ignored and the default stays.
void SettingsTest::mainSectionRules()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tallywise.ini"));
    auto writeIni = [&](const QByteArray& body) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(body);
    };
    writeIni("[frmMain]\r\nFormVersion=15\r\nBoxConfirmExit_Checked=TRUE\r\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    Options old;
    ApplyMainSettings(ini, old);
    QVERIFY(!old.checked("BoxConfirmExit"));

    // Each bad entry is skipped on its own while the valid ones still apply: a 19-digit tax and a
    // non-numeric item index keep their defaults.
    writeIni("[frmMain]\r\nFormVersion=16\r\nBoxConfirmExit_Checked=Y\r\nEditRate_Value=0000000000000080FF3F\r\n"
             "EditTax_Value=0000000000000080FF3\r\nEditCurrency_Text=USD\r\nComboRatingType_ItemIndex=x\r\n");
    QVERIFY(ini.load(path));
    Options o;
    ApplyMainSettings(ini, o);
    QVERIFY(o.checked("BoxConfirmExit"));
    QCOMPARE(o.value("EditRate"), 1.0);
    QCOMPARE(o.value("EditTax"), 0.0);            // 19 hex digits: ignored
    QCOMPARE(o.text("EditCurrency"), QStringLiteral("USD"));
    QCOMPARE(o.itemIndex("ComboRatingType"), 5);  // not a number: default stays
}

// Stores options as typed values rather than text, saves them, loads them into a new IniFile, and
// applies them to fresh Options.
void SettingsTest::saveAndRestore()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tallywise.ini"));
    Options o;
    o.set(QStringLiteral("EditRate"), 0.125);
    o.set(QStringLiteral("EditSentenceDelimiters"), QStringLiteral(".;"));
    o.set(QStringLiteral("BoxPPTIncludeNotes"), false);
    IniFile ini;
    StoreMainSettings(o, ini);
    QVERIFY(ini.save(path));
    IniFile again;
    QVERIFY(again.load(path));
    // StoreMainSettings writes FormVersion 16, the version ApplyMainSettings accepts.
    QCOMPARE(again.value(QStringLiteral("frmMain"), QStringLiteral("FormVersion")), QStringLiteral("16"));
    Options r;
    ApplyMainSettings(again, r);
    QCOMPARE(r.value("EditRate"), 0.125);
    QCOMPARE(r.text("EditSentenceDelimiters"), QStringLiteral(".;"));
    QVERIFY(!r.checked("BoxPPTIncludeNotes"));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
