// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelBatch.h"

#include "extraction/office/libreoffice/ConvertedDocument.h"

#include "workflow/ExportedText.h"
#include "workflow/Progress.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace tw {

namespace {

constexpr qint32 kUnset = std::numeric_limits<qint32>::min();

// Put into each file's context before extraction: a Word extraction replaces all six counts,
// so anything else afterwards means this file set them.
TOfficeCounts unsetOfficeCounts() { return {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}; }
bool isUnset(const TOfficeCounts& c)
{
    return c.Words == kUnset && c.Characters == kUnset && c.CharactersWithSpaces == kUnset && c.Lines == kUnset
        && c.Paragraphs == kUnset && c.Pages == kUnset;
}

using HostCall = std::function<void(IHost&)>;

// One file in flight: what its thread produced, and what it waits for.
struct Job {
    QString path;
    // Messages of the file, shown in order when the calling thread reaches it.
    std::vector<HostCall> events;
    // A question that needs the real host; the thread waits until it was answered.
    HostCall question;
    bool questionPending = false;
    bool done = false;
    std::atomic<qint64> filePosition{-1};
    std::atomic<qint64> fileMaximum{0};

    ProcessOutcome outcome = ProcessOutcome::Failed;
    QString error;
    QString exportedText;  // export of extracted text: this file's text
    TWordStats stats;
    bool counted = false;
    bool extractionFailed = false;
    QString failureReason;
    QString pendingErrorText;
    bool officeCountsSet = false;
    TOfficeCounts officeCounts;
    FrequencyTable words;
    FrequencyTable sentences;
    QStringList sentenceTexts;  // with CollectSentences
    std::shared_ptr<const TextPartCounts> parts;
};

// Shared between the calling thread and the reading threads; every field under mutex.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;  // workers: room in the window, an answer, stop
    std::condition_variable ready; // calling thread: a file done or a question
    std::vector<std::unique_ptr<Job>> jobs;
    int next = 0;      // the next file a thread takes
    int consumed = 0;  // files the calling thread has taken
    int window = 1;
    bool stop = false;
};

// The host a reading thread sees: messages are kept for later, questions go to the calling
// thread, progress is left for it to read.
class WorkerHost : public IHost {
public:
    WorkerHost(Shared& shared, Job& job, bool leftAlt) : m_shared(shared), m_job(job), m_leftAlt(leftAlt) { }

    void DoFileProgress(qint64 position, qint64 maximum) override
    {
        m_job.fileMaximum.store(maximum, std::memory_order_relaxed);
        m_job.filePosition.store(position, std::memory_order_relaxed);
    }
    bool LeftAltIsPressed() override { return m_leftAlt; }
    FileFormatDecision AskFileFormat(const QString& fileName) override
    {
        FileFormatDecision d;
        ask([&d, fileName](IHost& h) { d = h.AskFileFormat(fileName); });
        return d;
    }
    bool AskYesNo(const QString& question) override
    {
        bool yes = false;
        ask([&yes, question](IHost& h) { yes = h.AskYesNo(question); });
        return yes;
    }
    void ReportError(const QString& pendingText, const QString& details) override
    {
        post([pendingText, details](IHost& h) { h.ReportError(pendingText, details); });
    }
    void Notice(MessageKind kind, const QString& text) override
    {
        post([kind, text](IHost& h) { h.Notice(kind, text); });
    }

private:
    void post(HostCall call)
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_job.events.push_back(std::move(call));
    }
    // The calling thread runs call when this file is the next in list order; a stopped batch
    // leaves the answer as it was (no answer).
    void ask(HostCall call)
    {
        std::unique_lock<std::mutex> lock(m_shared.mutex);
        m_job.question = std::move(call);
        m_job.questionPending = true;
        m_shared.ready.notify_all();
        m_shared.wake.wait(lock, [this] { return !m_job.questionPending || m_shared.stop; });
        m_job.question = nullptr;
    }

    Shared& m_shared;
    Job& m_job;
    bool m_leftAlt;
};

