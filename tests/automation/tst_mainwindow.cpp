// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine over the real main window: its option pages through the binder with their
// couplings, its list and statistics panel, its tray.
#include "BusClient.h"
#include "EngineService.h"
#include "StalledOffice.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"
#include "shell/AutomationHost.h"
#include "shell/MainWindow.h"
#include "stats/StatsPanel.h"
#include "testpaths.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>

using namespace tw::automation;
using tw::gui::TfrmMain;

namespace {

// TW_TEST_DATA_DIR is a string literal, joined with "/word/" at compile time before the file name
// is appended.
QString wordFile(const char* name)
{
    return QStringLiteral(TW_TEST_DATA_DIR "/word/") + QLatin1String(name);
}

} // namespace

// One window, engine service and bus client serve every slot in declaration order. Options one
// slot sets therefore stay set for the next, and couplingsOfTheWindowRun first sets the values it
// depends on.
class TestMainWindowEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPropertyIsAControlOfTheWindow_data();
    void everyPropertyIsAControlOfTheWindow();
    void couplingsOfTheWindowRun();
    void xmlSettingsAreTheWindowsRadios();
    void analysisDisablesTheWindowAndLeavesItsList();
    void statisticsOfFilesAddedInTheWindow();
    void trayFromAClient();

private:
    // Null when the binder has no control of that name or the control is not a button. Most
    // callers dereference the result directly.
    QAbstractButton* box(const QString& control) const
    {
        return qobject_cast<QAbstractButton*>(m_window->binder()->control(control));
    }

    std::unique_ptr<TfrmMain> m_window;
    std::unique_ptr<EngineService> m_service;
    std::unique_ptr<BusClient> m_client;
    QTemporaryDir m_tmp;
};

void TestMainWindowEngine::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session");
    // The tray is made usable so that trayFromAClient can hide the window into it.
    m_window = std::make_unique<TfrmMain>();
    m_window->setTrayUsable(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The engine drives the real main window through an AutomationHost built over it, not a test
    // window.
    m_service = std::make_unique<EngineService>(new tw::gui::AutomationHost(m_window.get()), false);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    m_client = std::make_unique<BusClient>(QStringLiteral("client"));
    QVERIFY(m_tmp.isValid());
}

// The objects are torn down in reverse order of creation: the client first, then the service whose
// host refers to the window, then the window.
void TestMainWindowEngine::cleanupTestCase()
{
    m_client.reset();
    m_service.reset();
    m_window.reset();
}

// One data row per entry of Engine::optionProperties, each row named after its property.
void TestMainWindowEngine::everyPropertyIsAControlOfTheWindow_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("control");
    for (const auto& [property, control] : Engine::optionProperties())
        QTest::newRow(qPrintable(property)) << property << control;
}

