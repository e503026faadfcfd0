// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's section of Tallywise.ini: every option control -> file -> control, the
// command-line program reading the same file alike, version and value rules, placement, and a
// file that survives a process killed while it writes.
#include "options/OptionBinder.h"
#include "options/OptionPages.h"
#include "settings/FormStorage.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"
#include "settings/WindowSettings.h"
#include "stats/AnalysisPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QAction>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <csignal>

using namespace tw;
using namespace tw::gui;

namespace {

// A main window with every option control: the option pages and fields, and stand-ins named
// like the frame's list, panels and menu actions.
class Host : public QWidget {
public:
    // Builds the widget tree that OptionBinder binds. It holds all option pages and fields, plus
    // plain widgets and checkable actions with a Tag property, under the names that the main
    // window's storage reads.
    Host()
    {
        setObjectName(QStringLiteral("TfrmMain"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(createGeneralPage(this));
        l->addWidget(createFormatsPage(this));
        l->addWidget(createPricingFields(this));
        l->addWidget(createReportSettingsFields(this));
        l->addWidget(new AnalysisPage(this));  // the grid and memory fields of the analysis
        // Tag starts at 0 everywhere. It is then set to 1 on the word and sentence lists, so the
        // saved Tag values differ between widgets.
        for (const char* name : {"List", "ListWords", "ListSentences", "PanelLower", "PageControl"}) {
            auto* w = new QWidget(this);
            w->setObjectName(QLatin1String(name));
            w->setProperty("Tag", 0);
        }
        findChild<QWidget*>(QStringLiteral("ListWords"))->setProperty("Tag", 1);
        findChild<QWidget*>(QStringLiteral("ListSentences"))->setProperty("Tag", 1);
        findChild<QWidget*>(QStringLiteral("PanelLower"))->resize(100, 269);
        for (const char* name : {"AViewStyleList", "AViewStyleReport", "AToolbarTop", "AToolbarBottom", "AToolbarOff",
                                 "AMinimizeToTray", "AToggleLowerPanel"}) {
            auto* a = new QAction(this);
            a->setObjectName(QLatin1String(name));
            a->setCheckable(true);
            a->setProperty("Tag", 0);
        }
        // Report view and top toolbar start checked.
        findChild<QAction*>(QStringLiteral("AViewStyleReport"))->setChecked(true);
        findChild<QAction*>(QStringLiteral("AToolbarTop"))->setChecked(true);
        // Created after all controls and actions exist. everyOptionRoundTripsThroughTheFile
        // requires unboundOptions() to be empty for this tree.
        binder = new OptionBinder(this, this);
    }
    OptionBinder* binder;
};

// Every option set away from its default (the XML radio buttons stay one choice).
Options changedOptions()
{
    Options o;
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        // Only stored options are changed and compared. Options that are not stored are left at
        // their defaults.
        if (!d.stored)
            continue;
        switch (d.type) {
        case OptionType::Bool: o.set(d.name, !d.defaultValue.toBool()); break;
        case OptionType::Int:
            // ItemIndex options move by 1 and other integers by 7. For example, a default index of
            // 0 becomes 1, and a default of 10 becomes 17.
            o.set(d.name, d.defaultValue.toInt() + (d.name.endsWith(QLatin1String("ItemIndex")) ? 1 : 7));
            break;
        // 0.3125 is 5/16, which is exact in binary, so a restored double can be compared with ==.
        case OptionType::Double: o.set(d.name, d.defaultValue.toDouble() + 0.3125); break;
        // ';' and '#' start comments in many INI readers, so this text checks that they are kept
        // as part of the value.
        case OptionType::Text: o.set(d.name, QStringLiteral(";:#")); break;
        }
    }
    // Flipping each radio button on its own could leave a group with more or fewer than one
    // checked. These lines set each group to exactly one.
    o.set(QStringLiteral("RadioXMLNodes.Checked"), false);
    o.set(QStringLiteral("RadioXMLAttributes.Checked"), false);
    o.set(QStringLiteral("RadioXMLBoth.Checked"), true);
    o.set(QStringLiteral("RadioTranslationSource.Checked"), false);
    o.set(QStringLiteral("RadioTranslationTarget.Checked"), false);
    o.set(QStringLiteral("RadioTranslationBoth.Checked"), true);
    o.set(QStringLiteral("BoxAnalyzeTextStatistics.Checked"), true);  // checks "repetitions" with it
    // Fixed values replace the generic ones here, including a file name with spaces and a
    // non-ASCII letter.
    o.set(QStringLiteral("EditCurrency.Text"), QStringLiteral("USD"));
    o.set(QStringLiteral("EditInvoiceFile.Text"), QStringLiteral("Rechnung für Kunden.docx"));
    o.set(QStringLiteral("EditTax.Value"), 19.0);
    o.set(QStringLiteral("EditDiscount.Value"), 12.5);
    o.set(QStringLiteral("ComboRatingType.ItemIndex"), 4);
    o.set(QStringLiteral("PageControl.Visible"), true);
    return o;
}

// Writes the text as UTF-8 over any previous file, then reloads SettingsStore so that the next
// restore reads the new content. A failing QVERIFY returns only from this helper, and the caller
// carries on.
void writeIni(const QString& text)
{
    QFile f(Paths::settingsFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    SettingsStore::reload();
}

QString logText()
{
    QFile f(Paths::logFilePath());
    // Returns empty when there is no log file, which damagedFileGivesDefaultsAndALogLine treats as
    // "nothing logged".
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Child mode for --save-loop. Each pass sets the currency to X0 through X9 (i % 10) and saves, so
// successive files differ. The loop returns 1 only when a save fails; otherwise it runs until the
// parent kills it.
int saveLoop()
{
    // Saves the settings again and again until killed.
    Host host;
    Options o = changedOptions();
    for (int i = 0;; ++i) {
        o.set(QStringLiteral("EditCurrency.Text"), QStringLiteral("X%1").arg(i % 10));
        host.binder->apply(o);
        if (!saveMainWindow(&host, host.binder))
            return 1;
    }
}

} // namespace

class FormStorageTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyOptionRoundTripsThroughTheFile();
    void commandLineReadsTheSameOptions();
    void firstStartAndOlderVersionKeepDefaults_data();
    void firstStartAndOlderVersionKeepDefaults();
    void valueForms_data();
    void valueForms();
    void damagedFileGivesDefaultsAndALogLine_data();
    void damagedFileGivesDefaultsAndALogLine();
    void windowSizeFromHeightValue();
    void placementNeverOffEveryScreen_data();
    void placementNeverOffEveryScreen();
    void minimumHeightFollowsThePages();
    void killedWriterNeverLeavesAHalfFile();
    void otherWindowsKeepTheirTexts();
    void otherWindowsFollowTheirVersion();

private:
    QTemporaryDir m_home;
};

void FormStorageTest::init()
{
    // Every test starts with no settings or log file under the shared home, and SettingsStore is
    // reloaded to match.
    qputenv("TALLYWISE_HOME", m_home.path().toLocal8Bit());
    QFile::remove(Paths::settingsFilePath());
    QFile::remove(Paths::logFilePath());
    SettingsStore::reload();
}

void FormStorageTest::everyOptionRoundTripsThroughTheFile()
{
    const Options changed = changedOptions();
    {
        // Host lives in its own scope, so the values are read back by a second Host built from
        // scratch.
        Host host;
        QCOMPARE(host.binder->unboundOptions(), QStringList());
        host.binder->apply(changed);
        QVERIFY(saveMainWindow(&host, host.binder));
    }
    IniFile ini;
    QVERIFY(ini.load(Paths::settingsFilePath()));
    QCOMPARE(ini.value(QStringLiteral("frmMain"), QStringLiteral("FormVersion")), QStringLiteral("16"));

    // Reloaded so that restoreMainWindow reads the file that was just written.
    SettingsStore::reload();
    Host again;
    restoreMainWindow(&again, again.binder);
    const Options read = again.binder->snapshot();
    int compared = 0;
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (!d.stored)
            continue;
        // Each stored option needs its own key in [frmMain] and must come back equal to the
        // changed value.
        QVERIFY2(ini.contains(QStringLiteral("frmMain"), d.settingsKey()), qPrintable(d.settingsKey()));
        QVERIFY2(read.get(d.name) == changed.get(d.name),
                 qPrintable(QStringLiteral("%1: %2 after restore, %3 saved")
                                .arg(d.name, read.get(d.name).toString(), changed.get(d.name).toString())));
        ++compared;
    }
    // The test expects exactly 88 stored options, so adding or removing a stored option changes
    // this count.
    QCOMPARE(compared, 88);
}

void FormStorageTest::commandLineReadsTheSameOptions()
{
    const QString cli = qEnvironmentVariable("TALLYWISE_CLI");
    // Skips unless TALLYWISE_CLI names the command-line program.
    if (cli.isEmpty())
        QSKIP("TALLYWISE_CLI is not set (run through ctest)");
    // A text on which the counting and pricing options all make a difference.
    const QString text = m_home.filePath(QStringLiteral("sample.txt"));
    {
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Alpha beta; gamma 12 delta3: the end! Mail a@b now. 漢字 and 한국. Alpha beta; again?\n").toUtf8());
    }
    Options o;
    o.set(QStringLiteral("EditSentenceDelimiters.Text"), QStringLiteral(";:"));
    o.set(QStringLiteral("EditWordConnectors.Text"), QStringLiteral("-"));
    o.set(QStringLiteral("BoxCountWordWithNumsAsNums.Checked"), true);
    o.set(QStringLiteral("BoxCountHanAsWords.Checked"), true);
    o.set(QStringLiteral("BoxCaseSensitiveStats.Checked"), true);
    o.set(QStringLiteral("ComboRatingType.ItemIndex"), 3);
    o.set(QStringLiteral("EditPageSize.Value"), 7.5);
    o.set(QStringLiteral("ComboPageSize.ItemIndex"), 4);
    o.set(QStringLiteral("EditRate.Value"), 1.2345);
    o.set(QStringLiteral("EditTax.Value"), 19.0);
    o.set(QStringLiteral("EditDiscount.Value"), 10.0);
    o.set(QStringLiteral("EditCurrency.Text"), QStringLiteral("USD"));
    Host host;
    host.binder->apply(o);
    QVERIFY(saveMainWindow(&host, host.binder));

    // Runs count with JSON output and --quiet, with the extra arguments before the text file, and
    // returns standard output only.
    auto run = [&](const QStringList& extra) -> QString {
        QProcess p;
        p.start(cli, QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"),
                                 QStringLiteral("--quiet")} +
                         extra + QStringList{text});
        p.waitForFinished(60000);
        // The results only: notes on stderr (keys of the window's placement) are the CLI's own.
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // The file the window wrote, against every option given one by one as the window holds it.
    QStringList given;
    const Options shown = host.binder->snapshot();
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (!d.stored)
            continue;
        const QVariant v = shown.get(d.name);
        // Doubles are printed with 17 significant digits so the given value is the same double the
        // window holds. For example, 1.2345 prints as 1.2344999999999999. Booleans are given as
        // TRUE or FALSE.
        const QString value = d.type == OptionType::Double ? QString::number(v.toDouble(), 'g', 17)
                              : d.type == OptionType::Bool ? (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                                                           : v.toString();
        given << QStringLiteral("--option") << d.name + QLatin1Char('=') + value;
    }
    const QString fromFile = run({QStringLiteral("--settings"), Paths::settingsFilePath()});
    const QString fromOptions = run(given);
    QVERIFY2(fromFile.contains(QLatin1String("\"totals\"")), qPrintable(fromFile));
    // The result from the saved file must equal the result from the options given one by one, and
    // the run with no options must give a different result.
    QCOMPARE(fromFile, fromOptions);
    QVERIFY2(fromFile != run({}), "the options should change the result");
    QVERIFY2(fromFile.contains(QLatin1String("USD")), qPrintable(fromFile));
}

void FormStorageTest::firstStartAndOlderVersionKeepDefaults_data()
{
    QTest::addColumn<QString>("ini");
    QTest::newRow("no file") << QString();
    QTest::newRow("version 15") << "[frmMain]\r\nFormVersion=15\r\nBoxConfirmExit_Checked=TRUE\r\nEditCurrency_Text=USD\r\n";
    QTest::newRow("no version") << "[frmMain]\r\nBoxConfirmExit_Checked=TRUE\r\nEditCurrency_Text=USD\r\n";
}

void FormStorageTest::firstStartAndOlderVersionKeepDefaults()
{
    QFETCH(QString, ini);
    // A null QString, as opposed to an empty one, means "no file at all": init has already removed
    // the file.
    if (!ini.isNull())
        writeIni(ini);
    Host host;
    const Options before = host.binder->snapshot();
    restoreMainWindow(&host, host.binder);
    // The file says TRUE and USD, yet the defaults false and EUR remain. Sections at version 15 or
    // with no version are therefore ignored.
    QVERIFY(!host.binder->value(QStringLiteral("BoxConfirmExit.Checked")).toBool());
    QCOMPARE(host.binder->value(QStringLiteral("EditCurrency.Text")).toString(), QStringLiteral("EUR"));
    // Not just those two: every option must equal its value from before the restore.
    for (const OptionDef& d : OptionsRegistry::instance().all())
        QVERIFY2(host.binder->value(d.name) == before.get(d.name), qPrintable(d.name));
    // The next save writes the current layout's version.
    QVERIFY(saveMainWindow(&host, host.binder));
    IniFile written;
    QVERIFY(written.load(Paths::settingsFilePath()));
    QCOMPARE(written.value(QStringLiteral("frmMain"), QStringLiteral("FormVersion")), QStringLiteral("16"));
}

void FormStorageTest::valueForms_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QVariant>("expected");
    // The key is the option name with '.' changed to '_'. Y counts as true and no as false, while
    // maybe leaves the default. The EditRate rows contrast 20 hex digits, which are read as 1.0,
    // with 19 digits, which are ignored and leave 0.08.
    QTest::newRow("Y is true") << "BoxConfirmExit_Checked" << "Y" << "BoxConfirmExit.Checked" << QVariant(true);
    QTest::newRow("no is false") << "BoxWordIncludeHeaders_Checked" << "no" << "BoxWordIncludeHeaders.Checked" << QVariant(false);
    QTest::newRow("maybe leaves the default") << "BoxConfirmExit_Checked" << "maybe" << "BoxConfirmExit.Checked" << QVariant(false);
    QTest::newRow("rate 1") << "EditRate_Value" << "0000000000000080FF3F" << "EditRate.Value" << QVariant(1.0);
    QTest::newRow("19 hex digits are ignored") << "EditRate_Value" << "000000000000080FF3F" << "EditRate.Value" << QVariant(0.08);
    QTest::newRow("tag") << "List_Tag" << "513" << "List.Tag" << QVariant(513);
    QTest::newRow("item index") << "ComboPageSize_ItemIndex" << "3" << "ComboPageSize.ItemIndex" << QVariant(3);
    QTest::newRow("text as it stands") << "EditSentenceDelimiters_Text" << ".;" << "EditSentenceDelimiters.Text" << QVariant(QStringLiteral(".;"));
}