// The reading threads and the calling thread's side of one parallel run.
class Runner {
public:
    Runner(AnalysisSession& session, const QStringList& files, int threads, ParallelBatch& batch)
        : m_session(session), m_base(session.ctx), m_files(files), m_batch(batch)
    {
        m_shared.jobs.resize(size_t(files.size()));
        // Threads run ahead of the oldest file by a few files each (small files take very
        // different times); what a finished file holds, its tallies, joins GlobalStatistics anyway.
        m_shared.window = threads * 8;
        m_hasHost = m_base.host && !m_base.OleProcessing;
        m_leftAlt = m_hasHost && m_base.host->LeftAltIsPressed();
        m_officeCounts = m_base.OfficeCounts;
        // The export buffer is the calling thread's while the batch runs: each thread's context
        // copy starts empty and gives back its file's text.
        m_exportedText = std::move(m_base.ExportedText);
        m_base.ExportedText = QString();
        shareConversionServer(m_base);  // one LibreOffice for all threads
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this] { work(); });
    }
    ~Runner() { stopThreads(); }

    BatchResult run();

private:
    void work();
    void readFile(Job& job, BatchContext& c, FileCounter& counter);
    void adoptServers(BatchContext& c);
    void answer(Job& job, std::unique_lock<std::mutex>& lock);
    bool take(int k, std::unique_ptr<Job> job, BatchResult& result);
    void stopThreads();
    void showFileProgress(const Job& job);

    AnalysisSession& m_session;
    BatchContext& m_base;
    const QStringList& m_files;
    ParallelBatch& m_batch;
    Shared m_shared;
    std::vector<std::thread> m_threads;
    bool m_hasHost = false;
    bool m_leftAlt = false;
    TOfficeCounts m_officeCounts;  // as the files taken so far left them
    QString m_exportedText;        // the texts of the files taken so far, while exporting
};

void Runner::work()
{
    FileCounter counter(nullptr);  // tallies kept for the calling thread
    std::unique_lock<std::mutex> lock(m_shared.mutex);
    for (;;) {
        const int n = int(m_shared.jobs.size());
        m_shared.wake.wait(lock, [&] {
            return m_shared.stop || m_shared.next >= n || m_shared.next < m_shared.consumed + m_shared.window;
        });
        if (m_shared.stop || m_shared.next >= n)
            return;
        const int i = m_shared.next++;
        m_shared.jobs[size_t(i)] = std::make_unique<Job>();
        Job& job = *m_shared.jobs[size_t(i)];
        job.path = m_files.at(i);
        // The file's own context: the batch's options, cancel flag, custom blocks, remembered
        // unknown-format answer and servers as they stand now.
        BatchContext c = m_base;
        lock.unlock();

        c.ExtractionFailed = false;
        c.PendingErrorText.clear();
        c.ExtractionFailureReason.clear();
        c.closeServersHook = nullptr;
        c.OfficeCounts = unsetOfficeCounts();
        WorkerHost host(m_shared, job, m_leftAlt);
        c.host = m_base.host ? &host : nullptr;
        readFile(job, c, counter);
        adoptServers(c);

        lock.lock();
        job.done = true;
        m_shared.ready.notify_all();
    }
}

void Runner::readFile(Job& job, BatchContext& c, FileCounter& counter)
{
    try {
        job.outcome = c.cancelRequested() ? ProcessOutcome::Cancelled
                                          : counter.ReadFile(job.path, c, job.stats, &job.error);
    } catch (...) {
        job.outcome = ProcessOutcome::Failed;
        job.error = ExceptionText(std::current_exception());
    }
    job.counted = job.outcome == ProcessOutcome::Added && counter.counted();
    job.parts = counter.parts();
    // Tallies of a file that gets no row are never merged.
    counter.takeTallies(job.words, job.sentences);
    job.sentenceTexts = counter.takeSentences();
    if (job.outcome != ProcessOutcome::Added) {
        job.words.clear();
        job.sentences.clear();
    }
    if (job.outcome == ProcessOutcome::Exported)
        job.exportedText = std::move(c.ExportedText);
    job.extractionFailed = c.ExtractionFailed;
    job.failureReason = c.ExtractionFailureReason;
    job.pendingErrorText = c.PendingErrorText;
    job.officeCountsSet = !isUnset(c.OfficeCounts);
    job.officeCounts = c.OfficeCounts;
}

