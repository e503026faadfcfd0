// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountInputs.h"

#include "InterruptGuard.h"
#include "batch/BatchContext.h"
#include "extraction/FileFailure.h"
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

// The one string that both selects standard input among the arguments of expand() and names it in
// rows and messages.
QString StandardInputName() { return QStringLiteral("-"); }

namespace {

// Relative paths are resolved against the current folder and then cleaned, so "a/./b.txt" and
// "a/b.txt" give the same key for the duplicate test in expand().
QString absolutePath(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// The next piece of in; empty at its end. A terminal or a pipe that stays silent is waited for
// in short steps, so that Ctrl+C is noticed.
QByteArray readChunk(QIODevice& in, const std::atomic_bool* cancel, bool* cancelled)
{
    // Only a QFile with an open handle is polled. Any other device is read in one blocking call of
    // up to 1 << 20 = 1048576 bytes.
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
        // Waits at most 100 ms. A timeout (0) or an interrupted call goes back to the cancel
        // check. Any other poll error returns an empty chunk, which the caller takes as the end of
        // input.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR)
            return QByteArray();
        if (ready <= 0)
            continue;
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        // A return of 0 is the end of the input. A negative result that is not EINTR is clamped to
        // an empty chunk, so both stop the caller's loop.
        const ssize_t n = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        chunk.resize(n > 0 ? n : 0);
        return chunk;
    }
}

} // namespace

QString CountInputs::standardInputCopy() const
{
    // The name is built from standardInputSuffix at call time, so the suffix must be set before
    // expand() reads standard input.
    return m_stdinDir->filePath(QStringLiteral("standard input") + standardInputSuffix);
}

bool CountInputs::readStandardInput(QIODevice& in, const std::atomic_bool* cancel, QString* path, QString* error)
{
    // Each call replaces any earlier folder. Destroying the old QTemporaryDir removes it together
    // with its copy.
    m_stdinDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallywise-stdin-XXXXXX"));
    if (!m_stdinDir->isValid()) {
        *error = QStringLiteral("cannot create a temporary folder in %1").arg(QDir::tempPath());
        return false;
    }
    // The name's extension says how the text is read: plain text unless --unknown-as says otherwise.
    *path = standardInputCopy();
    QFile copy(*path);
    if (!copy.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(*path, copy.errorString());
        return false;
    }
    qint64 total = 0;
    bool cancelled = false;
    QByteArray chunk;
    while (!(chunk = readChunk(in, cancel, &cancelled)).isEmpty()) {
        // The running total is checked before each write, so the copy never grows past
        // kMaxTextFileBytes.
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
    // Only cancellation makes a finished loop fail. A read error ends the loop like the end of
    // input does, and the bytes copied until then are counted.
    if (cancelled)
        *error = QStringLiteral("cancelled while standard input was read");
    return !cancelled;
}

bool CountInputs::expand(const QStringList& args, bool withSubfolders, QIODevice& standardInput,
                         const std::atomic_bool* cancel, QString* error)
{
    m_entries.clear();
    QSet<QString> seen;
    // An entry with a problem is always added, even for a path met before, and it also marks that
    // path as seen. A problem-free entry whose path was seen is dropped. For example, "a.txt
    // a.txt" gives a single entry.
    auto add = [&](const QString& path, const QString& shown, const QString& problem) {
        if (problem.isEmpty() && seen.contains(path))
            return;
        seen.insert(path);
        m_entries.push_back({path, shown, problem});
    };
    for (const QString& arg : args) {
        if (arg == StandardInputName()) {
            QString copy;
            // Standard input is read only at the first "-". Later ones name the same copy, which
            // add() then drops as a duplicate.
            if (!m_stdinDir && !readStandardInput(standardInput, cancel, &copy, error))
                return false;
            add(standardInputCopy(), StandardInputName(), QString());
            continue;
        }
        // Each argument is prepared on its own, so the entries keep the order of the arguments.
        const PreparedPaths prepared = PreparePathList({arg}, {}, DuplicateTest::Exact, withSubfolders);
        for (const QString& folder : prepared.unsearchable)
            add(folder, folder, QStringLiteral("cannot search this folder"));
        // A file found in a folder is named in messages from the folder as it was given.
        const QString root = absolutePath(arg);
        for (const QString& file : prepared.files) {
            // Names that are not valid UTF-8 keep their bytes (see NativePath), so the checks
            // go to the system with those bytes.
            const std::optional<FileFailure> failure = CheckInputFile(file);
            const QString path = absolutePath(file);
            // The shown name is the file under the argument as typed. For example, with arg
            // "./docs/" in /home/u, root is /home/u/docs and the file /home/u/docs/sub/a.txt is
            // shown as "./docs/sub/a.txt".
            const QString shown = file == arg || !path.startsWith(root + QLatin1Char('/'))
                ? file
                : (arg.endsWith(QLatin1Char('/')) ? arg : arg + QLatin1Char('/')) + path.mid(root.size() + 1);
            add(path, shown, failure ? failure->text : QString());
        }
        if (!prepared.missing.isEmpty()) {
            // A missing argument gets CheckInputFile's reason when it gives one, and "no such
            // file" otherwise.
            const std::optional<FileFailure> failure = CheckInputFile(arg);
            add(absolutePath(arg), arg, failure ? failure->text : QStringLiteral("no such file"));
        }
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
    // The status is 130 when the interrupt guard saw Ctrl+C, otherwise 1.
    return interrupt.interrupted() ? 130 : 1;
}

QStringList CountInputs::files() const
{
    QStringList files;
    // files() and entryOfFile() filter with the same test, so files()[i] is the path of
    // entries()[entryOfFile()[i]].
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
