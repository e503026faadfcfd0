// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LibreOffice as the conversion server: one headless LibreOffice, without a window and without
// network access (a private local pipe), kept running for a whole batch and driven through its
// UNO interface by a small Python bridge (python3-uno). It uses a profile folder of its own
// under the user's cache folder and a private temporary folder.

#include "ChildProcess.h"
#include "ConversionServer.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>

namespace tw {

class LibreOfficeServer : public IConversionServer {
public:
    struct Settings {
        QString soffice;              // the LibreOffice program; empty: FindSoffice() (TALLYWISE_SOFFICE first)
        int startTimeoutMs = 90000;
        int conversionTimeoutMs = 120000;
        // LibreOffice grows over a long batch (documents it never gives back): it is restarted
        // between two files after this many conversions, or once it holds more than this.
        int restartAfterFiles = 250;
        qint64 restartAboveBytes = qint64(1) << 30;
    };

    LibreOfficeServer();
    explicit LibreOfficeServer(Settings settings);
    ~LibreOfficeServer() override;

    ConversionResult convert(const QString& source, const QString& target, const QString& exportFilter,
                             const QVariantMap& exportProperties = QVariantMap()) override;
    void close() override;

    void setConversionTimeout(int ms);
    // The batch's cancel flag: once set, a start or conversion under way ends at once (the
    // office's whole process group is killed) and close() does not wait for a graceful quit.
    void setCancelFlag(const std::atomic_bool* cancel);
    void setRestartLimits(int files, qint64 bytes);

    bool isRunning() const;
    qint64 officePid() const;          // the LibreOffice process (0 when not running)
    int startCount() const;            // how often LibreOffice was started
    qint64 lastStartMs() const;        // how long the last start took

    // The LibreOffice program to run, or "" when LibreOffice is not installed.
    static QString findOffice(const QString& configured = QString());
    // The folder of the private profiles (under the user's cache folder).
    static QString profilesFolder();

private:
    bool start(QString* error);
    bool startWithRecovery(QString* error);
    void stop(bool graceful);
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }
    void recycleIfWorn();
    QString bridgeLog() const;

    Settings m_settings;
    mutable std::mutex m_mutex;
    ChildProcess m_bridge;
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<QLockFile> m_profileLock;
    QString m_profile;
    bool m_profileIsPrivateCopy = false;
    qint64 m_officePid = 0;
    bool m_startFailed = false;
    QString m_startError;
    int m_starts = 0;
    const std::atomic_bool* m_cancel = nullptr;
    int m_conversionsSinceStart = 0;
    qint64 m_lastStartMs = 0;
};

} // namespace tw
