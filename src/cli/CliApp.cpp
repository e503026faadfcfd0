#include "CliApp.h"

#include "CountCommand.h"
#include "TemplatesCommand.h"

#include <cstdio>

namespace tw::cli {

namespace {
void printUsage(QTextStream& s)
{
    s << "Usage: tallywise-cli <command> [options] ...\n"
         "\n"
         "Commands:\n"
         "  count FILE...   count the text of documents (and folders) and price it\n"
         "  templates ...   list, show, create, rename and delete report templates\n"
         "\n"
         "Run 'tallywise-cli <command> --help' for the options of a command.\n";
}
} // namespace

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() < 2 || args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h")) {
        printUsage(args.size() < 2 ? err : out);
        return args.size() < 2 ? 2 : 0;
    }
    if (args.at(1) == QLatin1String("--version")) {
        out << "tallywise-cli " << TALLYWISE_VERSION << "\n";
        return 0;
    }
    const QString command = args.at(1);
    const QStringList rest = args.mid(1);  // command name stands in for the program name
    if (command == QLatin1String("count"))
        return CountCommand(out, err).run(rest);
    if (command == QLatin1String("templates"))
        return TemplatesCommand(out, err).run(rest);
    err << "tallywise-cli: unknown command '" << command << "'\n";
    printUsage(err);
    return 2;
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
