// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchRunner.h"

#include "workflow/Pipeline.h"
#include "workflow/Progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

namespace tw::gui {

namespace {
// How often results and progress of a running batch reach the window.
constexpr int kDeliveryIntervalMs = 40;
} // namespace

BatchRunner::BatchRunner(tw::AnalysisSession& session, QObject* parent) : QObject(parent), m_session(session)
{
    // The pump drains what the worker has queued, at most once per interval. It runs only between
    // start() and jobDone(), so host calls made on the worker never emit signals themselves.
    m_pump.setInterval(kDeliveryIntervalMs);
    connect(&m_pump, &QTimer::timeout, this, &BatchRunner::deliver);
}

BatchRunner::~BatchRunner()
{
    // With no thread there is no job to stop and no worker waiting for an answer.
    if (!m_thread)
        return;
    {
        QMutexLocker lock(&m_mutex);
        // Setting the flag and waking under the mutex frees a worker blocked in
        // askOnInterfaceThread. It returns false and takes the host's default answer. Otherwise
        // the worker would stay blocked on a question this thread can no longer run, and wait()
        // below would not return.
        m_tearingDown = true;
        m_answered.wakeAll();
    }
    // The session is asked to stop so the job ends early and wait() does not sit through the whole
    // batch.
    m_session.RequestCancel();
    // Joined before deletion, because a QThread must not be destroyed while it still runs.
    m_thread->wait();
    delete m_thread;
}

bool BatchRunner::onWorker() const
{
    // This is true only on the job's own thread. With no job, every caller counts as the interface
    // thread, so host calls deliver at once.
    return m_thread && QThread::currentThread() == m_thread;
}

bool BatchRunner::start(std::function<void()> job)
{
    // One job at a time, because the session belongs to the running worker.
    if (m_thread)
        return false;
    m_cancelling = false;
    {
        // Results left from an earlier batch are dropped, and a pending progress update is marked
        // so the first delivery shows the reset panel state.
        QMutexLocker lock(&m_mutex);
        m_events.clear();
        m_progress = ProgressState();
        m_progressPending = true;
        m_tearingDown = false;
    }
    // The job is moved into the thread's closure. Every exception is swallowed there, so none can
    // end the program from the worker.
    m_thread = QThread::create([job = std::move(job)] {
        try {
            job();
        } catch (...) {
            // The session reports its own failures; nothing may escape the thread.
        }
    });
    m_thread->setObjectName(QStringLiteral("batch"));
    // Queued so that jobDone runs on this object's thread, where it may stop the timer and emit
    // signals.
    connect(m_thread, &QThread::finished, this, &BatchRunner::jobDone, Qt::QueuedConnection);
    // The pump starts before the worker, so deliveries already run when its first reports arrive.
    m_pump.start();
    m_thread->start();
    return true;
}

void BatchRunner::cancel()
{
    // A second request, or one with no batch, does nothing. The flag is cleared again in jobDone.
    if (!m_thread || m_cancelling)
        return;
    m_cancelling = true;
    m_session.RequestCancel();
}

bool BatchRunner::waitForFinished(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // m_thread becomes null only in jobDone, which runs from the queued finished notification.
    // Events must be processed here, or the loop would never end.
    while (m_thread) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Handles up to 20 ms of pending events, then waits briefly on the thread so the loop does
        // not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (m_thread)
            m_thread->wait(5);
    }
    return true;
}

void BatchRunner::jobDone()
{
    // Ignores a notification that arrives when no job, or an unfinished one, is recorded.
    if (!m_thread || !m_thread->isFinished())
        return;
    m_thread->deleteLater();
    // Cleared before finished() is emitted, so isRunning() already reads false for its listeners.
    m_thread = nullptr;
    m_pump.stop();
    // A last delivery after the pump stops flushes what the worker queued after the final tick.
    // Listeners see every row and the last progress before finished().
    deliver();
    m_cancelling = false;
    emit finished();
}

ProgressState BatchRunner::progressState() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress;
}

void BatchRunner::deliver()
{
    // Everything is copied out under the lock, and the signals are emitted with it released. Slots
    // may then call progressState() without deadlock, and the worker is held up only for the copy.
    QVector<Event> events;
    bool totals = false;
    tw::TotalsDisplay t;
    bool statistics = false;
    bool progress = false;
    ProgressState p;
    {
        QMutexLocker lock(&m_mutex);
        events.swap(m_events);
        totals = m_totalsPending;
        t = m_totals;
        statistics = m_statisticsPending;
        progress = m_progressPending;
        p = m_progress;
        m_totalsPending = m_statisticsPending = m_progressPending = false;
    }
    // Events are emitted in arrival order. For example, appended rows A and B, then a reset, then
    // C give rowsAppended([A,B]), rowsReset(all), rowsAppended([C]).
    for (const Event& e : events) {
        if (e.reset)
            emit rowsReset(e.rows);
        else
            emit rowsAppended(e.rows);
    }
    // Totals, statistics and progress keep only their latest value, so several updates between two
    // ticks give one signal.
    if (totals)
        emit totalsChanged(t);
    if (statistics)
        emit statisticsChanged();
    if (progress)
        emit progressChanged(p);
}

