// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Engine.h"

#include "EngineAdaptor.h"
#include "EngineHost.h"
#include "StartMode.h"
#include "extraction/FileText.h"
#include "extraction/Formats.h"
#include "extraction/office/CloseServers.h"
#include "extraction/office/libreoffice/ConversionServer.h"
#include "extraction/office/libreoffice/ConvertedDocument.h"
#include "io/NativePath.h"
#include "reports/ProgramInfo.h"
#include "settings/Logger.h"
#include "workflow/ResultValues.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QScopeGuard>
#include <QThread>
#include <QVariant>

#include <climits>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <type_traits>
#include <typeinfo>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tw::automation {

namespace {

// The three radio buttons behind XMLSettings, by its values 0, 1 and 2.
const QString kXmlRadios[] = {u"RadioXMLAttributes"_s, u"RadioXMLNodes"_s, u"RadioXMLBoth"_s};

// A finished worker is joined quickly; one stuck in a file read is left to the process's end.
constexpr int kWorkerJoinMs = 3000;

// Demangles the exception's dynamic type through the Itanium ABI; the unique_ptr frees the buffer
// with std::free. If demangling fails (nonzero status or null), the raw type name is used instead.
QString errorClass(const std::exception& e)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

// Joins class and message with a colon, e.g. "std::runtime_error:disk full".
QString errorText(const std::exception& e)
{
    return errorClass(e) + u':' + QString::fromLocal8Bit(e.what());
}

} // namespace

// Pairs each automation property name with the object name of its option control. Built once on
// first use and scanned linearly by controlOf and setOptionChecked.
const QVector<std::pair<QString, QString>>& Engine::optionProperties()
{
    static const QVector<std::pair<QString, QString>> table = {
        {u"CountWordWithNumsAsNums"_s, u"BoxCountWordWithNumsAsNums"_s},
        {u"IgnoreSentencesContainingNumbers"_s, u"BoxIgnoreSentencesContainingNumbers"_s},
        {u"CountHanAsWords"_s, u"BoxCountHanAsWords"_s},
        {u"AddFoldersWithSubfolders"_s, u"BoxAddFoldersWithSubfolders"_s},
        {u"AutoAnalyzeFiles"_s, u"BoxAutoAnalyzeFiles"_s},
        {u"AnalyzeSentencesRepetitions"_s, u"BoxAnalyzeSentencesRepetitions"_s},
        {u"AnalyzeTextStatistics"_s, u"BoxAnalyzeTextStatistics"_s},
        {u"WordPlainText"_s, u"BoxWordIncludePlainText"_s},
        {u"WordTextBoxes"_s, u"BoxWordIncludeTextBoxes"_s},
        {u"WordWordArt"_s, u"BoxWordIncludeWordArt"_s},
        {u"WordAutoShapes"_s, u"BoxWordIncludeAutoShapes"_s},
        {u"WordComments"_s, u"BoxWordIncludeComments"_s},
        {u"WordEndNotes"_s, u"BoxWordIncludeEndnotes"_s},
        {u"WordFootNotes"_s, u"BoxWordIncludeFootnotes"_s},
        {u"WordExcludeField"_s, u"BoxWordExcludeFields"_s},
        {u"WordDiagrams"_s, u"BoxWordIncludeDiagrams"_s},
        {u"WordProcessGrouped"_s, u"BoxWordIncludeGrouped"_s},
        {u"WordHeaders"_s, u"BoxWordIncludeHeaders"_s},
        {u"WordFooters"_s, u"BoxWordIncludeFooters"_s},
        {u"ExcelPlainText"_s, u"BoxExcelIncludePlainText"_s},
        {u"ExcelTextBoxes"_s, u"BoxExcelIncludeTextBoxes"_s},
        {u"ExcelWordArt"_s, u"BoxExcelIncludeWordArt"_s},
        {u"ExcelAutoShapes"_s, u"BoxExcelIncludeAutoShapes"_s},
        {u"ExcelComments"_s, u"BoxExcelIncludeComments"_s},
        {u"ExcelDiagrams"_s, u"BoxExcelIncludeDiagrams"_s},
        {u"ExcelSheetTitles"_s, u"BoxExcelIncludeSheetTitles"_s},
        {u"ExcelProcessGrouped"_s, u"BoxExcelIncludeGrouped"_s},
        {u"ExcelCharts"_s, u"BoxExcelIncludeCharts"_s},
        {u"ExcelChartsAxisTitles"_s, u"BoxExcelIncludeChartAxis"_s},
        {u"ExcelChartTitles"_s, u"BoxExcelIncludeChartTitles"_s},
        {u"PPTPlaceHolders"_s, u"BoxPPTIncludePlaceHolders"_s},
        {u"PPTTextBoxes"_s, u"BoxPPTIncludeTextBoxes"_s},
        {u"PPTWordArt"_s, u"BoxPPTIncludeWordArt"_s},
        {u"PPTAutoShapes"_s, u"BoxPPTIncludeAutoShapes"_s},
        {u"PPTComments"_s, u"BoxPPTIncludeComments"_s},
        {u"PPTDiagrams"_s, u"BoxPPTIncludeDiagrams"_s},
        {u"PPTProcessGrouped"_s, u"BoxPPTIncludeGrouped"_s},
        {u"PubShapes"_s, u"BoxPubShapes"_s},
        {u"PubWordArt"_s, u"BoxPubWordArt"_s},
        {u"PubHeaders"_s, u"BoxPubHeaders"_s},
        {u"PubFooters"_s, u"BoxPubFooters"_s},
        {u"PubAltTexts"_s, u"BoxPubAltTexts"_s},
        {u"PubProcessGrouped"_s, u"BoxPubProcessGrouped"_s},
        {u"OOText"_s, u"BoxOOText"_s},
        {u"OOTextFrames"_s, u"BoxOOTextFrames"_s},
        {u"OOFootNotes"_s, u"BoxOOFootNotes"_s},
        {u"OOEndNotes"_s, u"BoxOOEndNotes"_s},
        {u"ExcelIncludeHiddenCells"_s, u"BoxExcelIncludeHiddenCells"_s},
        {u"PPTNotes"_s, u"BoxPPTIncludeNotes"_s},    };
    return table;
}

