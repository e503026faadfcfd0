#include "BlockOptions.h"

#include "batch/BatchContext.h"

namespace tw::cli {

BlockOptions::BlockOptions()
    : m_start(QStringLiteral("blocks-start"),
              QStringLiteral("Count only the blocks from TEXT to the end text (default \"{\"; may be empty)."),
              QStringLiteral("TEXT")),
      m_end(QStringLiteral("blocks-end"), QStringLiteral("End text of the blocks (default \"}\"; may be empty)."),
            QStringLiteral("TEXT")),
      m_remove(QStringLiteral("blocks-remove"), QStringLiteral("Remove the blocks instead of counting only them.")),
      m_lineByLine(QStringLiteral("line-by-line"), QStringLiteral("Blocks end at line breaks.")),
      m_matchCase(QStringLiteral("block-match-case"), QStringLiteral("Start and end texts match case.")),
      m_trailingSpaces(QStringLiteral("remove-trailing-spaces"),
                       QStringLiteral("Remove the spaces before line ends after the blocks are applied.")),
      m_script(QStringLiteral("script"),
               QStringLiteral("Apply the commands of an analysis script (.tas) instead of one block command."),
               QStringLiteral("FILE"))
{
}

void BlockOptions::addOptions(QCommandLineParser& p) const
{
    p.addOptions({m_start, m_end, m_remove, m_lineByLine, m_matchCase, m_trailingSpaces, m_script});
}

bool BlockOptions::read(const QCommandLineParser& p, QTextStream& err)
{
    m_settings = CustomBlockSettings();
    const QCommandLineOption* single[] = {&m_start, &m_end, &m_remove, &m_lineByLine, &m_matchCase, &m_trailingSpaces};
    QStringList singleSet;
    for (const QCommandLineOption* o : single)
        if (p.isSet(*o))
            singleSet << QLatin1String("--") + o->names().first();
    m_enabled = !singleSet.isEmpty() || p.isSet(m_script);
    if (p.isSet(m_script)) {
        if (!singleSet.isEmpty()) {
            err << "tallywise-cli count: --script brings its own commands; it cannot be combined with "
                << singleSet.join(QLatin1String(", ")) << "\n";
            return false;
        }
        const QString file = p.value(m_script);
        QStringList lines;
        QString error;
        if (!LoadScriptFile(file, lines, &error)) {
            err << "tallywise-cli count: " << file << ": " << (error.isEmpty() ? QStringLiteral("cannot read") : error)
                << "\n";
            return false;
        }
        if (ParseScript(lines).isEmpty()) {
            err << "tallywise-cli count: " << file
                << ": no valid command (\"[begin]\" ... \"[end]\" with action, removespaces and linebreaks)\n";
            return false;
        }
        m_settings.batchEnabled = true;
        m_settings.script = lines.join(QLatin1Char('\n'));
        return true;
    }
    CustomBlockCommand& c = m_settings.command;
    if (p.isSet(m_start))
        c.block.Opening = p.value(m_start);
    if (p.isSet(m_end))
        c.block.Closing = p.value(m_end);
    c.action = p.isSet(m_remove) ? BlockAction::Remove : BlockAction::Extract;
    c.lineByLine = p.isSet(m_lineByLine);
    c.matchCase = p.isSet(m_matchCase);
    c.removeTrailingSpaces = p.isSet(m_trailingSpaces);
    return true;
}

void BlockOptions::apply(BatchContext& ctx) const
{
    ctx.customBlocks = m_settings;
    ctx.CustomAnalysisOn = m_enabled;
    if (m_enabled)
        ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles.Checked"), true);
}

} // namespace tw::cli
