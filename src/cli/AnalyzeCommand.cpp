// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnalyzeCommand.h"

#include "AnalysisWriters.h"
#include "CountInputs.h"
#include "CountRequest.h"
#include "CountRunner.h"
#include "InterruptGuard.h"
#include "analysis/MemoryFiles.h"
#include "workflow/Pipeline.h"

namespace tw::cli {

namespace {

const char kUsage[] = "Usage: tallywise-cli analyze [--tm FILE]... [--grid BAND=PCT,...] [options] FILE|FOLDER|-...";

const char kDescription[] =
    "Analyses documents for translation: each sentence (segment) falls in the first band that applies: context "
    "(101%: in a translation memory with the same segments before and after it), exact (100%: in a memory), "
    "repetition (met earlier in the same file), cross-file (met earlier in another file), fuzzy 95-99, 85-94, 75-84, "
    "50-74 (the best similarity against the memories and every earlier segment), new. Prints each band's segments "
    "and words per file and in total, the weighted words (each band's words times its share of the rate) and the "
    "amount at the rate. Similarity is floor(100 x (1 - d / max(n1, n2))) over tokens (words, numbers, each "
    "punctuation character), d the token edit distance.";

const char kEpilogue[] =
    "Memories: TMX files, and XLIFF files whose units have targets. Without --tm the memory files stored in the "
    "settings (--settings) are used.\n"
    "The flags of 'count' that decide how files are read and counted apply as there, and of its pricing flags "
    "--rate, --currency, --tax and --discount.\n"
    "Exit status: 0 when every file was analysed; 1 when a memory could not be read (nothing is analysed), or a "
    "file was missing, could not be read or was skipped, or nothing was analysed; 2 on a usage error; 130 when "
    "cancelled with Ctrl+C.";

const QString kAnalysisGroup = QStringLiteral("Analysis");
const QString kOutputGroup = QStringLiteral("Output");
const QString kPricingGroup = QStringLiteral("Pricing");

// Count's flag groups that analyze takes over whole; Output and Pricing are taken only in part, as
// decided by taken().
QStringList takenGroups()
{
    return {QStringLiteral("Files"), QStringLiteral("Counting"), QStringLiteral("Settings"),
            QStringLiteral("Custom text blocks")};
}

// A flag is identified by the last of its names. From Output only format, locale, quiet and
// progress apply; from Pricing only rate, currency, tax and discount; every other group is taken
// whole or not at all.
bool taken(const Flag& f)
{
    const QString name = f.names.last();
    if (f.group == kOutputGroup)
        return name == QLatin1String("format") || name == QLatin1String("locale") || name == QLatin1String("quiet")
            || name == QLatin1String("progress");
    if (f.group == kPricingGroup)
        return name == QLatin1String("rate") || name == QLatin1String("currency") || name == QLatin1String("tax")
            || name == QLatin1String("discount");
    return takenGroups().contains(f.group);
}

QVector<Flag> ownFlags()
{
    return {
        {{QStringLiteral("tm")},
         QStringLiteral("FILE"),
         QStringLiteral("A translation memory: a TMX file, or an XLIFF file whose units have targets (repeat for "
                        "several; they replace the memories of the settings)."),
         kAnalysisGroup},
        {{QStringLiteral("grid")},
         QStringLiteral("BAND=PCT,..."),
         QStringLiteral("Shares of the rate per band, in percent: context, exact, repetition, cross-file, fuzzy-95, "
                        "fuzzy-85, fuzzy-75, fuzzy-50, new (defaults: context 0, exact 25, repetition 25, cross-file 25, "
                        "fuzzy-95 30, fuzzy-85 60, fuzzy-75 60, fuzzy-50 100, new 100; the bands not named keep "
                        "theirs)."),
         kAnalysisGroup},
        {{QStringLiteral("segments")},
         QString(),
         QStringLiteral("Also list each segment with its band, score and the text it matched (CSV: only this list)."),
         kAnalysisGroup},
    };
}

}  // namespace

QString AnalyzeCommand::HelpText(int width)
{
    // Help lists analyze's own flags under Analysis first, then count's groups in count's order,
    // limited to the groups analyze takes whole or in part.
    QVector<Flag> flags = ownFlags();
    QStringList groups{kAnalysisGroup};
    for (const QString& g : CountFlagGroups())
        if (takenGroups().contains(g) || g == kOutputGroup || g == kPricingGroup)
            groups << g;
    for (const Flag& f : CountFlags())
        if (taken(f))
            flags << f;
    return FormatHelp(QLatin1String(kUsage), QLatin1String(kDescription), flags, groups, QLatin1String(kEpilogue),
                      width);
}

int AnalyzeCommand::run(const QStringList& args)
{
    CountRequest request;
    const CommandLineOf line{QStringLiteral("analyze"), ownFlags(), &AnalyzeCommand::HelpText};
    // A non-negative result ends the command with that exit code; a negative one means parsing
    // succeeded and the command goes on.
    const int parsed = ParseCountRequest(args, request, m_out, m_err, true, &line);
    if (parsed >= 0)
        return parsed;
    const QCommandLineParser& p = request.parser;
    // Count's flags are parsed as well, so a flag that belongs to count but not to analyze passes
    // the parser and is refused here with exit code 2 instead of being ignored.
    for (const Flag& f : CountFlags()) {
        const QString name = f.names.last();
        if (!taken(f) && p.isSet(name)) {
            m_err << "tallywise-cli analyze: --" << name
                  << " does not apply to analyze (see 'tallywise-cli help analyze')\n";
            return 2;
        }
    }
    // The grid starts from the options, and each --grid value overrides the bands it names, in
    // order, so a later --grid wins for a band named twice.
    PriceGrid grid = PriceGrid::fromOptions(request.options);
    for (const QString& g : p.values(QStringLiteral("grid"))) {
        QString error;
        if (!grid.apply(g, &error)) {
            m_err << "tallywise-cli analyze: --grid: " << error << "\n";
            return 2;
        }
    }
    const QStringList tm = p.values(QStringLiteral("tm"));
    // --tm replaces the memory files from the settings entirely; it does not add to them.
    const QStringList memoryFiles = tm.isEmpty() ? MemoryFilesOf(request.options) : tm;
    QVector<MemoryFile> memory;
    QString memoryError;
    // A memory that cannot be loaded stops the command before any file is read, with exit code 1.
    if (!LoadMemoryFiles(memoryFiles, memory, &memoryError)) {
        m_err << "tallywise-cli analyze: " << memoryError << "\n";
        return 1;
    }
    // Lives until run returns, so it is in effect for all the output written below.
    const DefaultLocale locale(request.locale);

    AnalysisSession session;
    session.ctx.options = request.options;
    // Sentences are collected while counting, because the analysis works on each file's sentences,
    // not on its counts.
    session.ctx.CollectSentences = true;
    request.blocks.apply(session.ctx);
    InterruptGuard interrupt(session);
    CountInputs inputs;
    // As with parsing, a non-negative result is the exit code to end with.
    const int failed =
        ExpandForRun(inputs, request.paths, session.ctx, m_in, interrupt, QStringLiteral("analyze"), m_err);
    if (failed >= 0)
        return failed;
    const CountRun run = RunCount(session, request, inputs, m_err);
    // Checked before analysing, so an interrupted count prints no results and exits with 130.
    if (run.cancelled || interrupt.interrupted()) {
        m_err << "tallywise-cli analyze: cancelled, nothing analysed\n";
        return 130;
    }

    QVector<AnalysisFile> files;
    // Only files with a row are analysed, in run.files order; the writers' eachFile relies on that
    // order to pair results with paths.
    for (const FileResult& f : run.files)
        if (f.row >= 0)
            files.push_back({f.path, f.sentences});
    const bool segments = p.isSet(QStringLiteral("segments"));
    const AnalysisResult result =
        AnalyzeTranslation(memory, files, CountOptions::fromOptions(session.ctx.options), segments);
    const PricingOptions pricing = PricingOptions::fromOptions(session.ctx.options);
    // run and result are held by reference in AnalysisOutput; both outlive the writers, which run
    // inside this function.
    const AnalysisOutput output{run, result, PriceAnalysis(result, grid, pricing), pricing, segments};
    switch (request.format) {
    case OutputFormat::Table: WriteAnalysisTable(m_out, output); break;
    case OutputFormat::Csv: WriteAnalysisCsv(m_out, output); break;
    case OutputFormat::Json: WriteAnalysisJson(m_out, output); break;
    }
    m_out.flush();
    // Output is written even when nothing was analysed, and the command still fails with 1 in that
    // case; otherwise any failed file makes the exit code 1.
    if (run.counted == 0) {
        m_err << "tallywise-cli analyze: no file was analysed\n";
        return 1;
    }
    return run.failures ? 1 : 0;
}

}  // namespace tw::cli