void FormStorageTest::valueForms()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, option);
    QFETCH(QVariant, expected);
    // For example, the first row writes "BoxConfirmExit_Checked=Y" under a version 16 section.
    writeIni(QStringLiteral("[frmMain]\r\nFormVersion=16\r\n%1=%2\r\n").arg(key, stored));
    Host host;
    restoreMainWindow(&host, host.binder);
    QCOMPARE(host.binder->value(option), expected);
}

void FormStorageTest::damagedFileGivesDefaultsAndALogLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("logged");
    // 4096 random bytes, different on every run, which must still give the defaults and a log
    // line.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(QRandomGenerator::global()->bounded(256));
    QTest::newRow("binary garbage") << binary << true;
    QTest::newRow("cut inside a value")
        << QByteArray("[frmMain]\r\nFormVersion=16\r\nEditRate_Value=00000000000000\r\nBoxConfirmExit_Checked=TR") << true;
    // An empty file gives the defaults without any log line.
    QTest::newRow("empty") << QByteArray() << false;
}

void FormStorageTest::damagedFileGivesDefaultsAndALogLine()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, logged);
    {
        QFile f(Paths::settingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The raw bytes are written unconverted, so the store sees exactly this content.
        f.write(content);
    }
    SettingsStore::reload();
    Host host;
    // A default-constructed Options provides the reference default values.
    const Options defaults;
    restoreMainWindow(&host, host.binder);
    for (const OptionDef& d : OptionsRegistry::instance().all())
        QVERIFY2(host.binder->value(d.name) == defaults.get(d.name), qPrintable(d.name));
    const QString log = logText();
    QCOMPARE(!log.isEmpty(), logged);
    // For the cut file, the log must name both the shortened rate and the broken boolean key.
    if (QTest::currentDataTag() == QLatin1String("cut inside a value"))
        QVERIFY2(log.contains(QLatin1String("EditRate_Value")) && log.contains(QLatin1String("BoxConfirmExit_Checked")),
                 qPrintable(log));
}

