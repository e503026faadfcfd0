// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlockOptions.h"

#include "batch/BatchContext.h"

namespace tw::cli {

namespace {
// Option names as the parser knows them, without dashes; read only asks whether each is set and,
// for the text options, what value it holds.
const QString kStart = QStringLiteral("blocks-start");
const QString kEnd = QStringLiteral("blocks-end");
const QString kRemove = QStringLiteral("blocks-remove");
const QString kLineByLine = QStringLiteral("line-by-line");
const QString kMatchCase = QStringLiteral("block-match-case");
const QString kTrailingSpaces = QStringLiteral("remove-trailing-spaces");
const QString kScript = QStringLiteral("script");
} // namespace

bool BlockOptions::read(const QCommandLineParser& p, QTextStream& err)
{
    // Reset first, so a second read starts from default settings and keeps no command or script
    // from an earlier one.
    m_settings = CustomBlockSettings();
    // The single-command flags that were given, written with their dashes, so that the conflict
    // message can name each of them.
    QStringList singleSet;
    for (const QString& flag : {kStart, kEnd, kRemove, kLineByLine, kMatchCase, kTrailingSpaces})
        if (p.isSet(flag))
            singleSet << QLatin1String("--") + flag;
    // Any block flag, or a script, turns the custom analysis on; with none of them, apply later
    // switches it off.
    m_enabled = !singleSet.isEmpty() || p.isSet(kScript);
    if (p.isSet(kScript)) {
        if (!singleSet.isEmpty()) {
            err << "tallywise-cli count: --script brings its own commands; it cannot be combined with "
                << singleSet.join(QLatin1String(", ")) << "\n";
            return false;
        }
        const QString file = p.value(kScript);
        QStringList lines;
        QString error;
        if (!LoadScriptFile(file, lines, &error)) {
            err << "tallywise-cli count: " << file << ": " << (error.isEmpty() ? QStringLiteral("cannot read") : error)
                << "\n";
            return false;
        }
        // A script whose lines parse to no command is refused here, so the run never goes ahead
        // with an empty set of blocks.
        if (ParseScript(lines).isEmpty()) {
            err << "tallywise-cli count: " << file
                << ": no valid command (\"[begin]\" ... \"[end]\" with action, removespaces and linebreaks)\n";
            return false;
        }
        m_settings.batchEnabled = true;
        // The script is stored as its text, with its lines joined by newlines, and not as the
        // parsed commands.
        m_settings.script = lines.join(QLatin1Char('\n'));
        return true;
    }
    CustomBlockCommand& c = m_settings.command;
    if (p.isSet(kStart))
        c.block.Opening = p.value(kStart);
    if (p.isSet(kEnd))
        c.block.Closing = p.value(kEnd);
    // Without --blocks-remove the command extracts, which means only the text inside the blocks is
    // counted.
    c.action = p.isSet(kRemove) ? BlockAction::Remove : BlockAction::Extract;
    c.lineByLine = p.isSet(kLineByLine);
    c.matchCase = p.isSet(kMatchCase);
    c.removeTrailingSpaces = p.isSet(kTrailingSpaces);
    return true;
}

void BlockOptions::apply(BatchContext& ctx) const
{
    ctx.customBlocks = m_settings;
    ctx.CustomAnalysisOn = m_enabled;
    // When it is enabled, the automatic analysis of files is also switched on; when it is
    // disabled, that option is left as it was.
    if (m_enabled)
        ctx.options.set(QLatin1String(opt::BoxAutoAnalyzeFiles.name), true);
}

} // namespace tw::cli