Engine::Engine(EngineHost* host, QObject* parent) : QObject(parent), m_host(host)
{
    // LibreOffice stays while clients keep calling: its start costs seconds, a conversion less.
    m_serverIdle.setSingleShot(true);
    // Single-shot, one minute. analysisEnded starts it when the last analysis ends and startWork
    // stops it, so the server closes only after a full minute without analyses.
    m_serverIdle.setInterval(60000);
    connect(&m_serverIdle, &QTimer::timeout, this, &Engine::closeServersWhenIdle);
}

Engine::~Engine()
{
    // Queued calls are dropped unanswered. A worker is disconnected from this Engine first, so its
    // finished handler never runs against a half-destroyed object.
    for (auto& [key, c] : m_clients) {
        c->queue.clear();
        if (!c->worker)
            continue;
        c->worker->disconnect(this);
        if (c->worker->wait(kWorkerJoinMs)) {
            delete c->worker;
        } else {
            // Still reading (a file that never ends): the process ends it; the session stays
            // with the thread, which holds its own reference.
            c->worker->setParent(nullptr);
        }
        c->worker = nullptr;
    }
    // The shared document server is closed only after the workers are joined or detached.
    CloseServers(m_office);
}

QString Engine::errorName(FailureKind kind)
{
    // The failure kind's name is appended to "Tallywise.Error." to form the D-Bus error name.
    return u"Tallywise.Error."_s + FailureKindName(kind);
}

bool Engine::busy() const
{
    // Busy while any client has a call running or waiting in its queue.
    for (const auto& [key, c] : m_clients)
        if (c->running || !c->queue.empty())
            return true;
    return false;
}

// --- Admission, clients and their calls ----------------------------------------------------

