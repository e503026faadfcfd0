// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the desktop program feels with real batches, measured inside the program:
//  1. 10,000 files added without analysis, then sorted by a number column and by name, then
//     all checked: the time of each step and the process's memory.
//  2. The event loop's latency while a large text is analysed: a 10 ms timer runs during the
//     batch and the longest gaps between its ticks are reported; then the time from "Cancel"
//     to the end of the batch.
// Usage: tw-bench-gui [FILES=10000] [TEXT_MB=100]   (QT_QPA_PLATFORM=offscreen by default)

#include "list/FileListModel.h"
#include "list/FileListView.h"
#include "options/OptionBinder.h"
#include "progress/BatchRunner.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using tw::gui::TfrmMain;

namespace {

// Reads VmRSS (current resident size) and VmHWM (peak resident size) from Linux's
// /proc/self/status, keeping their unit text. A line that is absent leaves its value empty.
QString memoryLine()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("memory: unknown");
    QString rss, peak;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            rss = QString::fromLatin1(line.mid(6).trimmed());
        else if (line.startsWith("VmHWM:"))
            peak = QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("resident %1, peak %2").arg(rss, peak);
}

// Returns at once when no batch is running, because batchFinished would then never arrive and the
// nested loop would never end. Otherwise it runs a local event loop until the window reports the
// batch finished.
void waitForBatch(TfrmMain& w)
{
    if (!w.batch()->isRunning())
        return;
    QEventLoop loop;
    QObject::connect(&w, &TfrmMain::batchFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

// Processes pending events for up to 50 ms, so the repaints and queued work an action triggers are
// counted in its timing.
void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void report(const char* what, qint64 ms)
{
    std::printf("%-44s %8lld ms\n", what, static_cast<long long>(ms));
    // Flushed so each figure appears while the later steps are still running.
    std::fflush(stdout);
}

// Each file holds (i*7919) % 10007, so contents differ in length and the character column has a
// real order to sort. For example, i = 2 gives 15838 % 10007 = 5831.
void manyRows(int count)
{
    QTemporaryDir dir;
    std::printf("== %d files added without analysis ==\n", count);
    for (int i = 0; i < count; ++i) {
        QFile f(dir.filePath(QStringLiteral("file%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::number((i * 7919) % 10007));
    }
    TfrmMain w;
    w.resize(1200, 800);
    w.show();
    settle();
    // Automatic analysis is switched off, so adding the folder only lists the rows.
    w.binder()->setValue(QStringLiteral("BoxAutoAnalyzeFiles.Checked"), false);

    QElapsedTimer t;
    t.start();
    w.addFolder(dir.path());
    waitForBatch(w);
    settle();
    report("add folder (rows listed, window repainted)", t.elapsed());
    std::printf("rows: %d\n", w.listModel()->rowCount());

    QHeaderView* header = w.list()->header();
    t.restart();
    // Section 0 is sorted as "File name" below, so a list column id sits one header section
    // further right.
    emit header->sectionClicked(1 + tw::ColCharsSpaces);
    settle();
    report("sort by \"Characters & spaces\"", t.elapsed());
    t.restart();
    // Clicking the same section a second time reverses the order.
    emit header->sectionClicked(1 + tw::ColCharsSpaces);
    settle();
    report("sort again (descending)", t.elapsed());
    t.restart();
    emit header->sectionClicked(0);
    settle();
    report("sort by \"File name\"", t.elapsed());

    // Everything is unchecked first, so the timed "check all" changes every row.
    w.action(QStringLiteral("ACheckNone"))->trigger();
    settle();
    t.restart();
    w.action(QStringLiteral("ACheckAll"))->trigger();
    settle();
    report("check all (totals refreshed)", t.elapsed());
    t.restart();
    w.action(QStringLiteral("ASelectAll"))->trigger();
    settle();
    report("select all", t.elapsed());
    std::printf("%s\n", qPrintable(memoryLine()));
}

void latency(int megabytes)
{
    QTemporaryDir dir;
    std::printf("== event loop while a %d MB text and 20 small files are analysed ==\n", megabytes);
    {
        QFile big(dir.filePath(QStringLiteral("big.txt")));
        big.open(QIODevice::WriteOnly);
        const QByteArray block = QByteArray("Words and more words, 12 numbers, 3.5 sentences. Another one! ").repeated(16384);
        // Whole blocks are written until the target is reached, so the file can exceed the
        // requested size by up to one block.
        for (qint64 written = 0; written < qint64(megabytes) * 1024 * 1024; written += block.size())
            big.write(block);
    }
    for (int i = 0; i < 20; ++i) {
        QFile f(dir.filePath(QStringLiteral("small%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("A short text of a few words. ").repeated(200));
    }
    TfrmMain w;
    w.resize(1200, 800);
    w.show();
    settle();

    QVector<qint64> gaps;
    QElapsedTimer clock;
    // last starts at 0, so the first gap is measured from the start of clock.
    qint64 last = 0;
    QTimer tick;
    tick.setInterval(10);
    // The timer fires on the GUI thread, so a gap well above 10 ms means the event loop was
    // blocked for that long.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        gaps.push_back(now - last);
        last = now;
    });
    clock.start();
    tick.start();
    QElapsedTimer t;
    t.start();
    w.addFolder(dir.path());
    waitForBatch(w);
    tick.stop();
    report("analysis of the folder", t.elapsed());
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.isEmpty()) {
        // gaps is sorted, so at(q) takes index q*size capped at the last element, and gaps.last()
        // is the longest gap.
        const auto at = [&](double q) { return gaps.at(std::min<qsizetype>(gaps.size() - 1, qsizetype(q * gaps.size()))); };
        std::printf("timer ticks: %lld, gap median %lld ms, 99th percentile %lld ms, longest %lld ms (interval 10 ms)\n",
                    static_cast<long long>(gaps.size()), static_cast<long long>(at(0.5)),
                    static_cast<long long>(at(0.99)), static_cast<long long>(gaps.last()));
    }
    std::printf("rows: %d\n", w.listModel()->rowCount());

    // Cancel while the big file is being read.
    w.action(QStringLiteral("ARemoveAll"))->trigger();
    w.addFolder(dir.path());
    QElapsedTimer wait;
    wait.start();
    // Events are processed for 300 ms so the new batch is under way before cancel is called.
    while (wait.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.restart();
    w.batch()->cancel();
    // Only the time cancel() itself takes to return; the second report also includes waiting for
    // the batch to finish.
    const qint64 reacted = t.elapsed();
    waitForBatch(w);
    report("cancel: window reacted", reacted);
    report("cancel: batch ended", t.elapsed());
    std::printf("rows kept: %d\n", w.listModel()->rowCount());
    std::printf("%s\n", qPrintable(memoryLine()));
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the benchmark runs without a display, unless a
    // platform is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Unless already set, TALLYWISE_HOME points at a temporary folder that is created before the
    // application and removed after it.
    if (qEnvironmentVariableIsEmpty("TALLYWISE_HOME"))
        qputenv("TALLYWISE_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    // A count that does not parse becomes 0.
    const int files = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int megabytes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100;
    manyRows(files);
    latency(megabytes);
    return 0;
}
