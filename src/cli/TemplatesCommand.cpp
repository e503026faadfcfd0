// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplatesCommand.h"

#include "CommandLineError.h"

#include "reports/InvoiceTags.h"
#include "reports/ReportTags.h"
#include "settings/Paths.h"
#include "reports/ReportResources.h"
#include "reports/TemplateBuilder.h"
#include "reports/TemplateFiles.h"
#include "batch/Host.h"

#include <QCommandLineParser>

namespace tw::cli {

namespace {

// Printed whole both for --help, on standard output, and when no action is given, on the error
// stream. The parser's own generated help is not used.
const char kUsage[] =
    "Usage: tallywise-cli templates <action> [options]\n"
    "\n"
    "Report templates live in the templates folder (Documents/Tallywise/Templates, or\n"
    "$TALLYWISE_HOME/Tallywise/Templates). Use them with 'tallywise-cli count --report FILE --template NAME'.\n"
    "\n"
    "Actions:\n"
    "  list                    the templates, \"<Default template>\" first\n"
    "  folder                  print the templates folder\n"
    "  columns                 the columns 'create' can put in a template (key, default title, initially on)\n"
    "  tags                    every tag of report templates and of invoice templates\n"
    "  show NAME               print a template ('default' for the built-in one)\n"
    "  create NAME [options]   make NAME.htm from column choices, like the \"New report template\" dialog:\n"
    "      --columns KEY,...     the table's columns (default: the initially checked ones); their totals\n"
    "                            are summed where the column has a totals cell\n"
    "      --totals KEY,...|none the columns whose totals are summed, instead of the above; a column named\n"
    "                            here only is in the table with an empty document cell\n"
    "      --title KEY=TEXT      a column's title (repeatable)\n"
    "      --force               replace an existing template of that name\n"
    "  rename NAME NEWNAME     rename a template file (the new file always ends in .htm)\n"
    "  delete NAME             delete a template file\n"
    "\n"
    "NAME is a template file name of the folder; the extension may be left out, letter case is ignored.\n"
    "Exit status: 0 on success, 1 when the action failed, 2 on usage errors.\n";

// The answer to the overwrite question, given on the command line.
struct FixedAnswerHost : IHost {
    // AskYesNo returns this for every question. run sets it from --force, so a question about
    // replacing an existing template is answered yes only with --force.
    bool answer = false;
    // Only the last ReportError is kept; it is printed when saving fails.
    QString error;
    bool AskYesNo(const QString&) override { return answer; }
    void ReportError(const QString& pending, const QString& details) override
    {
        // Details are put in parentheses after the message. For example, "Cannot save" with "disk
        // full" becomes "Cannot save (disk full)"; with empty details, only "Cannot save" is kept.
        error = details.isEmpty() ? pending : pending + QStringLiteral(" (") + details + QLatin1Char(')');
    }
};

// Matches the trimmed key against the column keys regardless of case, so "KEY " matches "key". The
// result is the first matching position, or -1.
int columnIndex(const QString& key)
{
    const auto& columns = TemplateColumns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Prints the prefixed message and flushes the error stream, then returns 2 for a usage error.
int TemplatesCommand::fail(const QString& message)
{
    m_err << "tallywise-cli templates: " << message << "\n";
    m_err.flush();
    return 2;
}

// This reuses fail's output but discards its 2.
int TemplatesCommand::missing(const QString& message)
{
    // Not a usage error: the command was right, the template is not there.
    fail(message);
    return 1;
}

int TemplatesCommand::run(const QStringList& args)
{
    // The options carry no descriptions because help is printed from kUsage. The parser accepts
    // them for every action, but only create reads them.
    QCommandLineParser p;
    p.addHelpOption();
    const QCommandLineOption columnsOpt(QStringLiteral("columns"), QString(), QStringLiteral("KEYS"));
    const QCommandLineOption totalsOpt(QStringLiteral("totals"), QString(), QStringLiteral("KEYS"));
    const QCommandLineOption titleOpt(QStringLiteral("title"), QString(), QStringLiteral("KEY=TEXT"));
    const QCommandLineOption forceOpt(QStringLiteral("force"), QString());
    p.addOptions({columnsOpt, totalsOpt, titleOpt, forceOpt});
    // ParseErrorText gets the known option names so that it can word the message for an unknown or
    // malformed option.
    if (!p.parse(args))
        return fail(ParseErrorText(p, args,
                                   {QStringLiteral("--columns"), QStringLiteral("--totals"), QStringLiteral("--title"),
                                    QStringLiteral("--force"), QStringLiteral("--help"), QStringLiteral("-h")}));
    // QCommandLineParser treats args.at(0) as the program name, so pos starts at the action.
    const QStringList pos = p.positionalArguments();
    // --help wins even with an action given; only the case with no action and no --help is a usage
    // error.
    if (p.isSet(QStringLiteral("help")) || pos.isEmpty()) {
        (pos.isEmpty() && !p.isSet(QStringLiteral("help")) ? m_err : m_out) << kUsage;
        return p.isSet(QStringLiteral("help")) ? 0 : 2;
    }
    const QString action = pos.first();
    const QString folder = Paths::templatesFolder();
    // The count must be exact: the action plus n operands. Extra operands skip every branch and
    // end in the final usage error.
    auto needArgs = [&](int n) { return pos.size() == n + 1; };

    if (action == QLatin1String("list") && needArgs(0)) {
        for (const QString& e : LoadTemplateFiles(folder))
            m_out << e << "\n";
        return 0;
    }
    if (action == QLatin1String("folder") && needArgs(0)) {
        m_out << folder << "\n";
        return 0;
    }
    // Key and title are padded to 16 and 32 characters without cutting. Columns without a totals
    // cell are marked, because --totals refuses them.
    if (action == QLatin1String("columns") && needArgs(0)) {
        for (const TemplateColumn& c : TemplateColumns())
            m_out << c.key.leftJustified(16) << c.title.leftJustified(32) << (c.initiallyOn ? "on" : "off")
                  << (c.hasTotals() ? "" : "  (no totals cell)") << "\n";
        return 0;
    }
    if (action == QLatin1String("tags") && needArgs(0)) {
        // Each heading names where its tags apply; the sets are printed in this order.
        const std::pair<const char*, QStringList> sets[] = {
            {"Report templates, anywhere", GlobalTagNames()},
            {"Report templates, between <!--%document_lines_start%--> and <!--%document_lines_end%-->, once per "
             "file",
             DocumentTagNames()},
            {"Report templates, anywhere: the totals of all files", TotalsTagNames()},
            {"Invoice templates (count --invoice), in the main text", InvoiceTagNames()},
        };
        for (const auto& [title, names] : sets) {
            m_out << title << ":\n";
            for (const QString& name : names)
                m_out << "  " << name << "\n";
        }
        return 0;
    }
    if (action == QLatin1String("show") && needArgs(1)) {
        QString text;
        const QString name = pos.at(1);
        const QStringList entries = LoadTemplateFiles(folder);
        // "default" in any letter case selects entry 0, the built-in template according to the
        // usage text. Any other name is looked up, and a negative index means there is no such
        // file.
        const int i = name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0 ? 0 : FindTemplateByName(entries, name);
        if (i < 0)
            return missing(QStringLiteral("no template '%1' in %2").arg(name, folder));
        // An unreadable template is a failure of the action, so the status is 1, not 2.
        if (!LoadTemplateText(folder, entries.at(i), text)) {
            m_err << "tallywise-cli templates: cannot read " << entries.at(i) << "\n";
            return 1;
        }
        m_out << text;
        return 0;
    }
    if (action == QLatin1String("create") && needArgs(1)) {
        // choices is indexed by column position in parallel with TemplateColumns. The loops below
        // rely on it having an entry for each column.
        QVector<TemplateColumnChoice> choices = DefaultTemplateChoices();
        const auto& columns = TemplateColumns();
        // Resets chosen to all false, one entry per column. "none", in any letter case, leaves it
        // all false. Empty parts are skipped, so "a,,b" names two keys. On an unknown key the
        // message is already printed, and the caller returns 2.
        auto keysOf = [&](const QCommandLineOption& opt, QVector<bool>& chosen) -> bool {
            chosen.fill(false, columns.size());
            const QString value = p.value(opt);
            if (value.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                return true;
            for (const QString& key : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int i = columnIndex(key);
                if (i < 0) {
                    fail(QStringLiteral("unknown column '%1' (see 'tallywise-cli templates columns')").arg(key));
                    return false;
                }
                chosen[i] = true;
            }
            return true;
        };
        QVector<bool> chosen;
        // --columns replaces the default choice. Unnamed columns are turned off, and each named
        // column sums its totals only if it has a totals cell.
        if (p.isSet(columnsOpt)) {
            if (!keysOf(columnsOpt, chosen))
                return 2;
            for (int i = 0; i < columns.size(); ++i) {
                choices[i].column = chosen[i];
                choices[i].totals = chosen[i] && columns.at(i).hasTotals();
            }
        }
        // Applied after --columns whatever the order on the command line, so it decides the
        // totals. The column flag is left as it was, so a column named only here ends up with
        // totals but not column.
        if (p.isSet(totalsOpt)) {
            if (!keysOf(totalsOpt, chosen))
                return 2;
            for (int i = 0; i < columns.size(); ++i) {
                if (chosen[i] && !columns.at(i).hasTotals())
                    return fail(QStringLiteral("the column '%1' has no totals cell").arg(columns.at(i).key));
                choices[i].totals = chosen[i];
            }
        }
        // The split is at the first '='. For example, "KEY=A=B" gives the title "A=B". A text with
        // no '=' or with an empty key is refused. A later --title for the same key overwrites an
        // earlier one.
        for (const QString& t : p.values(titleOpt)) {
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            const int i = eq > 0 ? columnIndex(t.left(eq)) : -1;
            if (i < 0)
                return fail(QStringLiteral("--title needs KEY=TEXT with a known column key, not '%1'").arg(t));
            choices[i].title = t.mid(eq + 1);
        }
        // SaveReportTemplate asks through this host whether to replace an existing file, so the
        // answer comes from --force instead of a dialog.
        FixedAnswerHost host;
        host.answer = p.isSet(forceOpt);
        QString path;
        switch (SaveReportTemplate(folder, pos.at(1), BuildReportTemplateText(choices), &host, &path)) {
        case SaveTemplateOutcome::Saved:
            m_out << path << "\n";
            return 0;
        // Cancelled follows a no to the replace question, meaning the file exists and --force was
        // not given.
        case SaveTemplateOutcome::Cancelled:
            m_err << "tallywise-cli templates: " << path << " already exists (use --force to replace it)\n";
            return 1;
        case SaveTemplateOutcome::Failed:
            m_err << "tallywise-cli templates: " << host.error << "\n";
            return 1;
        }
    }
    // rename needs NAME and NEWNAME; delete needs only NAME.
    if ((action == QLatin1String("rename") && needArgs(2)) || (action == QLatin1String("delete") && needArgs(1))) {
        const QStringList entries = LoadTemplateFiles(folder);
        const int i = FindTemplateByName(entries, pos.at(1));
        // -1 means there is no such file. Entry 0 is refused as well, since the built-in template
        // listed first has no file to rename or delete. Both cases give status 1.
        if (i <= 0)
            return missing(QStringLiteral("no template file '%1' in %2").arg(pos.at(1), folder));
        if (action == QLatin1String("delete")) {
            if (DeleteTemplate(folder, entries.at(i)))
                return 0;
            m_err << "tallywise-cli templates: cannot delete " << entries.at(i) << "\n";
            return 1;
        }
        QString newEntry, error;
        switch (RenameTemplate(folder, entries.at(i), pos.at(2), &newEntry, &error)) {
        case RenameOutcome::Renamed:
            m_out << newEntry << "\n";
            return 0;
        // The name did not change, so the existing entry is printed and the action counts as done.
        case RenameOutcome::Unchanged:
            m_out << entries.at(i) << "\n";
            return 0;
        case RenameOutcome::Failed:
            m_err << "tallywise-cli templates: " << kFailedToRenameFile << " (" << error << ")\n";
            return 1;
        }
    }
    // Reached for unknown actions and for known ones with the wrong operand count. The operands
    // are echoed back.
    return fail(QStringLiteral("unknown action or wrong arguments: %1 (see --help)").arg(pos.join(QLatin1Char(' '))));
}

} // namespace tw::cli
