// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the report window tests share: a process of their own for the generated report and
// the trash, waiting for the preview, and reading the shown page back from its document.

#include "MainWindowTest.h"

#include "reports/ReportController.h"
#include "reports/ReportPreviewPage.h"
#include "reports/ReportSettingsPage.h"

#include <QApplication>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace twtest {

// Before the application exists: the report file and the desktop trash go to folders of this
// run (parallel tests would otherwise share the one report file), and the browser's sandbox,
// which refuses to start as root, is off.
inline void prepareReportTestEnvironment(QTemporaryDir& dir)
{
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The trash of the file system the templates are on: beside them.
    const QString home = qEnvironmentVariable("TALLYWISE_HOME", dir.path());
    qputenv("TALLYWISE_HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral("xdg-data")).toLocal8Bit());
    QDir().mkpath(QDir(home).filePath(QStringLiteral("xdg-data")));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Waits until the preview has shown a report generated after now (true) or the time is up.
inline bool waitForReport(tw::gui::TfrmMain& w, const std::function<void()>& change, int timeoutMs = 60000)
{
    QSignalSpy shown(w.report(), &tw::gui::ReportController::reportShown);
    change();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (!shown.isEmpty() && !w.report()->busy() && !w.controlsLocked() && !w.batch()->isRunning())
            return shown.last().value(0).toBool();
        QTest::qWait(20);
    }
    return false;
}

// The result of a script run in the page (in the program's own world: page scripts are off).
inline QVariant runScript(QWebEngineView* view, const QString& script, int timeoutMs = 20000)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < timeoutMs)
        QTest::qWait(10);
    if (!done)
        qWarning("script did not answer: %s", qPrintable(script));
    return result;
}

inline QWebEngineView* previewView(tw::gui::TfrmMain& w)
{
    return w.reportPreview()->view();
}

// The text of each row of the report's table, cells joined by "|".
inline QStringList reportRows(tw::gui::TfrmMain& w)
{
    return runScript(previewView(w),
                     QStringLiteral("Array.from(document.querySelectorAll('tr')).map(r => "
                                    "Array.from(r.cells).map(c => c.textContent.trim()).join('|'))"))
        .toStringList();
}

inline void showPage(tw::gui::TfrmMain& w, const char* objectName)
{
    QWidget* page = w.pages()->findChild<QWidget*>(QLatin1String(objectName));
    QVERIFY(page);
    if (w.pages()->isHidden())
        w.toggleLowerPanel();
    w.pages()->setCurrentWidget(page);
}

} // namespace twtest

// A QtTest main that prepares the environment before the application is made.
#define TW_REPORT_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir environment;                                                                                     \
        twtest::prepareReportTestEnvironment(environment);                                                             \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
