// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliApp.h"

#include "AnalyzeCommand.h"
#include "CommandLineError.h"
#include "CountCommand.h"
#include "CountRequest.h"
#include "ExportCommand.h"
#include "MetadataCommand.h"
#include "SettingsCommand.h"
#include "TemplatesCommand.h"
#include "TextWidth.h"
#include "reports/ProgramInfo.h"

#include <QFile>
#include <cstdio>

namespace tw::cli {

namespace {

// The sub-commands: their name, the line of the usage, how they run and their help.
struct Command {
    // The word typed after the program name to choose this command; the match is exact and
    // case-sensitive.
    const char* name;
    // The left column of the usage list, which printUsage pads to 18 characters.
    const char* synopsis;
    const char* summary;
    // Runs the command with args whose first element is the command name, and returns the process
    // exit code.
    int (*run)(const QStringList& args, QTextStream& out, QTextStream& err, QIODevice& in);
    // Its help on out; nullptr: the command prints it for "--help".
    QString (*help)(int width);
};

// The order here is the order of the usage list and of the names offered as suggestions.
const Command kCommands[] = {
    {"count", "count FILE...", "count the text of documents (and folders) and price it",
     [](const QStringList& a, QTextStream& o, QTextStream& e, QIODevice& in) { return CountCommand(o, e, in).run(a); },
     CountHelpText},
    {"analyze", "analyze FILE...", "translation analysis: repetitions and memory matches, priced by weighted words",
     [](const QStringList& a, QTextStream& o, QTextStream& e, QIODevice& in) { return AnalyzeCommand(o, e, in).run(a); },
     AnalyzeCommand::HelpText},
    {"export", "export FILE...", "write the extracted text of documents (and folders)",
     [](const QStringList& a, QTextStream& o, QTextStream& e, QIODevice& in) { return ExportCommand(o, e, in).run(a); },
     ExportCommand::HelpText},
    {"templates", "templates ...", "list, show, create, rename and delete report templates",
     [](const QStringList& a, QTextStream& o, QTextStream& e, QIODevice&) { return TemplatesCommand(o, e).run(a); },
     nullptr},
    {"settings", "settings ...", "write, check and list the options of a settings file",
     [](const QStringList& a, QTextStream& o, QTextStream& e, QIODevice&) { return SettingsCommand(o, e).run(a); },
     SettingsCommand::HelpText},
    {"metadata", "metadata FILE...", "replace the properties of documents (title, author...), remove the others",
     [](const QStringList& a, QTextStream& o, QTextStream& e, QIODevice&) { return MetadataCommand(o, e).run(a); },
     MetadataCommand::HelpText},
};

// Null when no command has exactly this name; callers treat that as an unknown command or as help.
const Command* commandNamed(const QString& name)
{
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// What may follow the program's name: the commands, "help" and the program's own options.
QStringList firstWords()
{
    QStringList words;
    for (const Command& c : kCommands)
        words << QLatin1String(c.name);
    // help, --help, -h and --version are added so that a mistyped one of them also gets a
    // suggestion.
    return words << QStringLiteral("help") << QStringLiteral("--help") << QStringLiteral("-h")
                 << QStringLiteral("--version");
}

void printUsage(QTextStream& s)
{
    s << "Usage: tallywise-cli <command> [options] ...\n\nCommands:\n";
    // leftJustified pads but never truncates, so a synopsis of 18 characters or more runs straight
    // into its summary.
    for (const Command& c : kCommands)
        s << "  " << QString::fromLatin1(c.synopsis).leftJustified(18) << c.summary << "\n";
    s << "  " << QStringLiteral("help [COMMAND]").leftJustified(18)
      << "this text, or the options of a command\n"
         "\n"
         "Options:\n"
         "  -h, --help        this text\n"
         "  --version         the program's version\n"
         "\n"
         "Run 'tallywise-cli help COMMAND' (or 'tallywise-cli COMMAND --help') for the options of a command.\n";
}

// topics are the words after "help". Exit code 2 marks a usage error, as it does in run.
int help(const QStringList& topics, QTextStream& out, QTextStream& err, QIODevice& in)
{
    const QString topic = topics.value(0);
    if (topics.size() > 1) {
        err << "tallywise-cli help: one command at a time\n";
        return 2;
    }
    if (topic.isEmpty()) {
        printUsage(out);
        return 0;
    }
    const Command* c = commandNamed(topic);
    if (!c) {
        QStringList names;
        for (const Command& k : kCommands)
            names << QLatin1String(k.name);
        err << "tallywise-cli help: " << UnknownNameText(QStringLiteral("command"), topic, names) << "\n";
        return 2;
    }
    // A command with a help function prints it at the terminal's width. Any other command is run
    // with "--help", for example run({"templates", "--help"}).
    if (c->help) {
        out << c->help(TerminalWidth());
        return 0;
    }
    return c->run({topic, QStringLiteral("--help")}, out, err, in);
}

} // namespace

// Follows the choices run makes: no command, a program option, "help", an unknown command, or
// --help or -h among the command's own words. Any of these only answers, so the function returns
// true.
bool AnswersOnly(const QStringList& args)
{
    if (args.size() < 2)
        return true;
    const QString first = args.at(1);
    if (first == QLatin1String("--version") || first == QLatin1String("--help") || first == QLatin1String("-h")
        || first == QLatin1String("help") || !commandNamed(first))
        return true;
    // The scan starts after the command name and stops at "--", because the words after it are
    // arguments and not options; "count -- --help" is therefore not a help request.
    for (const QString& a : args.mid(2)) {
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err, QIODevice& in)
{
    // No arguments at all is a usage error, so the usage goes to err with code 2. A requested
    // --help or -h prints it on out with code 0.
    if (args.size() < 2 || args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")) {
        printUsage(args.size() < 2 ? err : out);
        return args.size() < 2 ? 2 : 0;
    }
    if (args.at(1) == QLatin1String("--version")) {
        out << "tallywise-cli " << TALLYWISE_VERSION << "\n" << LicenceNotice();
        return 0;
    }
    const QString command = args.at(1);
    // Commands parse args like a full command line, so the command name takes the place of the
    // program name at index 0.
    const QStringList rest = args.mid(1);  // command name stands in for the program name
    if (const Command* c = commandNamed(command))
        return c->run(rest, out, err, in);
    if (command == QLatin1String("help"))
        return help(args.mid(2), out, err, in);
    // A word that starts with '-' is reported as an unknown option and any other word as an
    // unknown command, each with a suggestion drawn from firstWords.
    const QString what = command.startsWith(QLatin1Char('-')) ? QStringLiteral("option") : QStringLiteral("command");
    err << "tallywise-cli: " << UnknownNameText(what, command, firstWords()) << " (see 'tallywise-cli --help')\n";
    return 2;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QFile in;
    // Standard input is wrapped in a QFile so that commands read "-" through a QIODevice, as the
    // captured form expects.
    in.open(stdin, QIODevice::ReadOnly);
    return run(args, out, err, in);
}

int run(const QStringList& args)
{
    // Streams over devices: a line that names a file which is not UTF-8 is written as bytes.
    QFile stdoutFile, stderrFile;
    stdoutFile.open(stdout, QIODevice::WriteOnly);
    stderrFile.open(stderr, QIODevice::WriteOnly);
    QTextStream out(&stdoutFile);
    QTextStream err(&stderrFile);
    const int rc = run(args, out, err);
    out.flush();
    err.flush();
    return rc;
}

} // namespace tw::cli