void FormStorageTest::windowSizeFromHeightValue()
{
    // Settings pages collapsed: the window may be lower than 673 (the test screen is small).
    writeIni(QStringLiteral("[frmMain]\r\nFormVersion=16\r\nPageControl_Visible=FALSE\r\nHeight=%1\r\n")
                 .arg(640 * 10000 + 455));
    Host host;
    // The minimum size is lowered so 640 by 455 is not enlarged. minimumHeightFollowsThePages
    // shows 423 with the pages hidden, which is still below 455.
    host.setMinimumSize(100, 100);
    restoreMainWindow(&host, host.binder);
    QCOMPARE(host.size(), QSize(640, 455));
    host.resize(700, 500);
    QVERIFY(saveMainWindow(&host, host.binder));
    IniFile ini;
    QVERIFY(ini.load(Paths::settingsFilePath()));
    QCOMPARE(ini.value(QStringLiteral("frmMain"), QStringLiteral("Height")), QString::number(700 * 10000 + 500));
}

void FormStorageTest::placementNeverOffEveryScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("applied");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("on the screen") << QRect(screen.topLeft() + QPoint(20, 30), QSize(300, 200)) << true;
    QTest::newRow("beyond the right edge") << QRect(screen.topRight() + QPoint(50, 10), QSize(300, 200)) << false;
    // The rectangle starts 100 pixels in from the bottom-right corner but is 300 wide and 300
    // high, so about 200 pixels fall off both edges. That must be rejected.
    QTest::newRow("bottom right corner off") << QRect(screen.bottomRight() - QPoint(100, 100), QSize(300, 300)) << false;
    // A zero-sized rectangle at an on-screen position is rejected too.
    QTest::newRow("empty") << QRect(screen.topLeft() + QPoint(20, 30), QSize(0, 0)) << false;
}

