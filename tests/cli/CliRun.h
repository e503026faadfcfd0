// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the command line in process, with its output and error streams captured.

#include "CliApp.h"
#include "testpaths.h"

#include <QFile>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <QTextStream>

namespace tw::test {

struct CliRun {
    int rc = -1;
    QString out, err;
};

// args follow the program name: {"count", "--quiet", ...}.
inline CliRun runCli(const QStringList& args)
{
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = cli::run(QStringList{QStringLiteral("tallywise-cli")} + args, out, err);
    out.flush();
    err.flush();
    return r;
}

// Writes content to name in dir; the path. A fixture that cannot be written ends the test run.
inline QString writeFixture(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The three text documents of the report fixtures, copied into folder; their paths, or
// fewer when a copy failed.
inline QStringList copyReportFixtures(const QString& folder)
{
    QStringList files;
    for (const char* name : {"alpha.txt", "beta.txt", "gamma.txt"}) {
        const QString to = QDir(folder).filePath(QLatin1String(name));
        if (QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/reports/") + QLatin1String(name), to))
            files << to;
    }
    return files;
}

} // namespace tw::test