bool Engine::admit()
{
    // Every call signals activity first. Calls from inside the program skip the user check.
    emit activity();
    if (!calledFromDBus())
        return true;
    const QString sender = message().service();
    auto known = m_sameUser.constFind(sender);
    if (known == m_sameUser.constEnd()) {
        // Unique names are never reused, so one question per connection is enough.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(sender);
        // Asks the bus for the sender's user id once and caches the answer. An invalid reply
        // counts as another user and is cached as a refusal.
        known = m_sameUser.insert(sender, uid.isValid() && uid.value() == uint(::getuid()));
    }
    if (!*known) {
        sendErrorReply(QDBusError::AccessDenied, u"Tallywise serves only its own user."_s);
        return false;
    }
    // Only admitted bus callers are announced.
    emit clientCalled(sender);
    return true;
}

QString Engine::caller() const
{
    // While a queued job runs, its own client's key replaces the sender of the current message.
    // Inside the program the key is an empty string, one shared client.
    if (m_runningFor)
        return *m_runningFor;
    return calledFromDBus() ? message().service() : QString();
}

Engine::Client& Engine::client(const QString& key)
{
    // Creates the client on first use. The timer's handler captures the key, not the client, so
    // callLimitReached looks it up and does nothing once it is gone.
    std::unique_ptr<Client>& c = m_clients[key];
    if (!c) {
        c = std::make_unique<Client>();
        c->limit.setSingleShot(true);
        connect(&c->limit, &QTimer::timeout, this, [this, key] { callLimitReached(key); });
    }
    return *c;
}

void Engine::forgetClient(const QString& uniqueName)
{
    m_sameUser.remove(uniqueName);
    const auto it = m_clients.find(uniqueName);
    if (it == m_clients.end())
        return;
    // A client with running work is only marked; pump erases it when that work ends. Either way
    // its pending calls never get a reply.
    it->second->gone = true;
    it->second->queue.clear();  // nobody to answer
    if (!it->second->running)
        m_clients.erase(it);
}

// Runs f at once when called from inside the program or when this client has nothing running or
// queued. Otherwise the bus reply is delayed and a job queued, and the R() returned here is not
// sent. On the immediate path an exception becomes a Failed reply for bus callers and is rethrown
// otherwise.
template <class F>
auto Engine::serve(F f) -> decltype(f())
{
    using R = decltype(f());
    const QString key = caller();
    Client& c = client(key);
    if (!calledFromDBus() || (!c.running && c.queue.empty())) {
        try {
            return f();
        } catch (const std::exception& e) {
            if (!calledFromDBus())
                throw;
            sendErrorReply(QDBusError::Failed, QString::fromLocal8Bit(e.what()));
            return R();
        }
    }
    // Behind this client's own analysis, in the order it called.
    setDelayedReply(true);
    Job job;
    job.connection = connection();
    job.message = message();
    // The job copies f, the message and the connection, because the current message is gone by the
    // time pump runs it.
    job.run = [this, key, f, msg = job.message, conn = job.connection]() mutable {
        // The call reads its own client's state: it is the caller again meanwhile.
        m_runningFor = key;
        // The guard clears m_runningFor even when f throws.
        const auto restore = qScopeGuard([this] { m_runningFor.reset(); });
        try {
            if constexpr (std::is_void_v<R>) {
                f();
                conn.send(msg.createReply());
            } else {
                conn.send(msg.createReply(QVariant::fromValue(f())));
            }
        } catch (const std::exception& e) {
            conn.send(msg.createErrorReply(QDBusError::Failed, QString::fromLocal8Bit(e.what())));
        }
    };
    // The job has no work, so pump runs it inline rather than on a thread.
    c.queue.push_back(std::move(job));
    return R();
}

void Engine::pump(const QString& key)
{
    const auto it = m_clients.find(key);
    if (it != m_clients.end()) {
        Client& c = *it->second;
        // Runs queued plain calls in order until it meets a job with work. It hands that job to
        // startWork and stops, because the client is then running; workFinished or
        // callLimitReached pumps again.
        while (!c.running && !c.queue.empty()) {
            Job job = std::move(c.queue.front());
            c.queue.pop_front();
            if (job.work) {
                startWork(key, std::move(job));
                break;
            }
            job.run();
        }
        if (c.gone && !c.running)
            m_clients.erase(it);
    }
    // idle is emitted only when no client has anything running or queued.
    if (!busy())
        emit idle();
}