void Runner::adoptServers(BatchContext& c)
{
    std::unique_lock<std::mutex> lock(m_shared.mutex);
    if (!c.conversionServer || c.conversionServer == m_base.conversionServer) {
        if (c.closeServersHook && !m_base.closeServersHook)
            m_base.closeServersHook = std::move(c.closeServersHook);
        return;
    }
    if (!m_base.conversionServer) {
        m_base.conversionServer = c.conversionServer;
        m_base.closeServersHook = std::move(c.closeServersHook);
        return;
    }
    // Two threads started a server at the same time: the batch keeps the first one.
    lock.unlock();
    if (c.closeServersHook) {
        try {
            c.closeServersHook(c);
        } catch (...) {
        }
    }
    c.conversionServer.reset();
}

void Runner::answer(Job& job, std::unique_lock<std::mutex>& lock)
{
    std::vector<HostCall> events;
    events.swap(job.events);
    HostCall question = job.question;
    lock.unlock();
    IHost& host = *m_base.host;
    for (const HostCall& e : events)
        e(host);
    // The remembered answer of the batch holds as it would have for this file.
    FileFormatDecision& last = m_base.LastFileFormatResult;
    struct RememberingHost : IHost {
        IHost& real;
        FileFormatDecision& last;
        std::mutex& mutex;
        RememberingHost(IHost& r, FileFormatDecision& l, std::mutex& m) : real(r), last(l), mutex(m) { }
        FileFormatDecision AskFileFormat(const QString& name) override
        {
            FileFormatDecision d;
            {
                std::lock_guard<std::mutex> g(mutex);
                d = last;
            }
            if (d.answer != FileFormatAnswer::ForAllFiles && d.answer != FileFormatAnswer::SkipAllFiles) {
                d = real.AskFileFormat(name);
                std::lock_guard<std::mutex> g(mutex);
                last = d;
            }
            return d;
        }
        bool AskYesNo(const QString& q) override { return real.AskYesNo(q); }
    } remembering(host, last, m_shared.mutex);
    question(remembering);
    lock.lock();
    job.questionPending = false;
    m_shared.wake.notify_all();
}

void Runner::showFileProgress(const Job& job)
{
    if (!m_hasHost || !m_base.options.checked(opt::BoxAutoAnalyzeFiles))
        return;
    const qint64 maximum = job.fileMaximum.load(std::memory_order_relaxed);
    const qint64 position = job.filePosition.load(std::memory_order_relaxed);
    if (position >= 0 && maximum > 0)
        m_base.host->DoFileProgress(position, maximum);
}

// false: the file failed and the batch ends there.
bool Runner::take(int k, std::unique_ptr<Job> job, BatchResult& result)
{
    if (m_base.host) {
        for (const HostCall& e : job->events)
            e(*m_base.host);
    }
    if (job->officeCountsSet)
        m_officeCounts = job->officeCounts;
    {
        // Threads copy the batch's context while files are taken.
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_base.ExtractionFailed = m_base.ExtractionFailed || job->extractionFailed;
        m_base.ExtractionFailureReason = job->failureReason;
        if (!job->pendingErrorText.isEmpty())
            m_base.PendingErrorText = job->pendingErrorText;
    }

    BatchFileReport report;
    report.index = k;
    report.path = job->path;
    report.outcome = job->outcome;
    report.extractionFailed = job->extractionFailed;
    report.failureReason = job->failureReason;
    report.error = job->error;
    report.sentences = std::move(job->sentenceTexts);
    if (job->outcome == ProcessOutcome::Added)
        report.parts = job->parts;
    if (job->outcome == ProcessOutcome::Added) {
        if (job->counted)
            SetOfficeCounts(job->stats, m_officeCounts);
        if (!job->words.isEmpty() || !job->sentences.isEmpty()) {
            m_session.GlobalStatistics.AddWords(job->words);
            m_session.GlobalStatistics.AddSentences(job->sentences);
        }
        if (job->counted && m_base.host) {
            const CountOptions o = CountOptions::fromOptions(m_base.options);
            if (o.analyzeTextStatistics && o.analyzeRepetitions)
                m_base.host->StatisticsChanged();
        }
        m_session.SetItemValues(job->path, job->stats, true);
        ++result.added;
    } else if (job->outcome == ProcessOutcome::Exported) {
        try {
            AppendExportedText(m_exportedText, job->exportedText);
        } catch (const std::bad_alloc&) {
            report.outcome = ProcessOutcome::ExportFailed;
        }
    }
    job.reset();  // its tallies are merged, its memory goes now
    ++result.processed;
    if (m_batch.fileDone)
        m_batch.fileDone(report);
    if (report.outcome == ProcessOutcome::Failed && m_batch.failedFile == FailedFileRule::EndBatch) {
        result.failed = true;
        result.error = report.error;
        return false;
    }
    return true;
}

