// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report preview with real lists, measured inside the desktop program:
//  1. A list of ROWS counted files: the time from a change (the rate, a check box) to the
//     regenerated report finished loading in the preview, over 20 changes of each kind, and the
//     longest pause of the event loop meanwhile (a 5 ms timer runs throughout).
//  2. A list of BIG files: the time until its report is shown, the number of table rows the
//     page holds, and the longest pause of the event loop while it is generated and loaded.
// Usage: tw-bench-report-preview [ROWS=1000] [BIG=10000]
// (QT_QPA_PLATFORM=offscreen and, as root, QTWEBENGINE_DISABLE_SANDBOX=1 are set by default)

#include "list/FileListModel.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"
#include "reports/ReportController.h"
#include "reports/ReportPreviewPage.h"
#include "reports/ReportGenerator.h"
#include "settings/Paths.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>

using tw::gui::ReportController;
using tw::gui::TfrmMain;

namespace {

// The event loop's longest pause while it runs: a 5 ms timer and the gaps between its ticks.
class LoopWatch {
public:
    LoopWatch()
    {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_tick.start();
    }
    qint64 longest() const { return m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void waitUntil(const std::function<bool()>& done, int timeoutMs = 600000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void waitForBatch(TfrmMain& w)
{
    waitUntil([&] { return !w.batch()->isRunning() && !w.controlsLocked(); });
}

// The time from change() to the next report shown (and nothing else pending).
qint64 timeToShown(TfrmMain& w, const std::function<void()>& change)
{
    int shown = 0;
    auto c = QObject::connect(w.report(), &ReportController::reportShown, [&] { ++shown; });
    QElapsedTimer t;
    t.start();
    change();
    waitUntil([&] { return shown > 0 && !w.report()->busy(); });
    const qint64 ms = t.elapsed();
    QObject::disconnect(c);
    return ms;
}

QVariant runScript(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    waitUntil([&] { return done; }, 60000);
    return result;
}

QStringList makeFiles(const QTemporaryDir& dir, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("document %1.txt").arg(i, 5, 10, QLatin1Char('0')));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("Words of document ") + QByteArray::number(i) + ". A second sentence, 12 words long.");
        paths << path;
    }
    return paths;
}

void line(const char* what, const QString& value)
{
    std::printf("%-52s %s\n", what, qPrintable(value));
    std::fflush(stdout);
}

QString stats(QVector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("median %1 ms, 90th %2 ms, max %3 ms")
        .arg(v.at(v.size() / 2))
        .arg(v.at(qMin(v.size() - 1, v.size() * 9 / 10)))
        .arg(v.last());
}

TfrmMain* openWindow(const QStringList& files)
{
    auto* w = new TfrmMain;
    w->resize(1200, 900);
    w->show();
    QElapsedTimer t;
    t.start();
    w->addFiles(files);
    waitForBatch(*w);
    line("files counted", QStringLiteral("%1 rows, %2 ms").arg(w->listModel()->rowCount()).arg(t.elapsed()));
    return w;
}

void changes(int rows)
{
    std::printf("== preview of %d rows after a change ==\n", rows);
    QTemporaryDir dir;
    TfrmMain* w = openWindow(makeFiles(dir, rows));
    // The first report also starts the browser.
    waitUntil([&] { return w->reportPreview()->hasReport() && !w->report()->busy(); });
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();

    auto* rate = w->findChild<QDoubleSpinBox*>(QStringLiteral("EditRate"));
    LoopWatch watch;
    watch.start();
    QVector<qint64> rateTimes, checkTimes;
    for (int i = 0; i < 20; ++i)
        rateTimes << timeToShown(*w, [&] { rate->setValue(i % 2 ? 0.08 : 0.09); });
    const qint64 rateLoop = watch.longest();
    tw::gui::FileListModel* m = w->listModel();
    watch.start();
    for (int i = 0; i < 20; ++i)
        checkTimes << timeToShown(*w, [&] {
            // One row unchecked, then checked again.
            m->setData(m->index(i / 2, 0), i % 2 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        });
    // The two halves: generation alone (the worker's part) and loading alone (the browser's).
    QVector<qint64> generation, loading;
    const tw::ReportSettings rs = tw::ReportSettings::fromOptions(w->binder()->snapshot(), w->session().Totals);
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        tw::GenerateReport(w->session().ListRecords, 0, 0, rs, QString(), dir.filePath(QStringLiteral("bench.htm")));
        generation << t.elapsed();
        loading << timeToShown(*w, [&] { w->reportPreview()->showReport(tw::Paths::reportFilePath()); });
    }
    line("generation alone (on the worker)", stats(generation));
    line("loading the written report alone", stats(loading));
    line("rate changed -> report shown", stats(rateTimes));
    line("  longest event-loop pause", QStringLiteral("%1 ms").arg(rateLoop));
    line("check box changed -> report shown", stats(checkTimes));
    line("  longest event-loop pause", QStringLiteral("%1 ms").arg(watch.longest()));
    delete w;
}

void bigList(int rows)
{
    std::printf("== a report of %d rows ==\n", rows);
    QTemporaryDir dir;
    TfrmMain* w = openWindow(makeFiles(dir, rows));
    LoopWatch watch;
    watch.start();
    const qint64 ms = timeToShown(*w, [&] { w->report()->ARefresfReportExecute(); });
    line("refresh -> report shown", QStringLiteral("%1 ms").arg(ms));
    line("  longest event-loop pause", QStringLiteral("%1 ms").arg(watch.longest()));
    QFile report(w->reportPreview()->view()->url().toLocalFile());
    line("report file", QStringLiteral("%1 MB").arg(double(report.size()) / 1048576.0, 0, 'f', 1));
    const int tableRows = runScript(w->reportPreview()->view(), QStringLiteral("document.querySelectorAll('tr').length")).toInt();
    line("table rows in the page (header and totals included)", QString::number(tableRows));
    delete w;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("TALLYWISE_HOME"))
        qputenv("TALLYWISE_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int big = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    if (rows > 0)
        changes(rows);
    if (big > 0)
        bigList(big);
    return 0;
}
