// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportCommand.h"

#include "CliHost.h"
#include "CountInputs.h"
#include "CountRequest.h"
#include "InterruptGuard.h"
#include "TextWidth.h"
#include "workflow/TextExport.h"

#include <QFileInfo>
#include <memory>
#include <unistd.h>

namespace tw::cli {

namespace {

const char kUsage[] = "Usage: tallywise-cli export [--without-numbers] [-o FILE|-] [options] FILE|FOLDER|-...";

const char kDescription[] =
    "Writes the text of documents as the program reads and counts it, file after file in the order given (a "
    "folder: the files in it), with nothing between them; the separators extraction inserts and other characters "
    "that are not printable become spaces, line breaks stay. Standard output gets UTF-8; a file (-o) gets the "
    "program's own form, UTF-16 with a byte-order mark, and is written whole or not at all.";

const char kEpilogue[] =
    "The flags of 'count' that decide how files are read and counted apply as there; pricing, report and "
    "output-form flags do not.\n"
    "Exit status: 0 when the text of every file was written; 1 when a file was missing, could not be read or was "
    "skipped (the text of the others is still written), when the text of a file could not be extracted or the "
    "output could not be written (then nothing is written), or when no file was exported; 2 on a usage error; 130 "
    "when cancelled with Ctrl+C (nothing is written).";

const QString kExportGroup = QStringLiteral("Export");
const QString kOutputGroup = QStringLiteral("Output");

// The help sections of "count" whose flags the export takes, in its order; of its output flags
// only quiet and progress.
QStringList takenGroups()
{
    return {QStringLiteral("Files"), QStringLiteral("Counting"), QStringLiteral("Settings"),
            QStringLiteral("Custom text blocks")};
}

bool taken(const Flag& f)
{
    // Of the Output group, only quiet and progress are taken; the last name is the long one.
    if (f.group == kOutputGroup)
        return f.names.last() == QLatin1String("quiet") || f.names.last() == QLatin1String("progress");
    return takenGroups().contains(f.group);
}

// The export's own flags; "force" is parsed as the flag of "count" of that name.
QVector<Flag> ownFlags()
{
    return {
        {{QStringLiteral("without-numbers")}, QString(),
         QStringLiteral("Blank every number the counting finds: its characters become spaces, line breaks stay."),
         kExportGroup},
        {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("FILE"),
         QStringLiteral("Write the text to FILE instead of standard output ('-': standard output)."), kExportGroup},
    };
}

Flag forceFlag()
{
    return {{QStringLiteral("force")}, QString(), QStringLiteral("Replace an existing output file."), kExportGroup};
}

// A file that went away after the paths were expanded is left out with a note, as a missing
// path is.
class ExportHost : public CliHost {
public:
    ExportHost(QTextStream& err) : CliHost(err), m_err(err) {}
    // Instead of asking, counts an error, clears the progress line, names the file as left out and
    // returns Ignore, so the job goes on with the other files.
    AbortRetryIgnore AskAbortRetryIgnore(const QString& question) override
    {
        ++errorCount;
        endProgress();
        m_err << "tallywise-cli export: " << question << " Left out.\n";
        m_err.flush();
        return AbortRetryIgnore::Ignore;
    }

private:
    QTextStream& m_err;
};

} // namespace

// Sections start with Export, then follow the order of the count sections, keeping the taken ones
// and Output for quiet and progress.
QString ExportCommand::HelpText(int width)
{
    QVector<Flag> flags = ownFlags();
    flags << forceFlag();
    QStringList groups{kExportGroup};
    for (const QString& g : CountFlagGroups())
        if (takenGroups().contains(g) || g == kOutputGroup)
            groups << g;
    for (const Flag& f : CountFlags())
        if (taken(f))
            flags << f;
    return FormatHelp(QLatin1String(kUsage), QLatin1String(kDescription), flags, groups, QLatin1String(kEpilogue),
                      width);
}

int ExportCommand::run(const QStringList& args)
{
    CountRequest request;
    const CommandLineOf line{QStringLiteral("export"), ownFlags(), &ExportCommand::HelpText};
    // A value of 0 or more means help was shown or the usage was wrong; that value is the exit
    // status.
    const int parsed = ParseCountRequest(args, request, m_out, m_err, true, &line);
    if (parsed >= 0)
        return parsed;
    const QCommandLineParser& p = request.parser;
    // Any count flag outside the taken groups, except force, ends the run with status 2 when it
    // was set.
    for (const Flag& f : CountFlags()) {
        const QString name = f.names.last();
        if (!taken(f) && name != QLatin1String("force") && p.isSet(name)) {
            m_err << "tallywise-cli export: --" << name << " does not apply to export (see 'tallywise-cli help export')\n";
            return 2;
        }
    }
    // No value or "-" leaves output empty, which means standard output.
    const QString output = p.value(QStringLiteral("output")) == QLatin1String("-") ? QString()
                                                                                  : p.value(QStringLiteral("output"));
    // The output path is checked before any file is read: a folder, an existing file without
    // --force or a missing parent folder is a usage error.
    if (!output.isEmpty()) {
        const QFileInfo fi(output);
        QString problem;
        if (fi.isDir())
            problem = QStringLiteral(" is a folder");
        else if (fi.exists() && !p.isSet(QStringLiteral("force")))
            problem = QStringLiteral(" already exists (use --force to replace it)");
        else if (!fi.absoluteDir().exists())
            problem = QStringLiteral(": no such folder");
        if (!problem.isEmpty()) {
            m_err << "tallywise-cli export: " << output << problem << "\n";
            return 2;
        }
    }

    AnalysisSession session;
    session.ctx.options = request.options;
    request.blocks.apply(session.ctx);
    InterruptGuard interrupt(session);
    CountInputs inputs;
    inputs.standardInputSuffix = StandardInputSuffix(request);
    // As with the parse, a value of 0 or more ends the run with that status.
    const int failed = ExpandForRun(inputs, request.paths, session.ctx, m_in, interrupt, QStringLiteral("export"), m_err);
    if (failed >= 0)
        return failed;

    ExportHost host(m_err);
    host.unknownSkip = request.unknownSkip;
    host.unknownFormat = request.unknownFormat;
    host.quiet = request.quiet;
    host.cancelled = session.ctx.cancel;
    session.ctx.host = &host;
    int failures = 0;
    // Maps each path that is read to the name messages give it.
    QHash<QString, QString> shown;  // file read -> how messages name it
    // Entry problems are all said before the export starts, not interleaved with the files as
    // "count" does.
    for (const InputEntry& e : inputs.entries()) {
        shown.insert(e.path, e.shown);
        if (e.problem.isEmpty())
            continue;
        host.currentFile = e.shown;
        host.say(e.problem);
        ++failures;
    }
    std::unique_ptr<ProgressBar> bar;
    if (!request.quiet && (request.progress || isatty(STDERR_FILENO))) {
        bar = std::make_unique<ProgressBar>(m_err, ProgressBar::TerminalColumns(STDERR_FILENO));
        host.bar = bar.get();
        bar->setTotal(int(inputs.files().size()));
    }

    TextExportSettings settings;
    settings.files = inputs.files();
    settings.outputFile = output;
    settings.withoutNumbers = p.isSet(QStringLiteral("without-numbers"));
    settings.jobs = request.jobs;
    TextExportJob job(session, settings);
    int done = 0;
    job.fileStarting = [&](int, const QString& path) {
        host.currentFile = shown.value(path, path);
        host.fileProblem.clear();
    };
    job.fileDone = [&](const BatchFileReport&) {
        if (bar)
            bar->setDone(++done);
    };
    // With no files the job is not run and a default-constructed result is used.
    const TextExportResult result = settings.files.isEmpty() ? TextExportResult() : job.run();
    host.endProgress();
    host.bar = nullptr;
    session.ctx.host = nullptr;

    // Checked before the status, so Ctrl+C exits with 130 whatever status the job gave.
    if (result.status == TextExportStatus::Cancelled || interrupt.interrupted()) {
        m_err << "tallywise-cli export: cancelled, nothing written\n";
        return 130;
    }
    switch (result.status) {
    case TextExportStatus::Refused:
        m_err << "tallywise-cli export: " << output << ": " << result.error << "\n";
        return 2;
    case TextExportStatus::Failed:
        // When the job already reported the error through the host, it is not repeated; "nothing
        // written" follows either way.
        if (!result.reported) {
            m_err << "tallywise-cli export: " << result.error;
            if (!result.details.isEmpty() && result.details != result.error)
                m_err << " (" << result.details << ")";
            m_err << "\n";
        }
        m_err << "tallywise-cli export: nothing written\n";
        return 1;
    case TextExportStatus::Cancelled:
    case TextExportStatus::Done:
        break;
    }
    if (result.exported == 0) {
        m_err << "tallywise-cli export: no file was exported\n";
        return 1;
    }
    // Standard output gets the text only once the whole job has succeeded; a file output was
    // written by the job itself.
    if (output.isEmpty()) {
        m_out << result.text;
        m_out.flush();
    }
    // Ignored and skipped files count with the entry problems toward status 1, though the others'
    // text was still written.
    failures += result.ignored + result.skipped;
    return failures ? 1 : 0;
}

} // namespace tw::cli