void BatchRunner::DoProgress(const QString& message, qint64 position, qint64 maximum)
{
    {
        QMutexLocker lock(&m_mutex);
        m_progress.message = message;
        // A negative position or maximum changes only the text and leaves the bar where it is.
        if (position >= 0 && maximum >= 0) {
            m_progress.position = position;
            m_progress.maximum = maximum;
            // fileStart records where the current file's own progress begins. DoFileProgress
            // measures from it and ProgressPosition returns it.
            m_progress.fileStart = position;
        }
        m_progressPending = true;
    }
    // On the interface thread no pump runs for short commands, so the update is shown at once.
    // From the worker it waits for the next tick.
    if (!onWorker())
        deliver();
}

void BatchRunner::DoFileProgress(qint64 position, qint64 maximum)
{
    QMutexLocker lock(&m_mutex);
    // Unlike the other host calls, this one only marks the update pending. It is shown at the next
    // deliver.
    m_progress.message = tw::FileProgressText(position, maximum);
    m_progress.position = tw::FileProgressBarPosition(m_progress.fileStart, position, maximum);
    m_progressPending = true;
}

qint64 BatchRunner::ProgressPosition() const
{
    QMutexLocker lock(&m_mutex);
    return m_progress.fileStart;
}

void BatchRunner::ShowFileName(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_progress.fileName = path;
    m_progressPending = true;
}

void BatchRunner::RowAdded(int index)
{
    // The worker owns the session's rows now: the copy is taken here, on its thread.
    const tw::TListRecord row = m_session.ListRecords.at(index);
    {
        QMutexLocker lock(&m_mutex);
        // Consecutive appended rows join the last append event, and a reset starts a new one. For
        // example, RowAdded(3) then RowAdded(4) make one event with two rows, still ordered
        // against resets.
        if (m_events.isEmpty() || m_events.last().reset)
            m_events.push_back(Event());
        m_events.last().rows.push_back(row);
    }
    if (!onWorker())
        deliver();
}

void BatchRunner::RowsChanged()
{
    Event e;
    e.reset = true;
    // A reset carries a copy of the whole list. Append events queued before it stay in front of
    // it.
    e.rows = m_session.ListRecords;
    {
        QMutexLocker lock(&m_mutex);
        m_events.push_back(std::move(e));
    }
    if (!onWorker())
        deliver();
}

void BatchRunner::TotalsChanged(const tw::TotalsDisplay& totals)
{
    {
        QMutexLocker lock(&m_mutex);
        m_totals = totals;
        m_totalsPending = true;
    }
    if (!onWorker())
        deliver();
}

void BatchRunner::StatisticsChanged()
{
    {
        QMutexLocker lock(&m_mutex);
        m_statisticsPending = true;
    }
    if (!onWorker())
        deliver();
}

bool BatchRunner::askOnInterfaceThread(const std::function<void()>& question)
{
    // On the interface thread the question is asked directly and always counts as answered.
    if (!onWorker()) {
        question();
        return true;
    }
    bool done = false;
    // The question is queued to the interface thread's event loop, and the worker blocks below
    // until it has run or teardown starts.
    QMetaObject::invokeMethod(
        this,
        [this, &question, &done] {
            // Rows read before the question appear before it.
            deliver();
            question();
            // done is set under the mutex, so the waiting worker cannot miss the wake between its
            // check and its wait.
            QMutexLocker lock(&m_mutex);
            done = true;
            m_answered.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&m_mutex);
    // The loop rides out spurious wakeups. Teardown ends it with done still false.
    while (!done && !m_tearingDown)
        m_answered.wait(&m_mutex);
    return done;
}

tw::FileFormatDecision BatchRunner::AskFileFormat(const QString& fileName)
{
    tw::FileFormatDecision d;
    if (!askFileFormat)
        return d;
    tw::FileFormatDecision answer;
    // The answer is copied into the result only when the question really ran. On teardown the
    // default-constructed decision is returned.
    if (askOnInterfaceThread([&] { answer = askFileFormat(fileName); }))
        d = answer;
    return d;
}

bool BatchRunner::AskYesNo(const QString& question)
{
    if (!askYesNo)
        return false;
    bool yes = false;
    bool answer = false;
    if (askOnInterfaceThread([&] { answer = askYesNo(question); }))
        yes = answer;
    return yes;
}

tw::AbortRetryIgnore BatchRunner::AskAbortRetryIgnore(const QString& question)
{
    // Abort is the answer both without a handler and on teardown.
    tw::AbortRetryIgnore result = tw::AbortRetryIgnore::Abort;
    if (!askAbortRetryIgnore)
        return result;
    tw::AbortRetryIgnore answer = result;
    if (askOnInterfaceThread([&] { answer = askAbortRetryIgnore(question); }))
        result = answer;
    return result;
}

void BatchRunner::ReportError(const QString& pendingText, const QString& details)
{
    if (!reportError)
        return;
    // Errors are not waited for: from the worker they are queued and the worker carries on.
    // deliver() first puts the rows read before the error on view.
    QMetaObject::invokeMethod(this, [this, pendingText, details] {
        deliver();
        reportError(pendingText, details);
    }, onWorker() ? Qt::QueuedConnection : Qt::DirectConnection);
}

void BatchRunner::Notice(tw::MessageKind kind, const QString& text)
{
    if (!notice)
        return;
    // Handled as ReportError is: delivered rows first, then the notice, with no waiting.
    QMetaObject::invokeMethod(this, [this, kind, text] {
        deliver();
        notice(kind, text);
    }, onWorker() ? Qt::QueuedConnection : Qt::DirectConnection);
}

} // namespace tw::gui
