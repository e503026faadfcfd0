// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InfoSwitches.h"

#include "reports/ProgramInfo.h"

namespace tw::gui {

// Of the switches this text lists, HandleInfoSwitches answers only --version, --help and -h. It
// prints the text as it stands, with no translation.
QString CommandLineHelp()
{
    return QStringLiteral(
        "Usage: tallywise [debug] [FILE...]\n"
        "       tallywise -Embedding\n"
        "       tallywise -regserver | -unregserver | -regserverperuser | -unregserverperuser\n"
        "       tallywise --version | --help\n"
        "\n"
        "Counts the text of documents and prices it: the desktop program. 'tallywise-cli' does the same\n"
        "in a terminal.\n"
        "\n"
        "Options:\n"
        "  debug                 As the first argument: trace the start-up on standard error.\n"
        "  -Embedding, -Automation\n"
        "                        Start for another program as the D-Bus service Tallywise.Engine (the\n"
        "                        session bus starts it so); it ends when its last client has gone.\n"
        "  -regserver            Install the D-Bus service file for all users, then end.\n"
        "  -unregserver          Remove it again, then end.\n"
        "  -regserverperuser     Install the D-Bus service file for the current user, then end.\n"
        "  -unregserverperuser   Remove it again, then end.\n"
        "  --version             Print the version and end.\n"
        "  -h, --help            Print this text and end.\n"
        "\n"
        "Arguments:\n"
        "  FILE                  Documents to add to the list and count (as \"Open with Tallywise\" of\n"
        "                        the file manager does).\n"
        "\n"
        "The D-Bus switches are also accepted with a leading '/' and in any letter case.\n");
}

int HandleInfoSwitches(const QStringList& args, QTextStream& out)
{
    // mid(1) skips the program name. The first matching switch wins, scanning left to right:
    // "tallywise --help --version" prints only the help. Matching is exact and case-sensitive,
    // unlike the D-Bus switches the help describes.
    for (const QString& a : args.mid(1)) {
        if (a == QLatin1String("--version")) {
            out << "tallywise " << TALLYWISE_VERSION << "\n" << LicenceNotice();
            return 0;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << CommandLineHelp();
            return 0;
        }
    }
    // -1 means no info switch was found and the caller goes on starting. 0 is the exit code after
    // printing.
    return -1;
}

// The arguments are decoded with the local 8-bit codec, as the start-up does. The QTextStream on
// stdout flushes when it is destroyed on return.
int HandleInfoSwitches(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    return HandleInfoSwitches(args, out);
}

} // namespace tw::gui
