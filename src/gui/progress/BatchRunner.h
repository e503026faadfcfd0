// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the session's long commands (adding, refreshing, analysing) on a worker thread so the
// window stays live, and is the session's host: what the core reports from the worker is
// collected and handed to the interface thread in batches a few dozen times a second;
// questions wait for the user's answer on the interface thread. Calls made on the interface
// thread itself (removing rows, sorting, checking) are delivered at once.

#include "batch/Host.h"
#include "workflow/Totals.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWaitCondition>
#include <functional>

class QThread;

namespace tw {
class AnalysisSession;
}

namespace tw::gui {

// What the progress panel shows.
struct ProgressState {
    QString message;          // LabelProgress
    QString fileName;         // the file being read (full path)
    qint64 position = 0;      // Bar1
    qint64 maximum = 0;
    qint64 fileStart = 0;     // the bar's Tag: where the current file's own progress starts
};

class BatchRunner : public QObject, public tw::IHost {
    Q_OBJECT
public:
    explicit BatchRunner(tw::AnalysisSession& session, QObject* parent = nullptr);
    ~BatchRunner() override;

    // Runs job on the worker thread; the session belongs to it until finished() (the caller
    // has set the options and locked the window). False while another job runs.
    bool start(std::function<void()> job);
    bool isRunning() const { return m_thread != nullptr; }
    // Stops the batch after the current file; the file being read gets no row.
    void cancel();
    bool cancelling() const { return m_cancelling; }
    // Waits for the running job while events keep being processed; false on timeout.
    bool waitForFinished(int timeoutMs);

    // The left Alt key, as it was when the batch started.
    void setLeftAltPressed(bool pressed) { m_leftAlt = pressed; }

    // Answers on the interface thread; the frame sets them (null: the host's default answer).
    std::function<tw::FileFormatDecision(const QString& fileName)> askFileFormat;
    std::function<bool(const QString& question)> askYesNo;
    std::function<tw::AbortRetryIgnore(const QString& question)> askAbortRetryIgnore;
    std::function<void(const QString& pendingText, const QString& details)> reportError;
    std::function<void(tw::MessageKind kind, const QString& text)> notice;

    ProgressState progressState() const;

    // IHost, called by the core on the worker thread (or on this thread for short commands).
    void DoProgress(const QString& message, qint64 position, qint64 maximum) override;
    void DoFileProgress(qint64 position, qint64 maximum) override;
    qint64 ProgressPosition() const override;
    bool LeftAltIsPressed() override { return m_leftAlt; }
    void ShowFileName(const QString& path) override;
    void RowAdded(int index) override;
    void RowsChanged() override;
    void TotalsChanged(const tw::TotalsDisplay& totals) override;
    void StatisticsChanged() override;
    tw::FileFormatDecision AskFileFormat(const QString& fileName) override;
    void ReportError(const QString& pendingText, const QString& details) override;
    void Notice(tw::MessageKind kind, const QString& text) override;
    bool AskYesNo(const QString& question) override;
    tw::AbortRetryIgnore AskAbortRetryIgnore(const QString& question) override;

signals:
    void rowsAppended(const QVector<tw::TListRecord>& rows);
    void rowsReset(const QVector<tw::TListRecord>& rows);
    void totalsChanged(const tw::TotalsDisplay& totals);
    void statisticsChanged();
    void progressChanged(const tw::gui::ProgressState& state);
    void finished();

private:
    bool onWorker() const;
    void deliver();            // interface thread: pending results to the signals
    void jobDone();
    // Runs question on the interface thread and waits for it; false when the batch is torn down.
    bool askOnInterfaceThread(const std::function<void()>& question);

    tw::AnalysisSession& m_session;
    QThread* m_thread = nullptr;
    QTimer m_pump;
    bool m_leftAlt = false;
    bool m_cancelling = false;

    mutable QMutex m_mutex;
    QWaitCondition m_answered;
    bool m_tearingDown = false;
    // Results from the worker not yet delivered, in order.
    struct Event {
        bool reset = false;  // the whole list (rows) replaces the view's
        QVector<tw::TListRecord> rows;
    };
    QVector<Event> m_events;
    bool m_totalsPending = false;
    tw::TotalsDisplay m_totals;
    bool m_statisticsPending = false;
    ProgressState m_progress;
    bool m_progressPending = false;
};

} // namespace tw::gui

Q_DECLARE_METATYPE(tw::gui::ProgressState)