void Engine::startWork(const QString& key, Job job)
{
    Client& c = client(key);
    c.running = true;
    c.current = std::move(job);
    if (c.current.analysis) {
        // m_analyses counts running analyses across all clients; only the first marks the host
        // busy.
        if (m_analyses++ == 0)
            m_host->setAutomationBusy(true);
        m_serverIdle.stop();
        // The options the user sees at this moment; a fresh tally for each file; the one
        // document server of all clients.
        c.session->ClearCancel();
        // The options are snapshotted at the start, so later changes do not reach a running
        // analysis.
        c.session->ctx.options = m_host->optionsSnapshot();
        c.session->ClearStatistics();
        // One conversion server, created on demand, is shared by every client's session.
        if (!m_office.conversionServer)
            shareConversionServer(m_office);
        c.session->ctx.conversionServer = m_office.conversionServer;
        c.session->ctx.closeServersHook = nullptr;
        c.pricing = PricingOptions::fromOptions(c.session->ctx.options);
        // Saved so that a failed or timed-out file can restore the previous result.
        c.before = c.session->OLEStats;
        c.analysed = true;
        c.limit.start(m_callLimitMs);
    }
    // The thread holds the session, work and outcome by shared pointer, so all three outlive a
    // client that is replaced or erased.
    auto session = c.session;
    auto work = c.current.work;
    auto outcome = std::make_shared<Outcome>();
    QThread* thread = QThread::create([session, work, outcome] { *outcome = work(*session); });
    c.worker = thread;
    connect(thread, &QThread::finished, this, [this, key, thread, outcome] {
        const auto it = m_clients.find(key);
        // The handler checks that the client still exists and still owns this thread. After a call
        // limit the client has cleared its worker, so a late finish answers nobody.
        if (it != m_clients.end() && it->second->worker == thread) {
            Client& c = *it->second;
            if (!outcome->text.isEmpty() && c.current.analysis)
                c.session->OLEStats = c.before;  // the failed file is not the last result
            else if (c.current.analysis)
                rememberLastResult(c);
            // A job without a bus method call carries a message of another type and gets no reply.
            // An empty outcome text means success.
            if (c.current.message.type() == QDBusMessage::MethodCallMessage)
                c.current.connection.send(outcome->text.isEmpty() ? c.current.message.createReply()
                                                                  : c.current.message.createErrorReply(
                                                                      errorName(outcome->kind), outcome->text));
        }
        workFinished(key, thread);
    });
    thread->start();
}

void Engine::workFinished(const QString& key, QThread* thread)
{
    const auto it = m_clients.find(key);
    if (it == m_clients.end() || it->second->worker != thread) {
        thread->deleteLater();  // left behind at its call limit; its client has moved on
        return;
    }
    Client& c = *it->second;
    // The thread has finished, so wait returns at once. deleteLater is used because the handler
    // runs from this thread's own signal.
    thread->wait();
    thread->deleteLater();
    c.worker = nullptr;
    c.running = false;
    // Stopped here so the limit cannot fire against the client's next job.
    c.limit.stop();
    const bool analysis = c.current.analysis;
    // The job is reset before analysisEnded and pump, so the next job starts clean.
    c.current = Job();
    if (analysis)
        analysisEnded();
    pump(key);
}

void Engine::callLimitReached(const QString& key)
{
    const auto it = m_clients.find(key);
    if (it == m_clients.end() || !it->second->running)
        return;
    Client& c = *it->second;
    // The limit in milliseconds is shown in seconds: 30000 reads "longer than 30 s".
    const QString text = u"reading it took longer than %1 s and was stopped"_s.arg(m_callLimitMs / 1000.0);
    Logger::Error(u"OLE.AnalyzeFile->%1(%2)"_s.arg(FailureKindName(FailureKind::TimedOut), text));
    if (c.current.message.type() == QDBusMessage::MethodCallMessage)
        c.current.connection.send(c.current.message.createErrorReply(errorName(FailureKind::TimedOut), text));
    // The thread may be stuck in a read no one can interrupt: it keeps its session and ends
    // when it can (a cancel stops counting and conversions); the client goes on with a new one.
    c.session->RequestCancel();
    // With the worker cleared, the old thread's finished handler sees a mismatch and only deletes
    // the thread.
    c.worker = nullptr;
    auto fresh = std::make_shared<AnalysisSession>();
    // The fresh session keeps the result from before the stopped file, so lastResult is unchanged
    // for the client.
    fresh->OLEStats = c.before;
    c.session = fresh;
    c.running = false;
    const bool analysis = c.current.analysis;
    c.current = Job();
    if (analysis)
        analysisEnded();
    pump(key);
}

