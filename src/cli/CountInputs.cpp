// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountInputs.h"

#include "InterruptGuard.h"
#include "batch/BatchContext.h"
#include "io/NativePath.h"
#include "io/TextFile.h"
#include "workflow/PathList.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::cli {

QString StandardInputName() { return QStringLiteral("-"); }

namespace {

// The next piece of in; empty at its end. A terminal or a pipe that stays silent is waited for
// in short steps, so that Ctrl+C is noticed.
QByteArray readChunk(QIODevice& in, const std::atomic_bool* cancel, bool* cancelled)
{
    auto* file = qobject_cast<QFile*>(&in);
    const int fd = file ? file->handle() : -1;
    if (fd < 0)
        return in.read(1 << 20);
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            *cancelled = true;
            return QByteArray();
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR)
            return QByteArray();
        if (ready <= 0)
            continue;
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        chunk.resize(n > 0 ? n : 0);
        return chunk;
    }
}

} // namespace

bool CountInputs::readStandardInput(QIODevice& in, const std::atomic_bool* cancel, QString* path, QString* error)
{
    m_stdinDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallywise-stdin-XXXXXX"));
    if (!m_stdinDir->isValid()) {
        *error = QStringLiteral("cannot create a temporary folder in %1").arg(QDir::tempPath());
        return false;
    }
    // A .txt name: the text is read as plain text whatever it holds.
    *path = m_stdinDir->filePath(QStringLiteral("standard input.txt"));
    QFile copy(*path);
    if (!copy.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(*path, copy.errorString());
        return false;
    }
    qint64 total = 0;
    bool cancelled = false;
    QByteArray chunk;
    while (!(chunk = readChunk(in, cancel, &cancelled)).isEmpty()) {
        total += chunk.size();
        if (total > kMaxTextFileBytes) {
            *error = QStringLiteral("standard input: ") + fileTooLargeText();
            return false;
        }
        if (copy.write(chunk) != chunk.size()) {
            *error = QStringLiteral("cannot write %1: %2").arg(*path, copy.errorString());
            return false;
        }
    }
    if (cancelled)
        *error = QStringLiteral("cancelled while standard input was read");
    return !cancelled;
}

bool CountInputs::expand(const QStringList& args, bool withSubfolders, QIODevice& standardInput,
                         const std::atomic_bool* cancel, QString* error)
{
    m_entries.clear();
    QSet<QString> seen;
    auto add = [&](const QString& path, const QString& shown, const QString& problem) {
        if (problem.isEmpty() && seen.contains(path))
            return;
        seen.insert(path);
        m_entries.push_back({path, shown, problem});
    };
    for (const QString& arg : args) {
        if (arg == StandardInputName()) {
            QString copy;
            if (!m_stdinDir && !readStandardInput(standardInput, cancel, &copy, error))
                return false;
            add(m_stdinDir->filePath(QStringLiteral("standard input.txt")), StandardInputName(), QString());
            continue;
        }
        const PreparedPaths prepared = PreparePathList({arg}, {}, DuplicateTest::Exact, withSubfolders);
        for (const QString& folder : prepared.unsearchable)
            add(folder, folder, QStringLiteral("cannot search this folder"));
        for (const QString& file : prepared.files) {
            // Names that are not valid UTF-8 keep their bytes (see NativePath), so the checks
            // go to the system with those bytes.
            struct stat st {};
            QString problem;
            if (!statNative(file, &st))
                problem = QStringLiteral("no such file");
            else if (!S_ISREG(st.st_mode))
                problem = QStringLiteral("not a regular file");
            else if (::access(encodeNativePath(file).constData(), R_OK) != 0)
                problem = QStringLiteral("permission denied");
            const QString path = QDir::cleanPath(QDir::isAbsolutePath(file) ? file : QDir::current().absoluteFilePath(file));
            add(path, displayPath(path), problem);
        }
        if (!prepared.missing.isEmpty())
            add(arg, displayPath(arg), QStringLiteral("no such file"));
    }
    return true;
}

int ExpandForRun(CountInputs& inputs, const QStringList& paths, const BatchContext& ctx, QIODevice& standardInput,
                 const InterruptGuard& interrupt, const QString& command, QTextStream& err)
{
    QString error;
    if (inputs.expand(paths, ctx.options.checked(opt::BoxAddFoldersWithSubfolders), standardInput, ctx.cancel, &error))
        return -1;
    err << "tallywise-cli " << command << ": " << error << "\n";
    return interrupt.interrupted() ? 130 : 1;
}

QStringList CountInputs::files() const
{
    QStringList files;
    for (const InputEntry& e : m_entries)
        if (e.problem.isEmpty())
            files << e.path;
    return files;
}

QVector<int> CountInputs::entryOfFile() const
{
    QVector<int> entries;
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).problem.isEmpty())
            entries << i;
    return entries;
}

} // namespace tw::cli
