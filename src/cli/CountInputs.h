// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paths of "count" expanded into the files to count, each argument in its place: a folder
// becomes the files found in it, "-" a text read from standard input. A file met a second time
// (given twice, or directly and through its folder) is counted once. Paths that cannot be
// counted keep their place with the reason, reported in their turn.

#include <QIODevice>
#include <QStringList>
#include <QTextStream>
#include <QTemporaryDir>
#include <QVector>
#include <atomic>
#include <memory>

namespace tw {
struct BatchContext;
}

namespace tw::cli {

class InterruptGuard;

struct InputEntry {
    QString path;     // the file to count (standard input: the temporary copy of its text)
    QString shown;    // how messages and rows name it: the path, or "-" for standard input
    QString problem;  // why it is not counted; empty: it is counted
};

// The name rows and messages give standard input.
QString StandardInputName();

class CountInputs {
public:
    // The extension standard input's copy gets, which decides how its text is read (--unknown-as).
    QString standardInputSuffix = QStringLiteral(".txt");

    // False (error set) when standard input was asked for and could not be read or kept, or
    // cancel was set while it was waited for.
    bool expand(const QStringList& args, bool withSubfolders, QIODevice& standardInput,
                const std::atomic_bool* cancel, QString* error);

    const QVector<InputEntry>& entries() const { return m_entries; }
    // The files to count, in order, and the entry each one is.
    QStringList files() const;
    QVector<int> entryOfFile() const;

private:
    bool readStandardInput(QIODevice& in, const std::atomic_bool* cancel, QString* path, QString* error);

    QString standardInputCopy() const;

    QVector<InputEntry> m_entries;
    std::unique_ptr<QTemporaryDir> m_stdinDir;  // lives as long as the run needs the copy
};

// inputs.expand() for a run of command with the options and cancel flag of ctx: -1 when the run
// goes on, else its exit status (1, or 130 when Ctrl+C ended it), the message on err.
int ExpandForRun(CountInputs& inputs, const QStringList& paths, const BatchContext& ctx, QIODevice& standardInput,
                 const InterruptGuard& interrupt, const QString& command, QTextStream& err);

} // namespace tw::cli
