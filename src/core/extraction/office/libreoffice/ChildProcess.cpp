// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The child gets this process's environment unchanged.
extern char** environ;

namespace tw {

namespace {
// The groups of the running helpers, for KillAllFromSignal: lock-free slots, 0 = free.
constexpr int kGroupSlots = 64;
// Slots are claimed and freed by compare-and-swap, so concurrent starts never share one. When all
// 64 are taken, a group is not recorded and KillAllFromSignal does not reach it.
std::atomic<pid_t> g_groups[kGroupSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

void registerGroup(pid_t pid)
{
    for (std::atomic<pid_t>& slot : g_groups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, pid))
            return;
    }
}

// Frees only the slot that holds this pid.
void unregisterGroup(pid_t pid)
{
    for (std::atomic<pid_t>& slot : g_groups) {
        pid_t mine = pid;
        if (slot.compare_exchange_strong(mine, 0))
            return;
    }
}
} // namespace

// Uses only atomic loads and kill, which can be called from a signal handler. -pid addresses the
// whole group, whose id is the helper's pid because the helper starts its own session.
void ChildProcess::KillAllFromSignal()
{
    for (std::atomic<pid_t>& slot : g_groups) {
        const pid_t pid = slot.load();
        if (pid > 0)
            ::kill(-pid, SIGKILL);
    }
}

ChildProcess::~ChildProcess()
{
    kill();
}

// Any earlier child is killed first. The child's stdin is one end of a socket pair, so writes can
// use MSG_NOSIGNAL, and its stdout is a pipe. All four ends are close-on-exec, and the spawn's
// dup2 gives the child copies it keeps.
bool ChildProcess::start(const QString& program, const QStringList& args, const QString& errorFile, QString* error)
{
    kill();
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        if (error)
            *error = QStringLiteral("Cannot create pipes: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        for (int fd : {in[0], in[1], out[0], out[1]})
            if (fd >= 0)
                ::close(fd);
        return false;
    }

    // argv points into argBytes, which must outlive posix_spawn; the program path also serves as
    // argv[0].
    const QByteArray programBytes = QFile::encodeName(program);
    const QByteArray errorPath = QFile::encodeName(errorFile);
    std::vector<QByteArray> argBytes;
    argBytes.push_back(programBytes);
    for (const QString& a : args)
        argBytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // stderr is appended to errorFile, which is created owner-only if missing, and every
    // descriptor from 3 up is closed in the child.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.constData(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: the helper and what it starts are one process group to end.
    sigset_t defaults;
    // SIGPIPE, SIGINT and SIGTERM go back to their default actions and the signal mask is emptied,
    // so nothing the parent ignores or blocks carries over.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, programBytes.constData(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[1]);
    ::close(out[1]);
    // The child's ends were already closed, so once the child exits the parent sees end of file.
    // rc is the error number itself, not errno.
    if (rc != 0) {
        ::close(in[0]);
        ::close(out[0]);
        if (error)
            *error = QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(rc)));
        return false;
    }
    // The pid is recorded for KillAllFromSignal as soon as the spawn succeeds.
    m_pid = pid;
    registerGroup(pid);
    m_in = in[0];
    m_out = out[0];
    m_buffer.clear();
    return true;
}

// Appends the newline and loops over partial sends. MSG_NOSIGNAL turns a closed peer into an error
// rather than SIGPIPE. Returns false once stdin is closed or a send fails.
bool ChildProcess::writeLine(const QByteArray& line)
{
    if (m_in < 0)
        return false;
    QByteArray data = line;
    data += '\n';
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(m_in, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// Whole lines already buffered come first, even after the pipe has closed or cancel is set. Each
// poll waits at most 100 ms when cancel is given and 1 s otherwise, so cancel and the deadline are
// checked between waits. End of file closes the read end, and bytes after the last newline are
// never returned.
ChildProcess::ReadStatus ChildProcess::readLine(QByteArray& line, int timeoutMs, const std::atomic_bool* cancel)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype nl = m_buffer.indexOf('\n');
        if (nl >= 0) {
            line = m_buffer.left(nl);
            m_buffer.remove(0, nl + 1);
            return ReadStatus::Line;
        }
        if (m_out < 0)
            return ReadStatus::Closed;
        if (cancel && cancel->load(std::memory_order_relaxed))
            return ReadStatus::Cancelled;
        pollfd p{m_out, POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return ReadStatus::TimedOut;
        const int r = ::poll(&p, 1, int(qMin<qint64>(left, cancel ? 100 : 1000)));
        if (r < 0 && errno != EINTR)
            return ReadStatus::Closed;
        if (r <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            ::close(m_out);
            m_out = -1;
            continue;
        }
        m_buffer.append(chunk, n);
    }
}

// Polls waitpid every 20 ms. ECHILD counts as ended, since the child is already gone. On timeout
// it returns false and keeps the pid, so a later kill can still reach it.
bool ChildProcess::reap(int timeoutMs)
{
    if (m_pid <= 0)
        return true;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid || (r < 0 && errno == ECHILD)) {
            unregisterGroup(m_pid);
            m_pid = -1;
            return true;
        }
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ChildProcess::closePipes()
{
    for (int* fd : {&m_in, &m_out}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_buffer.clear();
}

// Closing stdin tells the helper its input is over. The output pipe is closed only once the child
// has ended, so unread output stays readable after a timeout.
bool ChildProcess::closeAndWait(int timeoutMs)
{
    if (m_in >= 0) {
        ::close(m_in);
        m_in = -1;
    }
    const bool ended = reap(timeoutMs);
    if (ended)
        closePipes();
    return ended;
}

// Kills the group and then the pid itself, waiting up to 5 s to reap it; the pipes are closed
// either way.
void ChildProcess::kill()
{
    if (m_pid > 0) {
        ::kill(-m_pid, SIGKILL);  // the whole group: the helper and the office it started
        ::kill(m_pid, SIGKILL);
        reap(5000);
    }
    closePipes();
}

} // namespace tw
