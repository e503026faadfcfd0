// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a client pays for the automation service: AnalyzeFile and the 24 GetFileStatistic calls
// on one document against a running Tallywise, next to the same analysis done in this process
// (the work the CLI does for that file). Run on a bus of its own (automation_roundtrip.sh).
// Usage: tw-bench-automation SERVER_PROGRAM DOCUMENT [ROUNDS]
#include "StartMode.h"
#include "counting/Records.h"
#include "workflow/Pipeline.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tw;
using namespace tw::automation;

namespace {

// Sorts a copy and returns the element at size/2. For an even count this is the upper of the two
// middle values: with 4 values it is index 2. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sorts a copy and takes index size*9/10, capped at size-1. With 50 values that is index 45, with
// 5 values index 4, with 1 value index 0. An empty vector gives 0.
double percentile90(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 9 / 10)];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: tw-bench-automation SERVER_PROGRAM DOCUMENT [ROUNDS]\n");
        return 2;
    }
    const QString server = QString::fromLocal8Bit(argv[1]);
    const QString document = QString::fromLocal8Bit(argv[2]);
    // A given count below 5, including text that atoi reads as 0, is raised to 5. Without the
    // argument 50 rounds are run.
    const int rounds = argc > 3 ? std::max(5, std::atoi(argv[3])) : 50;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus (run under dbus-run-session)\n");
        return 2;
    }

    // The same analysis in this process, as the CLI runs it for one file.
    std::vector<double> local;
    // One session is reused for every round and cleared before each analysis. Its state after the
    // last round is what the bus results are checked against at the end.
    AnalysisSession session;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        session.ClearStatistics();
        session.AnalyzeFile(document);
        local.push_back(t.nsecsElapsed() / 1e6);
    }

    QProcess process;
    process.start(server, {QStringLiteral("-Embedding")});
    QElapsedTimer started;
    started.start();
    // Polls every 20 ms until the server owns the bus name. It gives up after 30 s, or as soon as
    // the started process is no longer running.
    while (!bus.interface()->isServiceRegistered(kBusName).value()) {
        if (started.elapsed() > 30000 || process.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "the server did not start\n");
            return 1;
        }
        QThread::msleep(20);
    }
    const double startMs = started.elapsed();

    // Each call blocks for up to 120 s and returns either the reply or an error message.
    auto call = [&bus](const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kBusName, kObjectPath, kInterfaceName, method);
        m.setArguments(args);
        return bus.call(m, QDBus::Block, 120000);
    };
    std::vector<double> trips;
    std::vector<double> analyses;
    QStringList columns;
    // Runs three extra rounds and drops them (i < 3), so trips and analyses each end with exactly
    // rounds entries.
    for (int i = 0; i < rounds + 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (call(QStringLiteral("AnalyzeFile"), {document}).type() != QDBusMessage::ReplyMessage)
            return 1;
        // Read before the statistic calls, so this is AnalyzeFile alone, while the trip time read
        // later also covers the 24 GetFileStatistic calls.
        const double analysed = t.nsecsElapsed() / 1e6;
        // Cleared every round, so after the loop columns holds the last round's answers, indexed
        // by column id.
        columns.clear();
        for (int id = 0; id < kListColumnCount; ++id)
            columns << call(QStringLiteral("GetFileStatistic"), {id}).arguments().value(0).toString();
        if (i >= 3) {  // the first rounds warm the server up
            trips.push_back(t.nsecsElapsed() / 1e6);
            analyses.push_back(analysed);
        }
    }
    // Asks the server to exit, then waits up to 10 s for the process to end.
    call(QStringLiteral("Quit"), {});
    process.waitForFinished(10000);

    // Only the file name and word count of the last bus round are compared with the in-process
    // session.
    const bool same = columns.at(ColFileName) == session.GetFileStatistic(ColFileName)
                      && columns.at(ColWords) == session.GetFileStatistic(ColWords);
    std::printf("document: %s (%s words)\n", qPrintable(document), qPrintable(columns.at(ColWords)));
    std::printf("server start (-Embedding until the name is owned): %.0f ms\n", startMs);
    std::printf("analysis in process (median of %d):             %7.2f ms\n", rounds, median(local));
    std::printf("AnalyzeFile + 24 GetFileStatistic over the bus:    %7.2f ms median, %.2f ms p90\n", median(trips),
                percentile90(trips));
    std::printf("  of which AnalyzeFile:                            %7.2f ms median\n", median(analyses));
    // This is a difference of two medians, not the median of per-round differences.
    std::printf("cost of the bus over the analysis itself:          %7.2f ms (limit 20 ms)\n",
                median(trips) - median(local));
    std::printf("same columns as in process: %s\n", same ? "yes" : "NO");
    // The exit status is 0 only when both compared columns match.
    return same ? 0 : 1;
}
