// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command and its peers in turns, round after round, and compares their CPU time (user +
// system, from the kernel's accounting of each child) and wall time: the medians of each, and
// the median of the per-round ratios of the first command to each peer. Running them in turns
// spreads the machine's load over all of them alike.
//
// usage: tw-bench-paired [--runs N] --cmd LABEL PROGRAM [ARGS...] --cmd LABEL PROGRAM [ARGS...]...
// Standard output of the commands is dropped; a command that fails is reported with its exit
// status and the end of its standard error, and still measured.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    std::string label;
    std::vector<char*> argv;
    std::vector<double> cpu, wall;
    int failures = 0;
};

struct Sample {
    double cpu = 0, wall = 0;
    int status = 0;
};

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

Sample runOnce(Command& c, const char* errFile)
{
    Sample s;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        execvp(c.argv[0], c.argv.data());
        std::perror(c.argv[0]);
        _exit(127);
    }
    rusage ru{};
    int status = 0;
    wait4(pid, &status, 0, &ru);
    s.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void showErrorTail(const char* errFile)
{
    if (std::FILE* f = std::fopen(errFile, "r")) {
        char line[512];
        std::string last;
        while (std::fgets(line, sizeof line, f))
            last = line;
        std::fclose(f);
        std::fprintf(stderr, "    %s", last.c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 11;
    std::vector<Command> commands;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--cmd") && i + 2 < argc) {
            Command c;
            c.label = argv[++i];
            while (i + 1 < argc && std::strcmp(argv[i + 1], "--cmd"))
                c.argv.push_back(argv[++i]);
            c.argv.push_back(nullptr);
            commands.push_back(std::move(c));
        } else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] --cmd LABEL PROGRAM [ARGS...] --cmd LABEL PROGRAM [ARGS...]...\n",
                         argv[0]);
            return 2;
        }
    }
    if (commands.size() < 2) {
        std::fprintf(stderr, "%s: give a command and at least one peer\n", argv[0]);
        return 2;
    }
    char errFile[] = "/tmp/tw-bench-paired-XXXXXX";
    const int fd = mkstemp(errFile);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(fd);
    std::vector<std::vector<double>> ratios(commands.size());
    for (int round = 0; round < runs; ++round) {
        std::vector<double> cpu(commands.size());
        // Each round starts with another command, so none always runs first after a pause.
        for (size_t k = 0; k < commands.size(); ++k) {
            const size_t idx = (k + size_t(round)) % commands.size();
            Command& c = commands[idx];
            const Sample s = runOnce(c, errFile);
            if (s.status != 0 && c.failures++ == 0) {
                std::fprintf(stderr, "%s: exit status %d\n", c.label.c_str(), s.status);
                showErrorTail(errFile);
            }
            c.cpu.push_back(s.cpu);
            c.wall.push_back(s.wall);
            cpu[idx] = s.cpu;
        }
        for (size_t k = 1; k < commands.size(); ++k)
            if (cpu[k] > 0)
                ratios[k].push_back(cpu[0] / cpu[k]);
    }
    unlink(errFile);
    std::printf("%-34s %12s %12s %12s\n", "command", "cpu median", "cpu min", "wall median");
    for (const Command& c : commands)
        std::printf("%-34s %10.4f s %10.4f s %10.4f s%s\n", c.label.c_str(), median(c.cpu),
                    *std::min_element(c.cpu.begin(), c.cpu.end()), median(c.wall), c.failures ? "  (failed)" : "");
    for (size_t k = 1; k < commands.size(); ++k)
        std::printf("cpu ratio %s / %s: %.2fx (median of %d rounds)\n", commands[0].label.c_str(),
                    commands[k].label.c_str(), median(ratios[k]), runs);
    return 0;
}
