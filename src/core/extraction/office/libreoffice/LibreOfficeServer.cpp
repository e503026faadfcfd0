// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibreOfficeServer.h"

#include "ProcessMemory.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <unistd.h>

// Resources of a static library are registered by hand, outside any namespace.
static void initBridgeResource()
{
    Q_INIT_RESOURCE(libreoffice);
}

namespace tw {

namespace {

// How long a graceful stop waits for the bridge to end after the quit request before it is killed
// anyway (15 s).
const int kQuitWaitMs = 15000;

// Settings of the private profile: macros never run, no lock files are written.
const char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="MacroSecurityLevel" oor:op="fuse"><value>3</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="DisableMacrosExecution" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

// An empty path is refused before any file-system check; only an existing regular file with
// execute permission passes.
bool isExecutableFile(const QString& path)
{
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.isFile() && fi.isExecutable();
}

// soffice is a launcher; the program beside it is what a conversion server runs.
QString officeBinaryFor(const QString& found)
{
    // Symbolic links are resolved first, so the folder searched for soffice.bin is the one holding
    // the real launcher, not a link in a bin folder. When found already names soffice.bin, or no
    // executable soffice.bin lies beside it, the resolved path itself is returned.
    const QFileInfo fi(QFileInfo(found).canonicalFilePath());
    const QString bin = fi.absolutePath() + QStringLiteral("/soffice.bin");
    if (fi.fileName() != QLatin1String("soffice.bin") && isExecutableFile(bin))
        return bin;
    return fi.absoluteFilePath();
}

QString findPython(const QString& office)
{
    // A Python installed beside the office program is tried first, then the system python3, then
    // any python3 on the PATH; an empty result means none was found.
    const QString bundled = QFileInfo(office).absolutePath() + QStringLiteral("/python");  // vendor builds
    if (isExecutableFile(bundled))
        return bundled;
    const QString system = QStringLiteral("/usr/bin/python3");  // where the distribution's UNO bridge is
    if (isExecutableFile(system))
        return system;
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Returns at most the last maxChars bytes of the file, trimmed. For example, a 2000-byte log is
// read from byte 1400. An unreadable or missing file gives an empty string.
QString tailOf(const QString& path, int maxChars = 600)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    if (f.size() > maxChars)
        f.seek(f.size() - maxChars);
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

LibreOfficeServer::LibreOfficeServer() : LibreOfficeServer(Settings()) { }

LibreOfficeServer::LibreOfficeServer(Settings settings) : m_settings(std::move(settings)) { }

LibreOfficeServer::~LibreOfficeServer()
{
    // Stopping here ends the bridge and office and removes the temporary folder and any private
    // profile copy.
    close();
}

QString LibreOfficeServer::findOffice(const QString& configured)
{
    // A configured path is used only when it is an executable file. When it is not, the result is
    // empty: the usual folders and the PATH are searched only when nothing is configured.
    const QString found = configured.isEmpty() ? FindSoffice() : (isExecutableFile(configured) ? configured : QString());
    return found.isEmpty() ? QString() : officeBinaryFor(found);
}

QString LibreOfficeServer::profilesFolder()
{
    // With TALLYWISE_HOME set, profiles live in $TALLYWISE_HOME/cache/libreoffice; otherwise they
    // live in the generic cache location under Tallywise/libreoffice.
    const QString home = qEnvironmentVariable("TALLYWISE_HOME");
    const QString cache = !home.isEmpty()
        ? home + QStringLiteral("/cache")
        : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Tallywise");
    return cache + QStringLiteral("/libreoffice");
}

void LibreOfficeServer::setConversionTimeout(int ms)
{
    // Setters take the same mutex as convert(), so a value never changes halfway through a
    // conversion.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.conversionTimeoutMs = ms;
}

void LibreOfficeServer::setCancelFlag(const std::atomic_bool* cancel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cancel = cancel;
}

void LibreOfficeServer::setRestartLimits(int files, qint64 bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.restartAfterFiles = files;
    m_settings.restartAboveBytes = bytes;
}

// Called only from the guard in convert(), with the mutex held. Each conversion on a running
// server counts toward the limit. For example, with restartAfterFiles at 50, the 50th conversion
// since start stops the server. The stop is graceful unless the batch is cancelled.
void LibreOfficeServer::recycleIfWorn()
{
    if (!m_bridge.isStarted())
        return;
    // Ended now, between two files; the next file starts a fresh one.
    if (++m_conversionsSinceStart >= m_settings.restartAfterFiles
        || ResidentBytesOfTree(m_officePid) > m_settings.restartAboveBytes)
        stop(!cancelled());
}

bool LibreOfficeServer::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bridge.isStarted();
}

qint64 LibreOfficeServer::officePid() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_officePid;
}

int LibreOfficeServer::startCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_starts;
}