BatchResult Runner::run()
{
    BatchResult result;
    const int n = int(m_files.size());
    std::unique_lock<std::mutex> lock(m_shared.mutex);
    for (int k = 0; k < n; ++k) {
        // Cancelled: the files taken so far keep their rows, the others (even those read in
        // full already) get none, as in a batch that reads one file after another.
        if (m_session.cancelRequested()) {
            result.cancelled = true;
            return result;
        }
        lock.unlock();
        if (m_batch.fileStarting)
            m_batch.fileStarting(k, m_files.at(k));
        if (m_hasHost)
            m_base.host->ShowFileName(m_files.at(k));
        lock.lock();
        for (;;) {
            if (m_session.cancelRequested()) {
                result.cancelled = true;
                return result;
            }
            Job* job = m_shared.jobs[size_t(k)].get();
            if (job && job->done)
                break;
            if (job && job->questionPending && m_base.host) {
                answer(*job, lock);
                continue;
            }
            // A signal handler cannot wake a condition variable: look at the cancel flag and
            // the file's progress a few times a second.
            if (m_shared.ready.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout && job) {
                lock.unlock();
                showFileProgress(*job);
                if (m_base.host)
                    m_base.host->DoProcessMessages();
                lock.lock();
            }
        }
        std::unique_ptr<Job> taken = std::move(m_shared.jobs[size_t(k)]);
        m_shared.consumed = k + 1;
        m_shared.wake.notify_all();
        lock.unlock();
        if (!take(k, std::move(taken), result))
            return result;
        m_session.DoProgress(kProcessingFilesText, qint64(k + 1) * 100, qint64(n) * 100);
        if (m_base.host)
            m_base.host->DoProcessMessages();
        lock.lock();
    }
    return result;
}

void Runner::stopThreads()
{
    {
        std::lock_guard<std::mutex> lock(m_shared.mutex);
        m_shared.stop = true;
    }
    m_shared.wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_base.OfficeCounts = m_officeCounts;
    m_base.ExportedText = std::move(m_exportedText);
}

} // namespace

ParallelBatch::ParallelBatch(AnalysisSession& session, int jobs) : m_session(session), m_jobs(jobs < 1 ? 1 : jobs) { }

BatchLoopSettings ParallelBatch::loopSettings() const
{
    BatchLoopSettings loop;
    loop.failedFile = failedFile;
    loop.fileStarting = fileStarting;
    loop.fileDone = fileDone;
    return loop;
}

BatchResult ParallelBatch::run(const QStringList& files)
{
    AnalysisSession& s = m_session;
    s.ctx.LastFileFormatResult = {};
    BatchLock lock(s);
    if (m_jobs < 2 || files.size() < 2 || s.ctx.OleProcessing || s.ctx.processMetaFile)
        return s.runFiles(files, loopSettings());
    return runParallel(files);
}

BatchResult ParallelBatch::runParallel(const QStringList& files)
{
    AnalysisSession& s = m_session;
    s.DoProgress(kProcessingFilesText, 0, qint64(files.size()) * 100);
    BatchResult result;
    {
        Runner runner(s, files, qMin(m_jobs, int(files.size())), *this);
        result = runner.run();
    }  // threads joined
    if (result.failed && s.ctx.host && !s.ctx.OleProcessing)
        s.ctx.host->ReportError(result.error, result.error);
    s.RefreshOveralStats();
    s.CloseServers();
    return result;
}

} // namespace tw