void Engine::analysisEnded()
{
    // The last analysis to end clears the host's busy state and starts the idle wait.
    if (--m_analyses == 0) {
        m_host->setAutomationBusy(false);
        m_serverIdle.start();
    }
}

void Engine::closeServersWhenIdle()
{
    if (m_analyses > 0)
        return;  // the end of the running analyses starts the wait again
    // One atomic swap takes the server out of m_office, so the next analysis creates a new one.
    // Sessions that still hold the old pointer keep it alive.
    const std::shared_ptr<IConversionServer> server =
        std::atomic_exchange(&m_office.conversionServer, std::shared_ptr<IConversionServer>());
    m_office.closeServersHook = nullptr;
    if (!server)
        return;
    // A graceful quit of LibreOffice takes a moment: not on the thread that answers the bus.
    QThread* closer = QThread::create([server] { server->close(); });
    // The closer's captured pointer keeps the server alive until close returns; the thread then
    // deletes itself.
    connect(closer, &QThread::finished, closer, &QObject::deleteLater);
    closer->start();
}

// --- Methods -----------------------------------------------------------------------------

namespace {

// A path, or a file:// URI whose percent-encoded bytes may name a file that is not UTF-8.
QString localPathOf(const QString& argument, QString* error)
{
    if (!argument.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return argument;
    QString rest = argument.mid(5);
    if (rest.startsWith(u"//"_s)) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(u'/');
        const QString host = slash < 0 ? rest : rest.left(slash);
        if (!host.isEmpty() && host.compare(u"localhost"_s, Qt::CaseInsensitive) != 0) {
            *error = u"not a file of this computer (host %1)"_s.arg(host);
            return QString();
        }
        // A host with no slash after it leaves an empty path.
        rest = slash < 0 ? QString() : rest.mid(slash);
    }
    // Percent-decoding works on bytes, so a name that is not UTF-8 keeps its raw bytes until
    // decodeNativeName.
    const QByteArray bytes = QByteArray::fromPercentEncoding(rest.toUtf8());
    return decodeNativeName(bytes);
}

}  // namespace