// Each box is flipped and then set back, so the window ends as it began. Every step checks three
// views of one option: the box, the bus getter, and the binder's snapshot.
void TestMainWindowEngine::everyPropertyIsAControlOfTheWindow()
{
    QFETCH(QString, property);
    QFETCH(QString, control);
    QAbstractButton* b = box(control);
    QVERIFY2(b, "the window has no such check box");
    const bool before = b->isChecked();
    for (bool value : {!before, before}) {
        QCOMPARE(m_client->set(property, value).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(b->isChecked(), value);
        QCOMPARE(m_client->get(property).toBool(), value);
        // What the next analysis of the window reads.
        QCOMPARE(m_window->binder()->snapshot().checked(control.toLatin1().constData()), value);
    }
}

// The rules checked are these. Repetitions off disables the statistics box. Statistics on forces
// repetitions on and locks its box. AutoAnalyzeFiles off disables the statistics box.
void TestMainWindowEngine::couplingsOfTheWindowRun()
{
    m_client->set(QStringLiteral("AutoAnalyzeFiles"), true);
    m_client->set(QStringLiteral("AnalyzeTextStatistics"), false);
    QVERIFY(box(QStringLiteral("BoxAnalyzeSentencesRepetitions"))->isEnabled());

    m_client->set(QStringLiteral("AnalyzeSentencesRepetitions"), false);
    QVERIFY(!box(QStringLiteral("BoxAnalyzeTextStatistics"))->isEnabled());
    m_client->set(QStringLiteral("AnalyzeSentencesRepetitions"), true);
    QVERIFY(box(QStringLiteral("BoxAnalyzeTextStatistics"))->isEnabled());

    // Statistics on takes repetitions with it and locks them on.
    m_client->set(QStringLiteral("AnalyzeSentencesRepetitions"), false);
    m_client->set(QStringLiteral("AnalyzeTextStatistics"), true);
    QVERIFY(m_client->get(QStringLiteral("AnalyzeSentencesRepetitions")).toBool());
    QVERIFY(!box(QStringLiteral("BoxAnalyzeSentencesRepetitions"))->isEnabled());

    m_client->set(QStringLiteral("AutoAnalyzeFiles"), false);
    QVERIFY(!box(QStringLiteral("BoxAnalyzeTextStatistics"))->isEnabled());
    m_client->set(QStringLiteral("AutoAnalyzeFiles"), true);
    QVERIFY(box(QStringLiteral("BoxAnalyzeTextStatistics"))->isEnabled());
}

void TestMainWindowEngine::xmlSettingsAreTheWindowsRadios()
{
    // The array index is the property value: 0 attributes, 1 nodes, 2 both. The order 0, 2, 1
    // leaves the value at 1 before the out-of-range test.
    const char* radios[] = {"RadioXMLAttributes", "RadioXMLNodes", "RadioXMLBoth"};
    for (int value : {0, 2, 1}) {
        m_client->set(QStringLiteral("XMLSettings"), value);
        QVERIFY(box(QLatin1String(radios[value]))->isChecked());
        QCOMPARE(m_client->get(QStringLiteral("XMLSettings")).toInt(), value);
    }
    // 5 is outside 0..2. The value read back is 1, the last one set, and the Nodes radio stays
    // checked.
    m_client->set(QStringLiteral("XMLSettings"), 5);
    QCOMPARE(m_client->get(QStringLiteral("XMLSettings")).toInt(), 1);
    QVERIFY(box(QStringLiteral("RadioXMLNodes"))->isChecked());
}

void TestMainWindowEngine::analysisDisablesTheWindowAndLeavesItsList()
{
    // StalledOffice keeps the analysis from finishing until release. This keeps the window
    // disabled long enough for the test to check it.
    StalledOffice office;
    QDBusPendingCall slow = m_client->start(QStringLiteral("AnalyzeFile"), {office.document()});
    QTRY_VERIFY(!m_window->isEnabled());
    // After 300 ms the call must still be pending, so the disabled window belongs to the running
    // analysis.
    QTest::qWait(300);
    QVERIFY(!slow.isFinished());
    office.release();
    QVERIFY(BusClient::finish(slow));
    QVERIFY(m_window->isEnabled());
    // The document could not be read: an error, and no row of the window's list.
    QCOMPARE(slow.reply().type(), QDBusMessage::ErrorMessage);
    QVERIFY(slow.reply().errorName().startsWith(QStringLiteral("Tallywise.Error.")));
    QCOMPARE(m_window->session().ListRecords.size(), 0);
}

void TestMainWindowEngine::statisticsOfFilesAddedInTheWindow()
{
    QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), 0), QStringLiteral("N/A"));  // an empty list
    // Adding the files starts a batch in the window. The wait allows it up to 120000 ms, and the
    // controls may unlock only after it finishes, hence the polling check.
    m_window->addFiles({wordFile("report.docx"), wordFile("notes.docx")});
    QVERIFY(m_window->batch()->waitForFinished(120000));
    QTRY_VERIFY(!m_window->controlsLocked());
    QCOMPARE(m_window->session().ListRecords.size(), 2);

    // Bus statistic ids paired with the panel edit that shows the same value. Ids 5, 6 and 18 are
    // checked against the session totals instead, and id 10 is expected to be empty.
    const QList<std::pair<int, const char*>> shown = {
        {0, "EditWordCount"}, {1, "EditWordCountWithNums"}, {2, "EditPercentOfNums"}, {3, "EditCharCount"},
        {4, "EditCharsWithSpacesCount"}, {7, "EditLineCount"}, {8, "EditSentenceCount"}, {9, "EditPageCount"},
        {20, "EditSentencesRepetitions"}};
    for (const auto& [id, edit] : shown) {
        QLineEdit* e = m_window->statsPanel()->edit(edit);
        QVERIFY2(e, edit);
        QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), id), e->text());
    }
    // A positive word count keeps the loop above from passing on two empty fields.
    QVERIFY(m_client->text(QStringLiteral("GetStatistics"), 0).toInt() > 0);
    const tw::TotalsDisplay& t = m_window->session().Totals;
    QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), 5), QString::number(t.TotalSpacesRedundant));
    QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), 6), QString::number(t.TotalSpacesInNumbers));
    QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), 18), t.WordsRepetitions);
    QCOMPARE(m_client->text(QStringLiteral("GetStatistics"), 10), QString());
}

// Both tray calls must return a plain reply, and the window's visibility and tray flag must follow
// each call.
void TestMainWindowEngine::trayFromAClient()
{
    QCOMPARE(m_client->call(QStringLiteral("MinimizeToTray")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(m_window->isHidden());
    QVERIFY(m_window->hiddenInTray());
    QCOMPARE(m_client->call(QStringLiteral("RestoreFromTray")).type(), QDBusMessage::ReplyMessage);
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->hiddenInTray());
}

QTEST_MAIN(TestMainWindowEngine)
#include "tst_mainwindow.moc"
