// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliApp.h"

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

void printUsage(QTextStream& s)
{
    s << "Usage: tallywise-cli <command> [options] ...\n"
         "\n"
         "Commands:\n"
         "  count FILE...     count the text of documents (and folders) and price it\n"
         "  export FILE...    write the extracted text of documents (and folders)\n"
         "  templates ...     list, show, create, rename and delete report templates\n"
         "  settings ...      write, check and list the options of a settings file\n"
         "  metadata FILE...  replace the properties of documents (title, author...), remove the others\n"
         "  help [COMMAND]    this text, or the options of a command\n"
         "\n"
         "Options:\n"
         "  -h, --help        this text\n"
         "  --version         the program's version\n"
         "\n"
         "Run 'tallywise-cli help COMMAND' (or 'tallywise-cli COMMAND --help') for the options of a command.\n";
}

int help(const QStringList& topics, QTextStream& out, QTextStream& err)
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
    if (topic == QLatin1String("count")) {
        out << CountHelpText(TerminalWidth());
        return 0;
    }
    if (topic == QLatin1String("export")) {
        out << ExportCommand::HelpText(TerminalWidth());
        return 0;
    }
    if (topic == QLatin1String("settings")) {
        out << SettingsCommand::HelpText(TerminalWidth());
        return 0;
    }
    if (topic == QLatin1String("templates"))
        return TemplatesCommand(out, err).run({topic, QStringLiteral("--help")});
    if (topic == QLatin1String("metadata")) {
        out << MetadataCommand::HelpText(TerminalWidth());
        return 0;
    }
    err << "tallywise-cli help: unknown command '" << topic << "'\n";
    printUsage(err);
    return 2;
}

} // namespace

int run(const QStringList& args, QTextStream& out, QTextStream& err, QIODevice& in)
{
    if (args.size() < 2 || args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")) {
        printUsage(args.size() < 2 ? err : out);
        return args.size() < 2 ? 2 : 0;
    }
    if (args.at(1) == QLatin1String("--version")) {
        out << "tallywise-cli " << TALLYWISE_VERSION << "\n" << LicenceNotice();
        return 0;
    }
    const QString command = args.at(1);
    const QStringList rest = args.mid(1);  // command name stands in for the program name
    if (command == QLatin1String("count"))
        return CountCommand(out, err, in).run(rest);
    if (command == QLatin1String("export"))
        return ExportCommand(out, err, in).run(rest);
    if (command == QLatin1String("templates"))
        return TemplatesCommand(out, err).run(rest);
    if (command == QLatin1String("settings"))
        return SettingsCommand(out, err).run(rest);
    if (command == QLatin1String("metadata"))
        return MetadataCommand(out, err).run(rest);
    if (command == QLatin1String("help"))
        return help(args.mid(2), out, err);
    err << "tallywise-cli: unknown command '" << command << "'\n";
    printUsage(err);
    return 2;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    return run(args, out, err, in);
}

int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int rc = run(args, out, err);
    out.flush();
    err.flush();
    return rc;
}

} // namespace tw::cli
