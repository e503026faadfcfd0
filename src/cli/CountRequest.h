// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of "count" read into what a run needs: the options snapshot, the custom
// blocks, the output files to check and write, the output form, and the paths to expand.

#include "BlockOptions.h"
#include "CountFlags.h"
#include "FrequencyOutput.h"
#include "ReportOutput.h"
#include "settings/Options.h"
#include "batch/Host.h"

#include <QCommandLineParser>
#include <QLocale>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace tw::cli {

enum class OutputFormat { Table, Csv, Json };

struct CountRequest {
    QCommandLineParser parser;
    Options options;
    BlockOptions blocks;
    FrequencyOutput lists;
    ReportOutput reports;

    OutputFormat format = OutputFormat::Table;
    int jobs = 1;
    bool unknownSkip = true;  // --unknown-as skip
    FileFormatChoice unknownFormat = FileFormatChoice::NormalText;
    bool quiet = false;
    bool progress = false;    // --progress (the bar also shows on a terminal unless quiet)
    bool showPaths = false;   // --paths
    bool parts = false;       // --parts
    TextEncoding encoding = TextEncoding::Utf16;  // --encoding
    std::optional<QLocale> locale;  // --locale; none: the environment's
    QStringList paths;        // as given; "-" is standard input
};

// Another command that takes the flags of "count" together with flags of its own (read from
// r.parser afterwards): its name for messages, its own flags and its help.
struct CommandLineOf {
    QString command;
    QVector<Flag> ownFlags;
    std::function<QString(int width)> helpText;
};

// Parses args (the first is the command name) into r. -1 when the run goes on, else the exit
// status: 0 after --help (printed on out), 2 on a usage error (message on err). Without
// needPaths, no FILE is asked for (the flags only, as "settings --write" takes them).
int ParseCountRequest(const QStringList& args, CountRequest& r, QTextStream& out, QTextStream& err,
                      bool needPaths = true, const CommandLineOf* other = nullptr);

// --locale is the number form of this run only.
class DefaultLocale {
public:
    explicit DefaultLocale(const std::optional<QLocale>& l) : m_previous(QLocale())
    {
        if (l)
            QLocale::setDefault(*l);
    }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_previous;
};
// How standard input is read: the extension of its copy, by --unknown-as (plain text when skip).
QString StandardInputSuffix(const CountRequest& r);

// The help of "count", wrapped to width columns.
QString CountHelpText(int width);

// A number in the user's form or with a point ("0,12" and "0.12" under a German locale);
// group separators are not accepted, so "1.000" is never a thousand.
bool ParseFlagNumber(const QString& text, const QLocale& locale, double* value);

} // namespace tw::cli