void FormStorageTest::placementNeverOffEveryScreen()
{
    QFETCH(QRect, stored);
    QFETCH(bool, applied);
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    // NormPos holds left, top, right, bottom, where right is left plus width. For example,
    // position 20,30 with size 300 by 200 on a screen at 0,0 gives 20,30,320,230. PixelsPerInch is
    // the primary screen's logical DPI, rounded.
    writeIni(QStringLiteral("[frmMain]\r\nFormVersion=16\r\nShowCmd=1\r\nFlags=0\r\nPixelsPerInch=%1\r\n"
                            "MinMaxPos=-1,-1,-1,-1\r\nNormPos=%2,%3,%4,%5\r\n")
                 .arg(dpi)
                 .arg(stored.left())
                 .arg(stored.top())
                 .arg(stored.left() + stored.width())
                 .arg(stored.top() + stored.height()));
    Host host;
    // A known start geometry, so a rejected placement shows up as this position and width
    // unchanged.
    host.setGeometry(10, 10, 250, 150);
    const QRect before = host.geometry();
    restoreMainWindow(&host, host.binder);
    // (The window's minimum height for the settings pages may make it taller than stored.)
    QCOMPARE(host.geometry().topLeft(), applied ? stored.topLeft() : before.topLeft());
    QCOMPARE(host.width(), applied ? stored.width() : before.width());
}