void Engine::AnalyzeFile(const QString& AFile)
{
    if (!admit())
        return;
    Job job;
    job.analysis = true;
    // Checks run in order: URI error, relative path, CheckInputFile, unknown format, then the
    // analysis. Any failure becomes the outcome's kind and text; an empty text means success.
    job.work = [AFile](AnalysisSession& s) -> Outcome {
        Outcome o;
        QString error;
        const QString path = localPathOf(AFile, &error);
        std::optional<FileFailure> failure;
        if (!error.isEmpty())
            failure = FileFailure{FailureKind::FileNotFound, error, QString()};
        else if (!path.isEmpty() && !QDir::isAbsolutePath(path))
            failure = FileFailure{FailureKind::FileNotFound,
                                  u"not an absolute path (the service does not know the caller's folder)"_s, QString()};
        else
            failure = CheckInputFile(path);
        // A file of unknown format is skipped without the question the window would ask.
        if (!failure && !fileFormatFor(upperExtension(path)))
            failure = FileFailure{FailureKind::UnknownFormat, u"unknown format"_s, QString()};
        if (!failure) {
            try {
                // Cleared first, so a reason left by an earlier file is not blamed on this one.
                s.ctx.ExtractionFailureReason.clear();
                s.AnalyzeFile(path);
                if (!s.lastError.isEmpty())
                    failure = DescribeFailure(s.lastError);
                else if (s.ctx.ExtractionFailed || !s.ctx.ExtractionFailureReason.isEmpty())
                    failure = DescribeFailure(s.ctx.ExtractionFailureReason);
            } catch (const std::exception& e) {
                // Standard exceptions are described together with their class name; anything else
                // becomes a generic Failed.
                failure = DescribeFailure(QString::fromLocal8Bit(e.what()), errorClass(e));
            } catch (...) {
                failure = FileFailure{FailureKind::Failed, u"unexpected error"_s, QString()};
            }
        }
        if (!failure)
            return o;
        o.kind = failure->kind;
        o.text = failure->text;
        // The log keeps the library's words; a very long path is shortened there.
        Logger::Error(u"OLE.AnalyzeFile->%1(%2: %3%4)"_s.arg(
            FailureKindName(failure->kind), ShortenedPath(displayPath(path.isEmpty() ? AFile : path)), failure->text,
            failure->detail.isEmpty() ? QString() : u" [%1]"_s.arg(failure->detail)));
        return o;
    };
    Client& c = client(caller());
    // The bus reply is delayed and the job queued. pump starts it if the client is idle, and
    // startWork's finished handler answers.
    if (calledFromDBus()) {
        setDelayedReply(true);
        job.connection = connection();
        job.message = message();
        c.queue.push_back(std::move(job));
        pump(caller());
        return;
    }
    // A call from inside the program: the analysis runs here and now.
    m_host->setAutomationBusy(true);
    c.session->ctx.options = m_host->optionsSnapshot();
    c.session->ClearStatistics();
    if (!m_office.conversionServer)
        shareConversionServer(m_office);
    c.session->ctx.conversionServer = m_office.conversionServer;
    c.session->ctx.closeServersHook = nullptr;
    c.pricing = PricingOptions::fromOptions(c.session->ctx.options);
    const TListRecord before = c.session->OLEStats;
    c.analysed = true;
    if (!job.work(*c.session).text.isEmpty())
        c.session->OLEStats = before;
    else
        rememberLastResult(c);
    m_host->setAutomationBusy(false);
    if (m_analyses == 0)
        m_serverIdle.start();
}

void Engine::rememberLastResult(const Client& c)
{
    // Shared by all clients: the last successful result of any of them.
    m_lastResult = c.session->OLEStats;
    m_lastPricing = c.pricing;
}

std::pair<TListRecord, PricingOptions> Engine::lastResult()
{
    const Client& c = client(caller());
    // A client that has analysed sees its own session. One that has not sees the last result of
    // any client.
    if (!c.analysed)
        return {m_lastResult, m_lastPricing};
    return {c.session->OLEStats, c.pricing};
}

QString Engine::fileStatistic(int id)
{
    // Ids outside 0 to kListColumnCount - 1 give kNotAvailable.
    if (id < 0 || id >= kListColumnCount)
        return kNotAvailable;
    // A D-Bus string is UTF-8: a name that is not shows U+FFFD (GetFileStatistics has its bytes).
    return displayPath(lastResult().first.Values[id]);
}

QString Engine::GetFileStatistic(int STAT_ID)
{
    if (!admit())
        return {};
    // An exception is logged and its message returned as an ordinary string rather than an error
    // reply.
    return serve([this, STAT_ID]() -> QString {
        try {
            return fileStatistic(STAT_ID);
        } catch (const std::exception& e) {
            const QString text = QString::fromLocal8Bit(e.what());
            Logger::Error(u"OLE.AnalyzeFile->%1(%2)"_s.arg(errorClass(e), text));
            return text;
        }
    });
}

QString Engine::FileStatistic(int STAT_ID)
{
    if (!admit())
        return {};
    // Unlike GetFileStatistic, an error reaches the client as an error reply.
    return serve([this, STAT_ID] { return fileStatistic(STAT_ID); });
}

namespace {

// Invalid values are left out and non-string values pass through. Strings are stored for display,
// and a file path holding raw bytes also gets its encoded bytes under "path_bytes".
QVariantMap toMap(const QVector<NamedValue>& values)
{
    QVariantMap map;
    for (const auto& [key, value] : values) {
        if (!value.isValid())
            continue;  // "N/A" is no value at all
        if (value.metaType().id() != QMetaType::QString) {
            map.insert(key, value);
            continue;
        }
        // A D-Bus string is UTF-8: a path that is not keeps its bytes beside it.
        const QString text = value.toString();
        map.insert(key, displayPath(text));
        if (key == listColumnCaptions()[ColFilePath] && hasRawBytes(text))
            map.insert(u"path_bytes"_s, encodeNativePath(text));
    }
    return map;
}

}  // namespace

