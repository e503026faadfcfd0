// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SofficeOneShot.h"

#include "io/FileCommit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace tw {

QString FindSoffice()
{
    // When TALLYWISE_SOFFICE is set, it is the only choice. An executable file path is used as it
    // is, otherwise the value is looked up on PATH as a name, and an empty result ends the search
    // without trying the defaults.
    const QString configured = qEnvironmentVariable("TALLYWISE_SOFFICE");
    if (!configured.isEmpty()) {
        const QFileInfo fi(configured);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
        return QStandardPaths::findExecutable(configured);
    }
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    // The last resort is soffice in the usual install folders that are not on PATH.
    const QStringList folders = {QStringLiteral("/usr/lib/libreoffice/program"), QStringLiteral("/opt/libreoffice/program"),
                                 QStringLiteral("/usr/local/lib/libreoffice/program")};
    return QStandardPaths::findExecutable(QStringLiteral("soffice"), folders);
}

namespace {

SofficeResult fail(SofficeResult::Status status, const QString& error)
{
    SofficeResult r;
    r.status = status;
    r.error = error;
    return r;
}

// soffice is a launcher that starts soffice.bin (and helpers): the whole process group goes.
void killGroup(qint64 pid)
{
    // A negative pid makes kill signal the process group, which the child created with setsid and
    // whose id is the launcher's pid. Zero is skipped because kill(0) would signal the caller's
    // own group.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
}

QString processOutput(QProcess& p)
{
    // Error output comes first, then standard output. Only the last 2000 characters are kept, so
    // an error report stays short.
    const QString text = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput()).trimmed();
    return text.right(2000);
}

} // namespace

SofficeResult SofficeConvert(const QString& input, const QString& filter, const QString& outputFile, int timeoutMs,
                             const std::atomic_bool* cancel)
{
    const QString program = FindSoffice();
    if (program.isEmpty())
        return fail(SofficeResult::Status::NotInstalled,
                    QStringLiteral("LibreOffice is not installed (no soffice program found); install LibreOffice "
                                   "Writer (Debian package libreoffice-writer-nogui)"));

    // The input copy, the output and the profile all live under this folder, and QTemporaryDir
    // removes it on every return path.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tallywise-soffice-XXXXXX"));
    if (!work.isValid())
        return fail(SofficeResult::Status::Failed,
                    QStringLiteral("Cannot create a temporary folder: %1").arg(work.errorString()));
    const QDir dir(work.path());
    if (!dir.mkpath(QStringLiteral("in")) || !dir.mkpath(QStringLiteral("out")))
        return fail(SofficeResult::Status::Failed, QStringLiteral("Cannot create a temporary folder"));

    // A plain ASCII name: LibreOffice names its output after the input, and nothing of the
    // user's path (spaces, non-ASCII letters) reaches its command line.
    const QString suffix = QFileInfo(input).suffix().toLower();
    const QString base = QStringLiteral("document");
    const QString copy = dir.filePath(QStringLiteral("in/") + base + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    if (!QFile::copy(input, copy))
        return fail(SofficeResult::Status::Failed,
                    QStringLiteral("Cannot read %1").arg(QDir::toNativeSeparators(input)));
    // The output suffix is the part of the filter before the colon: "docx:MS Word 2007 XML" gives
    // "docx", so the file looked for is out/document.docx.
    const QString targetSuffix = filter.section(QLatin1Char(':'), 0, 0);
    const QString produced = dir.filePath(QStringLiteral("out/") + base + QLatin1Char('.') + targetSuffix);

    QProcess p;
    p.setProgram(program);
    // UserInstallation takes a file URL, so the per-call profile folder is passed fully encoded,
    // and each call runs with a fresh profile of its own.
    p.setArguments({QStringLiteral("-env:UserInstallation=")
                        + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
                    QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"),
                    QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"), QStringLiteral("--nodefault"),
                    QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")),
                    copy});
    p.setWorkingDirectory(work.path());
    p.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that a hung LibreOffice can be killed with all its processes.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start();
    // On a failed start, any group that was already created is killed before the error is
    // reported.
    if (!p.waitForStarted(30000)) {
        killGroup(p.processId());
        return fail(SofficeResult::Status::StartFailed,
                    QStringLiteral("LibreOffice (%1) could not be started: %2").arg(program, p.errorString()));
    }
    const qint64 pid = p.processId();
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    QElapsedTimer waited;
    waited.start();
    bool finished = false;
    // Short waits, so that a cancel is seen at once.
    while (!(finished = p.waitForFinished(100))) {
        if (p.state() == QProcess::NotRunning) {
            finished = true;
            break;
        }
        if (cancelled() || waited.elapsed() >= timeoutMs)
            break;
    }
    // The group is killed on every path, including after a normal exit.
    killGroup(pid);  // also ends helpers a finished launcher may have left behind
    // Cancel is reported only when the process had not finished. A conversion that ended just as
    // cancel was set goes on to its normal result.
    if (!finished && cancelled()) {
        // After SIGKILL there is a bounded wait, so the launcher is reaped before p is destroyed.
        p.waitForFinished(5000);
        return fail(SofficeResult::Status::Cancelled, QStringLiteral("The conversion was cancelled."));
    }
    if (!finished) {
        p.waitForFinished(5000);
        // timeoutMs / 1000 truncates: 90500 ms is reported as 90 seconds.
        return fail(SofficeResult::Status::TimedOut,
                    QStringLiteral("LibreOffice did not finish converting %1 within %2 seconds and was stopped")
                        .arg(QDir::toNativeSeparators(input))
                        .arg(timeoutMs / 1000));
    }
    const QFileInfo out(produced);
    // A nonzero exit code alone does not fail the call. Success needs a normal exit and a produced
    // file that exists and is not empty.
    if (p.exitStatus() != QProcess::NormalExit || !out.isFile() || out.size() == 0)
        return fail(SofficeResult::Status::Failed,
                    QStringLiteral("LibreOffice could not convert %1 (exit code %2)%3")
                        .arg(QDir::toNativeSeparators(input))
                        .arg(p.exitCode())
                        .arg([&] {
                            const QString text = processOutput(p);
                            return text.isEmpty() ? QString() : QStringLiteral(": ") + text;
                        }()));
    QString error;
    // The produced file is copied to outputFile, and the work folder holding it is removed when
    // work goes out of scope.
    if (!CopyFileCommitted(produced, outputFile, &error))
        return fail(SofficeResult::Status::Failed, error);
    SofficeResult r;
    r.status = SofficeResult::Status::Converted;
    return r;
}

} // namespace tw