void FormStorageTest::minimumHeightFollowsThePages()
{
    writeIni(QStringLiteral("[frmMain]\r\nFormVersion=16\r\nPageControl_Visible=FALSE\r\n"));
    Host host;
    restoreMainWindow(&host, host.binder);
    QCOMPARE(host.minimumHeight(), 423);
    writeIni(QStringLiteral("[frmMain]\r\nFormVersion=16\r\nPageControl_Visible=TRUE\r\n"));
    // The same Host is restored a second time, so its minimum height must be raised from the value
    // set by the earlier restore.
    restoreMainWindow(&host, host.binder);
    QCOMPARE(host.minimumHeight(), 673);
}

void FormStorageTest::killedWriterNeverLeavesAHalfFile()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TALLYWISE_HOME"), m_home.path());
    // Twelve kills at random points, each between 5 and 80 ms after the first save appeared.
    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-loop")});
        QVERIFY(writer.waitForStarted());
        // Until the first save, then a little longer: the kill lands anywhere in a save.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Paths::settingsFilePath()), 20000);
        QTest::qWait(QRandomGenerator::global()->bounded(5, 80));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());

        IniFile ini;
        // After every kill, the file must load complete: version 16, a currency from one of the
        // passes, every stored key and Height. A save must therefore never leave a partly written
        // file under this name.
        QVERIFY(ini.load(Paths::settingsFilePath()));
        QCOMPARE(ini.value(QStringLiteral("frmMain"), QStringLiteral("FormVersion")), QStringLiteral("16"));
        QVERIFY(ini.value(QStringLiteral("frmMain"), QStringLiteral("EditCurrency_Text")).startsWith(QLatin1Char('X')));
        for (const OptionDef& d : OptionsRegistry::instance().all())
            if (d.stored)
                QVERIFY2(ini.contains(QStringLiteral("frmMain"), d.settingsKey()), qPrintable(d.settingsKey()));
        QVERIFY(ini.contains(QStringLiteral("frmMain"), QStringLiteral("Height")));
    }
    // No temporary files are left behind beside it.
    const QStringList left = QDir(m_home.path()).entryList({QStringLiteral("Tallywise.ini*")}, QDir::Files);
    // Allows the settings file plus at most one other file whose name starts with Tallywise.ini.
    QVERIFY2(left.size() <= 2, qPrintable(left.join(QLatin1Char(' '))));
}