QVariantMap Engine::GetFileStatistics()
{
    if (!admit())
        return {};
    return serve([this] {
        const auto [result, pricing] = lastResult();
        if (result.Values[ColFilePath].isEmpty())
            return QVariantMap();  // nothing analysed yet
        return toMap(FileValues(result, pricing));
    });
}

QVariantMap Engine::GetTotals()
{
    if (!admit())
        return {};
    return serve([this] {
        // Totals come from the host and are priced with the current options, not with any
        // client's.
        return toMap(TotalValues(m_host->totals(), PricingOptions::fromOptions(m_host->optionsSnapshot())));
    });
}

QString Engine::statistics(int id) const
{
    const TotalsDisplay t = m_host->totals();
    // Unlisted ids (10 to 17, 19, 21 and up) give an empty string.
    switch (id) {
    case 0: return t.WordCount;
    case 1: return t.WordCountWithNums;
    case 2: return t.PercentOfNums;
    case 3: return t.CharCount;
    case 4: return t.CharsWithSpacesCount;
    case 5: return QString::number(t.TotalSpacesRedundant);
    case 6: return QString::number(t.TotalSpacesInNumbers);
    case 7: return t.LineCount;
    case 8: return t.SentenceCount;
    case 9: return t.PageCount;
    case 18: return t.WordsRepetitions;
    case 20: return t.SentencesRepetitions;
    default: return QString();
    }
}

QString Engine::GetStatistics(int STAT_ID)
{
    if (!admit())
        return {};
    return serve([this, STAT_ID]() -> QString {
        try {
            return statistics(STAT_ID);
        } catch (const std::exception& e) {
            return errorText(e);
        }
    });
}

void Engine::MinimizeToTray()
{
    if (admit())
        serve([this] { m_host->minimizeToTray(); });
}

void Engine::RestoreFromTray()
{
    if (admit())
        serve([this] { m_host->restoreFromTray(); });
}

void Engine::Quit()
{
    if (admit())
        serve([this] { m_host->quitWithoutClose(); });
}

QString Engine::Version()
{
    admit();
    // Answered without serve, so Version never waits behind the client's queue.
    return ProgramVersion();
}

// --- Properties --------------------------------------------------------------------------

int Engine::interfaceProperty(const QString& interfaceName, const QString& propertyName)
{
    // An empty interface name is accepted, as the D-Bus properties interface allows.
    if (!interfaceName.isEmpty() && interfaceName != kInterfaceName) {
        sendErrorReply(QDBusError::UnknownInterface, u"No interface %1 here."_s.arg(interfaceName));
        return -1;
    }
    // The generated adaptor holds exactly the properties of the interface file.
    const int index = EngineAdaptor::staticMetaObject.indexOfProperty(propertyName.toLatin1().constData());
    // An unknown name gives -1. An index below the offset is an inherited QObject property such as
    // objectName. Both are refused.
    if (index < EngineAdaptor::staticMetaObject.propertyOffset()) {
        sendErrorReply(QDBusError::UnknownProperty, u"No property %1.%2."_s.arg(kInterfaceName, propertyName));
        return -1;
    }
    return index;
}

QDBusVariant Engine::dbusGet(const QString& interfaceName, const QString& propertyName)
{
    if (!admit())
        return {};
    const int index = interfaceProperty(interfaceName, propertyName);
    if (index < 0)
        return {};
    const QByteArray name = EngineAdaptor::staticMetaObject.property(index).name();
    // The Engine's own property of the same name is read, through the client's queue like any
    // call.
    return serve([this, name] { return QDBusVariant(property(name.constData())); });
}

QVariantMap Engine::dbusGetAll(const QString& interfaceName)
{
    if (!admit())
        return {};
    // Version is used only to run the interface-name check.
    if (interfaceProperty(interfaceName, u"Version"_s) < 0)
        return {};
    return serve([this] {
        QVariantMap all;
        const QMetaObject& mo = EngineAdaptor::staticMetaObject;
        for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
            all.insert(QString::fromLatin1(mo.property(i).name()), property(mo.property(i).name()));
        return all;
    });
}

