// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Engine.h"

#include "EngineAdaptor.h"
#include "EngineHost.h"
#include "StartMode.h"
#include "reports/ProgramInfo.h"
#include "settings/Logger.h"

#include <QDBusConnectionInterface>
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

QString errorClass(const std::exception& e)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

QString errorText(const std::exception& e)
{
    return errorClass(e) + u':' + QString::fromLocal8Bit(e.what());
}

} // namespace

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

Engine::Engine(EngineHost* host, QObject* parent)
    : QObject(parent), m_host(host), m_session(std::make_shared<AnalysisSession>())
{
    m_serverIdle.setSingleShot(true);
    m_serverIdle.setInterval(10000);
    connect(&m_serverIdle, &QTimer::timeout, this, &Engine::closeServersWhenIdle);
}

Engine::~Engine()
{
    m_queue.clear();
    if (m_worker) {
        if (!m_worker->wait(kWorkerJoinMs)) {
            // Still reading (a file that never ends): the process ends it; the session stays
            // with the thread, which holds its own reference.
            m_worker->disconnect(this);
            m_worker->setParent(nullptr);
            m_worker = nullptr;
            return;
        }
        delete m_worker;
        m_worker = nullptr;
    }
    if (m_session->ctx.conversionServer || m_session->ctx.closeServersHook)
        m_session->CloseServers();
}

// --- Admission and the queue of waiting calls --------------------------------------------

bool Engine::admit()
{
    emit activity();
    if (!calledFromDBus())
        return true;
    const QString sender = message().service();
    auto known = m_sameUser.constFind(sender);
    if (known == m_sameUser.constEnd()) {
        // Unique names are never reused, so one question per connection is enough.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(sender);
        known = m_sameUser.insert(sender, uid.isValid() && uid.value() == uint(::getuid()));
    }
    if (!*known) {
        sendErrorReply(QDBusError::AccessDenied, u"Tallywise serves only its own user."_s);
        return false;
    }
    emit clientCalled(sender);
    return true;
}

