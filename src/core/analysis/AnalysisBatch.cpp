// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalysisBatch.h"

#include "workflow/ParallelBatch.h"

namespace tw {

namespace {

// Passes on what the user must see of a batch; its rows and totals are the batch's own.
class ForwardingHost : public IHost {
public:
    // Every call goes to `to` when it is not null. Without a host, questions get fixed answers:
    // no, the default format decision, and Abort.
    ForwardingHost(IHost* to, const std::atomic_bool* cancel, AnalysisSession& session)
        : m_to(to), m_cancel(cancel), m_session(session)
    { }
    void DoProgress(const QString& m, qint64 p, qint64 max) override
    {
        if (m_to)
            m_to->DoProgress(m, p, max);
    }
    void DoFileProgress(qint64 p, qint64 max) override
    {
        if (m_to)
            m_to->DoFileProgress(p, max);
    }
    qint64 ProgressPosition() const override { return m_to ? m_to->ProgressPosition() : 0; }
    // Each time the batch lets messages be processed, the cancel flag is polled and turned into a
    // session cancel request. This is how a flag set from elsewhere reaches the running batch.
    void DoProcessMessages() override
    {
        if (m_to)
            m_to->DoProcessMessages();
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_session.RequestCancel();
    }
    void ShowFileName(const QString& path) override
    {
        if (m_to)
            m_to->ShowFileName(path);
    }
    FileFormatDecision AskFileFormat(const QString& name) override
    {
        return m_to ? m_to->AskFileFormat(name) : FileFormatDecision{};
    }
    void ReportError(const QString& text, const QString& details) override
    {
        if (m_to)
            m_to->ReportError(text, details);
    }
    void Notice(MessageKind kind, const QString& text) override
    {
        if (m_to)
            m_to->Notice(kind, text);
    }
    bool AskYesNo(const QString& q) override { return m_to && m_to->AskYesNo(q); }
    AbortRetryIgnore AskAbortRetryIgnore(const QString& q) override
    {
        return m_to ? m_to->AskAbortRetryIgnore(q) : AbortRetryIgnore::Abort;
    }

private:
    IHost* m_to;
    const std::atomic_bool* m_cancel;
    // A reference to a session that must outlive this host; ReadForAnalysis keeps both on its own
    // stack.
    AnalysisSession& m_session;
};

}  // namespace

AnalysisBatch ReadForAnalysis(const Options& options, const QStringList& files, IHost* host,
                              const std::atomic_bool* cancel, int jobs)
{
    AnalysisBatch out;
    AnalysisSession session;
    // The options are copied, so forcing the adding option below leaves the caller's options
    // unchanged.
    session.ctx.options = options;
    // Files are read whatever the window's adding option says.
    session.ctx.options.set(QLatin1String(opt::BoxAutoAnalyzeFiles.name), true);
    // Without this, r.sentences would have nothing for the analysis to keep.
    session.ctx.CollectSentences = true;
    ForwardingHost forward(host, cancel, session);
    session.ctx.host = &forward;
    // A flag already set before the start stops the batch before its first file.
    if (cancel && cancel->load())
        session.RequestCancel();
    ParallelBatch batch(session, jobs);
    // Called once per file. Only an added file whose extraction did not fail joins files; every
    // other file goes to failed with a reason. For example, a skipped file with no error text
    // gives "PATH: skipped".
    batch.fileDone = [&](const BatchFileReport& r) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            session.RequestCancel();
        if (r.outcome == ProcessOutcome::Added && !r.extractionFailed) {
            out.files.push_back({r.path, r.sentences});
        } else {
            QString why = !r.error.isEmpty() ? r.error : r.failureReason;
            if (why.isEmpty())
                why =
                    r.outcome == ProcessOutcome::Skipped ? QStringLiteral("skipped") : QStringLiteral("cannot be read");
            out.failed << r.path + QStringLiteral(": ") + why;
        }
    };
    const BatchResult result = batch.run(files);
    // Either source counts: the batch's own result, or a request made through the session.
    out.cancelled = result.cancelled || session.cancelRequested();
    // Cleared before `forward` goes out of scope, so the session keeps no pointer to it.
    session.ctx.host = nullptr;
    return out;
}

}  // namespace tw