void Engine::dbusSet(const QString& interfaceName, const QString& propertyName, const QVariant& value)
{
    if (!admit())
        return;
    const int index = interfaceProperty(interfaceName, propertyName);
    if (index < 0)
        return;
    const QMetaProperty target = EngineAdaptor::staticMetaObject.property(index);
    if (!target.isWritable()) {
        sendErrorReply(QDBusError::PropertyReadOnly, u"%1 is read-only."_s.arg(propertyName));
        return;
    }
    // Booleans take a boolean or any number (automation clients write -1 for true); XMLSettings
    // takes any number.
    const int type = value.metaType().id();
    // For a boolean target, any of these numbers counts as true unless zero, so -1 gives true. For
    // an int target, a number outside int range becomes -1, e.g. 5000000000, which setXMLSettings
    // then ignores.
    const bool number = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                        || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort
                        || type == QMetaType::UChar;
    QVariant converted;
    if (target.metaType().id() == QMetaType::Bool && (type == QMetaType::Bool || number))
        converted = type == QMetaType::Bool ? value.toBool() : value.toLongLong() != 0;
    else if (target.metaType().id() == QMetaType::Int && number)
        converted = value.toLongLong() >= INT_MIN && value.toLongLong() <= INT_MAX ? value.toInt() : -1;
    // Strings, doubles and other types are refused with InvalidArgs.
    if (!converted.isValid()) {
        sendErrorReply(QDBusError::InvalidArgs, u"%1 does not take a value of type %2."_s.arg(
                                                    propertyName, QString::fromLatin1(value.metaType().name())));
        return;
    }
    const QByteArray name = target.name();
    serve([this, name, converted] { setProperty(name.constData(), converted); });
}

// --- Options -----------------------------------------------------------------------------

QObject* Engine::controlOf(const QString& property) const
{
    // A linear search of the table; an unknown property gives nullptr.
    for (const auto& [name, control] : optionProperties())
        if (name == property)
            return m_host->optionControl(control);
    return nullptr;
}

bool Engine::isChecked(const QString& control) const
{
    // A missing control reads as unchecked.
    const QObject* c = m_host->optionControl(control);
    return c && c->property("checked").toBool();
}

void Engine::click(const QString& control, bool value)
{
    QObject* c = m_host->optionControl(control);
    if (!c) {
        Logger::Warning(u"OLE: no option control %1"_s.arg(control));
        return;
    }
    // Nothing happens when the control already shows the wanted state.
    if (c->property("checked").toBool() == value)
        return;
    // As the user's click: the control's click reactions run. A disabled control takes no
    // click, so it is set directly (its change reactions still run).
    if (c->property("enabled").toBool()) {
        // Tries "click" first; if the object has no such method, "trigger" is tried instead.
        if (!QMetaObject::invokeMethod(c, "click"))
            QMetaObject::invokeMethod(c, "trigger");
    }
    // Set directly when the click did not bring it to the wanted state, as with a disabled
    // control.
    if (c->property("checked").toBool() != value)
        c->setProperty("checked", value);
}

bool Engine::optionChecked(const QString& property)
{
    admit();
    // An unknown property reads false.
    const QObject* c = controlOf(property);
    return c && c->property("checked").toBool();
}

void Engine::setOptionChecked(const QString& property, bool value)
{
    admit();
    // Every table entry with this name is clicked; an unknown name does nothing.
    for (const auto& [name, control] : optionProperties())
        if (name == property)
            click(control, value);
}

int Engine::XMLSettings()
{
    admit();
    // Checked in order, so 2 is returned whenever neither of the first two is checked, whatever
    // the third shows.
    if (isChecked(kXmlRadios[0]))
        return 0;
    if (isChecked(kXmlRadios[1]))
        return 1;
    return 2;
}

void Engine::setXMLSettings(int value)
{
    admit();
    // Values outside 0 to 2, including the -1 dbusSet gives for out-of-range numbers, are ignored.
    if (value >= 0 && value <= 2)
        click(kXmlRadios[value], true);
}

} // namespace tw::automation
