// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsCommand.h"

#include "CommandLineError.h"
#include "CountFlags.h"
#include "CountRequest.h"
#include "SettingsCheck.h"
#include "TextWidth.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>

namespace tw::cli {

namespace {

// Shown as the help's description only; the action words themselves are matched by hand in run.
const char kDescription[] =
    "Writes, checks and lists the options of a settings file, the Tallywise.ini that 'count --settings FILE' reads.";
// These statuses are the ones run returns: 0 on success, 1 for a file that cannot be written or
// read or that has problems, and 2 for anything it cannot parse.
const char kEpilogue[] = "Exit status: 0 on success, 1 when the file could not be written or has problems, 2 on usage "
                         "errors.";

// These flag definitions only feed HelpText. run compares the action word itself and never parses
// these definitions.
QVector<Flag> actions()
{
    const QString group = QStringLiteral("Actions");
    return {
        {{QStringLiteral("write")}, QStringLiteral("FILE"),
         QStringLiteral("Write the options that the flags of 'count' after it give (with --settings: on top of "
                        "that file) to FILE; --force replaces an existing FILE."),
         group},
        {{QStringLiteral("check")}, QStringLiteral("FILE"),
         QStringLiteral("Report, with line numbers, what 'count --settings FILE' passes over: sections it does not "
                        "read, unknown keys, values that do not convert."),
         group},
        {{QStringLiteral("list")}, QString(),
         QStringLiteral("The stored options: settings key, type and default."), group},
    };
}

// The fallback empty string is only reached for a value outside the four listed cases.
const char* typeName(OptionType t)
{
    switch (t) {
    case OptionType::Bool: return "bool";
    case OptionType::Int: return "int";
    case OptionType::Double: return "number";
    case OptionType::Text: return "text";
    }
    return "";
}

} // namespace

// width is passed on to FormatHelp; run passes the terminal width for both --help and the usage
// error.
QString SettingsCommand::HelpText(int width)
{
    return FormatHelp(QStringLiteral("Usage: tallywise-cli settings --write FILE [count flags] | --check FILE | --list"),
                      QLatin1String(kDescription), actions(), {QStringLiteral("Actions")}, QLatin1String(kEpilogue),
                      width);
}

int SettingsCommand::run(const QStringList& args)
{
    // args.at(0) is the word before the action, so the action is the second element. With a single
    // element there is no action, and the empty action leads to the help on the error stream.
    const qsizetype at = args.size() > 1 ? 1 : -1;
    const QString action = at > 0 ? args.at(at) : QString();
    // --list takes nothing after it. For example, "settings --list x" falls through to "wrong
    // arguments for --list".
    if (action == QLatin1String("--list") && args.size() == 2) {
        for (const OptionDef& d : OptionsRegistry::instance().all()) {
            // Only options marked stored are listed, because only those go into the settings file.
            if (!d.stored)
                continue;
            // leftJustified pads but does not cut. A key longer than 44 characters pushes the type
            // and default columns to the right on its line.
            m_out << d.settingsKey().leftJustified(44) << QString::fromLatin1(typeName(d.type)).leftJustified(8)
                  << d.defaultValue.toString() << "\n";
        }
        return 0;
    }
    if (action == QLatin1String("--check") && args.size() == 3) {
        const QString file = args.at(2);
        // The existence check must happen here. CheckSettingsFile returns no problems for an
        // unreadable file, so without this check a missing file would pass with status 0. A folder
        // also fails isFile.
        if (!QFileInfo(file).isFile()) {
            m_err << "tallywise-cli settings: " << file << ": no such file\n";
            return 1;
        }
        const QVector<SettingsProblem> problems = CheckSettingsFile(file);
        for (const SettingsProblem& p : problems)
            m_err << file << ":" << p.line << ": " << p.text << "\n";
        // Any problem at all gives status 1, even though each one has already been printed.
        return problems.isEmpty() ? 0 : 1;
    }
    // FILE is required; any count flags follow it.
    if (action == QLatin1String("--write") && args.size() >= 3) {
        const QString file = args.at(2);
        CountRequest request;
        QStringList flags = args;
        // Removing the action and FILE leaves a count command line, with element 0 kept in front.
        // For example, "settings --write a.ini --force" becomes "settings --force".
        flags.remove(1, 2);
        // A non-negative result is returned as the exit status at once; only a negative one lets
        // the write go on.
        const int parsed = ParseCountRequest(flags, request, m_out, m_err, false);
        if (parsed >= 0)
            return parsed;
        // Leftover positional arguments would be files to count, and a settings file has no place
        // for them.
        if (!request.paths.isEmpty()) {
            m_err << "tallywise-cli settings: --write takes flags, not files: " << request.paths.join(QLatin1Char(' '))
                  << "\n";
            return 2;
        }
        const QFileInfo target(file);
        // A folder is always refused. An existing file is replaced only when the count parser saw
        // --force.
        if (target.isDir() || (target.exists() && !request.parser.isSet(QStringLiteral("force")))) {
            m_err << "tallywise-cli settings: " << file
                  << (target.isDir() ? " is a folder\n" : " already exists (use --force to replace it)\n");
            return 1;
        }
        // The ini starts empty, so the written file holds only what StoreMainSettings puts in from
        // the parsed options.
        IniFile ini;
        StoreMainSettings(request.options, ini);
        QString error;
        if (!ini.save(file, &error)) {
            m_err << "tallywise-cli settings: " << error << "\n";
            return 1;
        }
        return 0;
    }
    // Help is recognized only in the action position; it goes to standard output with status 0.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        m_out << HelpText(TerminalWidth());
        return 0;
    }
    // A missing action, or a plain word such as a file name, gets the full help on the error
    // stream and status 2.
    if (action.isEmpty() || !action.startsWith(QLatin1Char('-'))) {
        m_err << HelpText(TerminalWidth());
        return 2;
    }
    // A known action reaching this point had the wrong number of arguments. Any other dash word is
    // passed to UnknownNameText together with this list.
    const QStringList actions = {QStringLiteral("--list"), QStringLiteral("--check"), QStringLiteral("--write"),
                                 QStringLiteral("--help")};
    m_err << "tallywise-cli settings: "
          << (actions.contains(action) ? QStringLiteral("wrong arguments for %1 (see --help)").arg(action)
                                       : UnknownNameText(QStringLiteral("option"), action, actions))
          << "\n";
    return 2;
}

} // namespace tw::cli