template <class F>
auto Engine::serve(F f) -> decltype(f())
{
    using R = decltype(f());
    if (!calledFromDBus() || !busy()) {
        try {
            return f();
        } catch (const std::exception& e) {
            if (!calledFromDBus())
                throw;
            sendErrorReply(QDBusError::Failed, QString::fromLocal8Bit(e.what()));
            return R();
        }
    }
    setDelayedReply(true);
    Job job;
    job.connection = connection();
    job.message = message();
    job.run = [f, msg = job.message, conn = job.connection]() mutable {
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
    m_queue.push_back(std::move(job));
    return R();
}

void Engine::pump()
{
    while (!m_running && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        if (job.work) {
            startWork(std::move(job));
            return;
        }
        job.run();
    }
    if (!busy())
        emit idle();
}

void Engine::startWork(Job job)
{
    m_serverIdle.stop();
    m_running = true;
    m_current = std::move(job);
    if (m_current.analysis) {
        m_host->setAutomationBusy(true);
        // The options the user sees at this moment; a fresh tally for each file.
        m_session->ctx.options = m_host->optionsSnapshot();
        m_session->ClearStatistics();
    }
    auto session = m_session;
    auto work = m_current.work;
    m_worker = QThread::create([session, work] { work(*session); });
    connect(m_worker, &QThread::finished, this, &Engine::workFinished);
    m_worker->start();
}

void Engine::workFinished()
{
    if (!m_worker)
        return;
    m_worker->wait();
    m_worker->deleteLater();
    m_worker = nullptr;
    m_running = false;
    const Job done = std::move(m_current);
    m_current = Job();
    if (done.analysis)
        m_host->setAutomationBusy(false);
    if (done.message.type() == QDBusMessage::MethodCallMessage)
        done.connection.send(done.message.createReply());
    if (done.analysis)
        m_serverIdle.start();
    pump();
}

void Engine::closeServersWhenIdle()
{
    if (busy()) {
        m_serverIdle.start();
        return;
    }
    if (!m_session->ctx.conversionServer && !m_session->ctx.closeServersHook)
        return;
    Job job;
    job.work = [](AnalysisSession& s) { s.CloseServers(); };
    startWork(std::move(job));
}

// --- Methods -----------------------------------------------------------------------------

void Engine::AnalyzeFile(const QString& AFile)
{
    if (!admit())
        return;
    Job job;
    job.analysis = true;
    job.work = [AFile](AnalysisSession& s) {
        try {
            s.ctx.ExtractionFailureReason.clear();
            s.AnalyzeFile(AFile);
            // A file that could not be read gives no error of its own; the client finds why here.
            if (!s.ctx.ExtractionFailureReason.isEmpty())
                Logger::Error(u"OLE.AnalyzeFile->ExtractionFailed(%1)"_s.arg(s.ctx.ExtractionFailureReason));
        } catch (const std::exception& e) {
            Logger::Error(u"OLE.AnalyzeFile->"_s + errorClass(e));
        } catch (...) {
            Logger::Error(u"OLE.AnalyzeFile->Unknown error"_s);
        }
    };
    if (calledFromDBus()) {
        setDelayedReply(true);
        job.connection = connection();
        job.message = message();
        m_queue.push_back(std::move(job));
        pump();
        return;
    }
    // A call from inside the program: the analysis runs here and now.
    m_host->setAutomationBusy(true);
    m_session->ctx.options = m_host->optionsSnapshot();
    m_session->ClearStatistics();
    job.work(*m_session);
    m_host->setAutomationBusy(false);
}

QString Engine::fileStatistic(int id) const
{
    return m_session->GetFileStatistic(id);
}

QString Engine::GetFileStatistic(int STAT_ID)
{
    if (!admit())
        return {};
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

QString Engine::statistics(int id) const
{
    const TotalsDisplay t = m_host->totals();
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
    return ProgramVersion();
}

// --- Properties --------------------------------------------------------------------------

int Engine::interfaceProperty(const QString& interfaceName, const QString& propertyName)
{
    if (!interfaceName.isEmpty() && interfaceName != kInterfaceName) {
        sendErrorReply(QDBusError::UnknownInterface, u"No interface %1 here."_s.arg(interfaceName));
        return -1;
    }
    // The generated adaptor holds exactly the properties of the interface file.
    const int index = EngineAdaptor::staticMetaObject.indexOfProperty(propertyName.toLatin1().constData());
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
    return serve([this, name] { return QDBusVariant(property(name.constData())); });
}

QVariantMap Engine::dbusGetAll(const QString& interfaceName)
{
    if (!admit())
        return {};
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
    const bool number = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                        || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort
                        || type == QMetaType::UChar;
    QVariant converted;
    if (target.metaType().id() == QMetaType::Bool && (type == QMetaType::Bool || number))
        converted = type == QMetaType::Bool ? value.toBool() : value.toLongLong() != 0;
    else if (target.metaType().id() == QMetaType::Int && number)
        converted = value.toLongLong() >= INT_MIN && value.toLongLong() <= INT_MAX ? value.toInt() : -1;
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
    for (const auto& [name, control] : optionProperties())
        if (name == property)
            return m_host->optionControl(control);
    return nullptr;
}

bool Engine::isChecked(const QString& control) const
{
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
    if (c->property("checked").toBool() == value)
        return;
    // As the user's click: the control's click reactions run. A disabled control takes no
    // click, so it is set directly (its change reactions still run).
    if (c->property("enabled").toBool()) {
        if (!QMetaObject::invokeMethod(c, "click"))
            QMetaObject::invokeMethod(c, "trigger");
    }
    if (c->property("checked").toBool() != value)
        c->setProperty("checked", value);
}

bool Engine::optionChecked(const QString& property)
{
    admit();
    const QObject* c = controlOf(property);
    return c && c->property("checked").toBool();
}

void Engine::setOptionChecked(const QString& property, bool value)
{
    admit();
    for (const auto& [name, control] : optionProperties())
        if (name == property)
            click(control, value);
}

int Engine::XMLSettings()
{
    admit();
    if (isChecked(kXmlRadios[0]))
        return 0;
    if (isChecked(kXmlRadios[1]))
        return 1;
    return 2;
}

void Engine::setXMLSettings(int value)
{
    admit();
    if (value >= 0 && value <= 2)
        click(kXmlRadios[value], true);
}

} // namespace tw::automation