qint64 LibreOfficeServer::lastStartMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastStartMs;
}

QString LibreOfficeServer::bridgeLog() const
{
    // Without a temporary folder there are no logs; stop() clears it, so callers read this before
    // stopping.
    if (!m_tmp)
        return QString();
    const QString bridge = tailOf(m_tmp->filePath(QStringLiteral("bridge.log")));
    const QString office = tailOf(m_tmp->filePath(QStringLiteral("office.log")));
    return QString(bridge + QLatin1Char('\n') + office).trimmed();
}

bool LibreOfficeServer::start(QString* error)
{
    QElapsedTimer clock;
    clock.start();
    // Steps run in order: office program, Python, bridge script, temporary folder, profile,
    // configuration, bridge process, ready answer. On failure, what was set up so far stays until
    // stop() clears it.
    const QString office = findOffice(m_settings.soffice);
    if (office.isEmpty()) {
        *error = QStringLiteral("LibreOffice was not found (no soffice program on the PATH or in the usual folders).");
        return false;
    }
    const QString python = findPython(office);
    if (python.isEmpty()) {
        *error = QStringLiteral("Python 3 with LibreOffice's UNO bridge (python3-uno) was not found.");
        return false;
    }
    // Registers the embedded resources so the bridge script below can be opened from them.
    initBridgeResource();
    QFile scriptFile(QStringLiteral(":/tallywise/libreoffice/libreoffice_bridge.py"));
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The LibreOffice bridge script is missing from this build.");
        return false;
    }
    const QString script = QString::fromUtf8(scriptFile.readAll());

    m_tmp = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallywise-libreoffice-XXXXXX"));
    if (!m_tmp->isValid() || !QDir(m_tmp->path()).mkpath(QStringLiteral("office-tmp"))) {
        *error = QStringLiteral("Cannot create a temporary folder for LibreOffice in %1.").arg(QDir::tempPath());
        m_tmp.reset();
        return false;
    }

    // One profile kept between runs (starts faster); a private copy when another process uses it.
    const QString folder = profilesFolder();
    QDir().mkpath(folder);
    // The lock is held for as long as this server runs and is released when stop() resets it.
    m_profileLock = std::make_unique<QLockFile>(folder + QStringLiteral("/profile.lock"));
    // Stale time 0 turns off age-based stale detection, and tryLock(0) does not wait: a profile in
    // use elsewhere means a private copy at once.
    m_profileLock->setStaleLockTime(0);
    if (m_profileLock->tryLock(0)) {
        m_profile = folder + QStringLiteral("/profile");
        m_profileIsPrivateCopy = false;
    } else {
        m_profileLock.reset();
        // A private copy is named with this process's id and 8 random hex digits, so two servers
        // of one process never share it.
        m_profile = folder + QStringLiteral("/profile-%1-%2")
                                 .arg(::getpid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_profileIsPrivateCopy = true;
    }
    const QString settingsFile = m_profile + QStringLiteral("/user/registrymodifications.xcu");
    // The settings are written only into a profile that has none, so an existing kept profile is
    // left as it is.
    if (!QFileInfo::exists(settingsFile)) {
        QDir().mkpath(m_profile + QStringLiteral("/user"));
        QFile f(settingsFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(kProfileSettings);
    }

    QJsonObject config;
    config[QStringLiteral("soffice")] = office;
    config[QStringLiteral("profile")] = m_profile;
    // The pipe name joins the process id and 16 random hex digits, so each start gets its own
    // name.
    config[QStringLiteral("pipe")] = QStringLiteral("tallywise-%1-%2")
                                         .arg(::getpid())
                                         .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    config[QStringLiteral("tmp")] = m_tmp->filePath(QStringLiteral("office-tmp"));
    config[QStringLiteral("log")] = m_tmp->filePath(QStringLiteral("office.log"));
    // The bridge gets the start timeout in seconds, for example 30000 ms becomes 30.0.
    config[QStringLiteral("startTimeout")] = m_settings.startTimeoutMs / 1000.0;
    const QString configText = QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
    if (!m_bridge.start(python, {QStringLiteral("-c"), script, configText}, m_tmp->filePath(QStringLiteral("bridge.log")),
                        error))
        return false;

    // Every launched bridge process counts as a start, even one that never reports ready.
    ++m_starts;
    QByteArray line;
    // The wait is 10 s longer than the start timeout handed to the bridge, so the bridge's own
    // report of a slow start can still be read.
    const auto status = m_bridge.readLine(line, m_settings.startTimeoutMs + 10000, m_cancel);
    if (status == ChildProcess::ReadStatus::Cancelled) {
        *error = QStringLiteral("Cancelled while LibreOffice started.");
        return false;
    }
    // A line that is not a JSON object gives an empty object, so "ready" reads false and the start
    // fails.
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (status != ChildProcess::ReadStatus::Line || !answer.value(QStringLiteral("ready")).toBool()) {
        QString why = answer.value(QStringLiteral("error")).toString();
        if (why.isEmpty())
            why = status == ChildProcess::ReadStatus::TimedOut ? QStringLiteral("LibreOffice did not start in time.")
                                                                : QStringLiteral("LibreOffice ended while starting.");
        const QString log = bridgeLog();
        *error = log.isEmpty() ? why : why + QLatin1Char('\n') + log;
        return false;
    }
    // The office process id from the bridge's answer is what recycleIfWorn measures memory for.
    m_officePid = answer.value(QStringLiteral("pid")).toInteger();
    m_lastStartMs = clock.elapsed();
    return true;
}

bool LibreOfficeServer::startWithRecovery(QString* error)
{
    if (start(error))
        return true;
    // A cancelled start is not retried; stop() releases what the failed start left behind.
    if (cancelled()) {
        stop(false);
        return false;
    }
    // Only the shared kept profile can be damaged across runs; a private copy was fresh, so its
    // failure ends the attempt.
    const bool keptProfile = !m_profileIsPrivateCopy && !m_profile.isEmpty();
    if (keptProfile) {
        // A damaged kept profile must not stop conversions for good: once more with a fresh one.
        m_bridge.kill();
        QDir(m_profile).removeRecursively();
    }
    stop(false);
    if (!keptProfile)
        return false;
    if (start(error))
        return true;
    // A second failure also leaves nothing running or locked; the error from that start is what
    // the caller sees.
    stop(false);
    return false;
}

void LibreOfficeServer::stop(bool graceful)
{
    if (m_bridge.isStarted()) {
        // A graceful stop asks the bridge to quit and waits up to kQuitWaitMs; kill() follows in
        // every case for anything left in the group.
        if (graceful) {
            m_bridge.writeLine(QByteArrayLiteral("{\"quit\": true}"));
            m_bridge.closeAndWait(kQuitWaitMs);
        }
        m_bridge.kill();
    }
    m_officePid = 0;
    m_conversionsSinceStart = 0;
    // Only a private copy is deleted; the kept profile stays for faster later starts.
    if (m_profileIsPrivateCopy && !m_profile.isEmpty())
        QDir(m_profile).removeRecursively();
    m_profile.clear();
    m_profileIsPrivateCopy = false;
    m_profileLock.reset();
    m_tmp.reset();
}

ConversionResult LibreOfficeServer::convert(const QString& source, const QString& target, const QString& exportFilter,
                                            const QVariantMap& exportProperties)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The guard is declared after the lock, so it is destroyed first: recycleIfWorn runs on every
    // return path while the mutex is still held.
    struct Recycle {
        LibreOfficeServer* server;
        ~Recycle() { server->recycleIfWorn(); }
    } recycle{this};
    using S = ConversionResult::Status;
    // A failed start is kept until close(), so later files of the batch fail at once instead of
    // each trying to start LibreOffice.
    if (m_startFailed)
        return {S::StartFailed, m_startError};
    const ConversionResult cancelledResult{S::Failed, QStringLiteral("The conversion was cancelled.")};
    if (cancelled())
        return cancelledResult;

    QJsonObject request;
    request[QStringLiteral("source")] = source;
    request[QStringLiteral("target")] = target;
    request[QStringLiteral("filter")] = exportFilter;
    if (!exportProperties.isEmpty())
        request[QStringLiteral("properties")] = QJsonObject::fromVariantMap(exportProperties);
    const QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact);

    // A server that went away since the last file (killed, crashed while idle) is started again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_bridge.isStarted()) {
            QString error;
            if (!startWithRecovery(&error)) {
                if (cancelled())
                    return cancelledResult;
                m_startFailed = true;
                m_startError = error;
                return {S::StartFailed, error};
            }
        }
        if (m_bridge.writeLine(line))
            break;
        stop(false);
        if (attempt == 1)
            return {S::Failed, QStringLiteral("LibreOffice could not be reached.")};
    }

    QByteArray answerLine;
    // A timeout or a cancel stops the server, because a reply coming later would otherwise be read
    // as the answer to the next file.
    switch (m_bridge.readLine(answerLine, m_settings.conversionTimeoutMs, m_cancel)) {
    case ChildProcess::ReadStatus::Cancelled:
        stop(false);
        return cancelledResult;
    case ChildProcess::ReadStatus::TimedOut:
        stop(false);
        return {S::TimedOut, QStringLiteral("LibreOffice did not finish converting the file within %1 seconds and was "
                                            "stopped.")
                                 .arg(m_settings.conversionTimeoutMs / 1000.0)};
    case ChildProcess::ReadStatus::Closed: {
        // The logs are read before stop(), which removes the folder holding them.
        const QString log = bridgeLog();
        stop(false);
        return {S::Failed, QStringLiteral("LibreOffice ended while converting the file.\n") + log};
    }
    case ChildProcess::ReadStatus::Line:
        break;
    }
    const QJsonObject answer = QJsonDocument::fromJson(answerLine).object();
    if (answer.value(QStringLiteral("ok")).toBool()) {
        // "ok" counts only when the target file really exists.
        if (QFileInfo(target).isFile())
            return {S::Converted, QString()};
        return {S::Failed, QStringLiteral("LibreOffice wrote no converted file.")};
    }
    const QString error = answer.value(QStringLiteral("error")).toString();
    // "lost" means the office went away during the conversion; stopping lets the next file start a
    // fresh one.
    if (answer.value(QStringLiteral("lost")).toBool()) {
        const QString log = bridgeLog();
        stop(false);
        return {S::Failed, QStringLiteral("LibreOffice ended while converting the file: ") + error
                               + (log.isEmpty() ? QString() : QLatin1Char('\n') + log)};
    }
    return {S::Failed, QStringLiteral("LibreOffice could not convert the file: ") + error};
}

void LibreOfficeServer::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The stop is graceful unless the batch is cancelled, and the start failure is cleared so a
    // later convert() tries to start again.
    stop(!cancelled());
    m_startFailed = false;
    m_startError.clear();
}

} // namespace tw
