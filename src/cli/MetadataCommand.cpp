// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCommand.h"

#include "CommandLineError.h"
#include "CountFlags.h"
#include "TextWidth.h"
#include "tools/MetadataWriter.h"

#include <QCommandLineParser>

namespace tw::cli {

namespace {

// The long description for --help, handed to FormatHelp together with the terminal width.
const char kDescription[] =
    "Replaces the descriptive properties of documents with the values given (a property not given is "
    "written empty) and removes every other property: the summary and document summary property sets of "
    "compound documents (.doc .xls .ppt .pub ...), docProps/core.xml and app.xml of Office Open XML files "
    "(custom properties too), meta.xml of OpenDocument files. Other files keep their content. The "
    "extended attributes of the user namespace, where browsers mark downloaded files, are removed too.\n"
    "A new version is written beside each document, checked (it must open and its text must count as "
    "before) and only then put in the document's place, keeping its permissions; on any failure the "
    "document stays as it was. Read-only files are reported, not changed. One line per file tells what "
    "was done.";
const char kEpilogue[] = "Values hold at most 255 characters. Exit status: 0 when every file was treated, 1 when "
                         "any file could not be (all of them are still tried), 2 on usage errors.";

// One property option: its flag name, the DocumentProperties member its value goes into (a pointer
// to member, so run() can fill every field in one loop), and its help line.
struct PropertyFlag {
    const char* name;
    QString DocumentProperties::*field;
    const char* help;
};

// The order here is the order of the options in the help and the order run() checks them in, so
// the first bad value reported is the first one in this list.
const PropertyFlag kPropertyFlags[] = {
    {"title", &DocumentProperties::Title, "The title."},
    {"subject", &DocumentProperties::Subject, "The subject."},
    {"author", &DocumentProperties::Author, "The author, written as the last author too."},
    {"keywords", &DocumentProperties::Keywords, "The keywords."},
    {"comments", &DocumentProperties::Comments, "The comments."},
    {"category", &DocumentProperties::Category, "The category (office documents only)."},
    {"manager", &DocumentProperties::Manager, "The manager (office documents only)."},
    {"company", &DocumentProperties::Company, "The company (office documents only)."},
};

// Builds the list from the table on every call: each property takes a TEXT value and goes under
// "Properties", while keep-streams goes under "Options".
QVector<Flag> flags()
{
    const QString properties = QStringLiteral("Properties");
    QVector<Flag> list;
    for (const PropertyFlag& f : kPropertyFlags)
        list.push_back({{QLatin1String(f.name)}, QStringLiteral("TEXT"), QLatin1String(f.help), properties});
    // An empty value name makes keep-streams a plain switch with no argument.
    list.push_back({{QStringLiteral("keep-streams")},
                    QString(),
                    QStringLiteral("Leave the extended attributes (user.*) of the files as they are."),
                    QStringLiteral("Options")});
    return list;
}

}  // namespace

QString MetadataCommand::HelpText(int width)
{
    return FormatHelp(QStringLiteral("Usage: tallywise-cli metadata [options] FILE..."), QLatin1String(kDescription),
                      flags(), {QStringLiteral("Properties"), QStringLiteral("Options")}, QLatin1String(kEpilogue),
                      width);
}

// Returns the exit status the epilogue describes: 2 for a parse error, a bad value or no files, 0
// after --help, and otherwise 0 or 1 depending on how the files went.
int MetadataCommand::run(const QStringList& args)
{
    QCommandLineParser p;
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("FILE"), QString(), QStringLiteral("FILE..."));
    AddFlags(p, flags());
    // The parse error message is built from the arguments and the known option names, with --help
    // and -h added to them.
    if (!p.parse(args)) {
        m_err << "tallywise-cli metadata: "
              << ParseErrorText(p, args,
                                TypedFlagNames(flags()) + QStringList{QStringLiteral("--help"), QStringLiteral("-h")})
              << "\n";
        return 2;
    }
    if (p.isSet(QStringLiteral("help"))) {
        m_out << HelpText(TerminalWidth());
        return 0;
    }
    MetadataRequest request;
    // Extended attributes are cleared unless --keep-streams is given.
    request.clearStreams = !p.isSet(QStringLiteral("keep-streams"));
    for (const PropertyFlag& f : kPropertyFlags) {
        // An option that was not given yields an empty value, which is checked and stored like any
        // other, so that property is written empty.
        const QString value = p.value(QLatin1String(f.name));
        const QString why = propertyValueProblem(QLatin1String(f.name), value);
        if (!why.isEmpty()) {
            m_err << "tallywise-cli metadata: --" << f.name << ": " << why << "\n";
            return 2;
        }
        // Assigns through the pointer to member: for "title" this sets request.properties.Title.
        request.properties.*f.field = value;
    }
    const QStringList files = p.positionalArguments();
    // Values are checked before the file list, so a bad value is reported as a usage error even
    // when no file is given.
    if (files.isEmpty()) {
        m_err << "tallywise-cli metadata: no files given\n" << HelpText(TerminalWidth());
        return 2;
    }
    MetadataWriter writer(request);
    bool allTreated = true;
    // Every file is tried even after a failure, and allTreated only records it. The flush after
    // each line shows each result while later files are still being processed.
    for (const QString& file : files) {
        const MetaFileResult r = writer.ProcessMetaFile(file);
        allTreated = allTreated && r.ok();
        m_out << file << ": " << r.text() << "\n";
        m_out.flush();
    }
    return allTreated ? 0 : 1;
}

}  // namespace tw::cli