void FormStorageTest::otherWindowsKeepTheirTexts()
{
    // Two lines, Cyrillic letters and a backslash, all of which must survive storage unchanged.
    const QString comments = QStringLiteral("Двe строки\nsecond line with a \\ backslash");
    {
        QWidget analysis;
        auto* start = new QLineEdit(QStringLiteral(" {"), &analysis);
        start->setObjectName(QStringLiteral("EditCustomBlockStart"));
        auto* box = new QCheckBox(&analysis);
        box->setObjectName(QStringLiteral("BoxBlockMatchCase"));
        box->setChecked(true);
        // The save() calls go to SettingsStore, and flush() must succeed in writing them to the
        // file.
        customTextAnalysisStorage().save(&analysis);
        QWidget scrubber;
        auto* title = new QLineEdit(QStringLiteral("タイトル — Ünïcode"), &scrubber);
        title->setObjectName(QStringLiteral("EditTitle"));
        auto* memo = new QPlainTextEdit(comments, &scrubber);
        memo->setObjectName(QStringLiteral("EditComments"));
        tagscrubberStorage().save(&scrubber);
        QVERIFY(SettingsStore::flush());
    }
    SettingsStore::reload();
    // The key stored is EditCustomTextBlockStart, although the widget is named
    // EditCustomBlockStart. The text " {" is stored in double quotes so its leading space is kept.
    QCOMPARE(SettingsStore::ini().value(QStringLiteral("frmCustomTextAnalysis"), QStringLiteral("EditCustomTextBlockStart")),
             QStringLiteral("\" {\""));
    // Fresh widgets with empty values, so the restored values can only come from the file.
    QWidget analysis;
    auto* start = new QLineEdit(&analysis);
    start->setObjectName(QStringLiteral("EditCustomBlockStart"));
    auto* box = new QCheckBox(&analysis);
    box->setObjectName(QStringLiteral("BoxBlockMatchCase"));
    QVERIFY(customTextAnalysisStorage().restore(&analysis));
    QCOMPARE(start->text(), QStringLiteral(" {"));
    QVERIFY(box->isChecked());
    QWidget scrubber;
    auto* title = new QLineEdit(&scrubber);
    title->setObjectName(QStringLiteral("EditTitle"));
    auto* memo = new QPlainTextEdit(&scrubber);
    memo->setObjectName(QStringLiteral("EditComments"));
    QVERIFY(tagscrubberStorage().restore(&scrubber));
    QCOMPARE(title->text(), QStringLiteral("タイトル — Ünïcode"));
    QCOMPARE(memo->toPlainText(), comments);
}

void FormStorageTest::otherWindowsFollowTheirVersion()
{
    // The template builder's version is 0: a section without FormVersion still applies; the
    // custom text analysis wants version 1.
    writeIni(QStringLiteral("[frmNewReportTemplate]\r\nBox3_Checked=TRUE\r\n[frmCustomTextAnalysis]\r\n"
                            "FormVersion=0\r\nBoxRemoveSpaces_Checked=TRUE\r\n"));
    QWidget builder;
    auto* box3 = new QCheckBox(&builder);
    box3->setObjectName(QStringLiteral("Box3"));
    // restore returns true for the builder's section, which has no FormVersion, and false for the
    // analysis section at version 0, which leaves its box unchecked.
    QVERIFY(newReportTemplateStorage().restore(&builder));
    QVERIFY(box3->isChecked());
    QWidget analysis;
    auto* spaces = new QCheckBox(&analysis);
    spaces->setObjectName(QStringLiteral("BoxRemoveSpaces"));
    QVERIFY(!customTextAnalysisStorage().restore(&analysis));
    QVERIFY(!spaces->isChecked());
}

int main(int argc, char** argv)
{
    // QApplication is created before the argument check, so the --save-loop child can build
    // widgets.
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--save-loop") == 0)
        return saveLoop();
    FormStorageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formstorage.moc"
