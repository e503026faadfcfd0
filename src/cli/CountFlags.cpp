// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountFlags.h"

#include "TextWidth.h"

#include <QThread>

namespace tw::cli {

namespace {

// Group titles, shown as help headings; the order of the help sections comes from CountFlagGroups
// and not from this list.
const QString kInput = QStringLiteral("Files");
const QString kCounting = QStringLiteral("Counting");
const QString kPricing = QStringLiteral("Pricing");
const QString kSettings = QStringLiteral("Settings");
const QString kOutput = QStringLiteral("Output");
const QString kBlocks = QStringLiteral("Custom text blocks");
const QString kLists = QStringLiteral("Frequency lists");
const QString kReports = QStringLiteral("Reports and invoices");

// Names are given without dashes, and a one-letter name is the short form, as in "-j". An empty
// valueName makes the flag a switch that takes no value.
Flag flag(std::initializer_list<const char*> names, const QString& valueName, const QString& help, const QString& group)
{
    Flag f;
    for (const char* n : names)
        f.names << QLatin1String(n);
    f.valueName = valueName;
    f.help = help;
    f.group = group;
    return f;
}

// Within a group, the flags appear in the help in the order of this table. The jobs text includes
// the machine's thread count, read once when the table is first built. The rating, line and page
// unit value names are joined from the name lists, so the help lists exactly the names ChoiceIndex
// accepts.
QVector<Flag> makeFlags()
{
    return {
        // Files
        flag({"recursive"}, QString(), QStringLiteral("Folders are searched with their subfolders (default)."), kInput),
        flag({"no-recursive"}, QString(), QStringLiteral("Folders are searched without their subfolders."), kInput),
        flag({"unknown-as"}, QStringLiteral("text|html|xml|skip"),
             QStringLiteral("Read files of unknown format as text, HTML or XML; default: skip them with a note. "
                            "Standard input (-) is read the same way (as text with skip)."),
             kInput),
        flag({"j", "jobs"}, QStringLiteral("N"),
             QStringLiteral("Read and count N files at a time (default: the number of cores, here %1). The results "
                            "are those of one file after another.")
                 .arg(QThread::idealThreadCount()),
             kInput),
        // Counting
        flag({"sentence-delimiters"}, QStringLiteral("TEXT"),
             QStringLiteral("Characters that end a sentence (default \".!?\")."), kCounting),
        flag({"word-connectors"}, QStringLiteral("TEXT"),
             QStringLiteral("Characters that join words (default \"_@\")."), kCounting),
        flag({"numerals-as-numbers"}, QString(), QStringLiteral("Count words with numerals as numbers."), kCounting),
        flag({"ignore-number-sentences"}, QString(), QStringLiteral("Ignore sentences containing only numbers."),
             kCounting),
        flag({"han-as-words"}, QString(), QStringLiteral("Count each Han ideograph and Hangul syllable as a word."),
             kCounting),
        flag({"case-sensitive"}, QString(), QStringLiteral("Distinct words and sentences keep their case."), kCounting),
        flag({"no-repetitions"}, QString(),
             QStringLiteral("Switch the repetition analysis off (the unique and repetition columns read N/A)."),
             kCounting),
        flag({"translation-text"}, QStringLiteral("source|target|both"),
             QStringLiteral("Text of translation files (XLIFF, PO, TMX, Qt Linguist) to count: the source text "
                            "(default), the target text or both."),
             kCounting),
        flag({"to-translate-only"}, QString(),
             QStringLiteral("Count only the units of translation files still to translate (XLIFF new and needs-*, "
                            "PO untranslated and fuzzy, Qt Linguist unfinished, TMX without a target)."),
             kCounting),
        // Pricing
        flag({"rating-type"}, RatingTypeNames().join(QLatin1Char('|')),
             QStringLiteral("The priced quantity (default words-numbers). ms-words is the word count a "
                            "word-processor document stores."),
             kPricing),
        flag({"line-length"}, QStringLiteral("N"), QStringLiteral("Line length (default 55)."), kPricing),
        flag({"line-unit"}, LineUnitNames().join(QLatin1Char('|')),
             QStringLiteral("Unit of the line length (default chars-spaces)."), kPricing),
        flag({"page-size"}, QStringLiteral("N"), QStringLiteral("Page size (default 1024)."), kPricing),
        flag({"page-unit"}, PageUnitNames().join(QLatin1Char('|')),
             QStringLiteral("Unit of the page size (default chars-spaces)."), kPricing),
        flag({"rate"}, QStringLiteral("X"), QStringLiteral("Price per unit (default 0.08)."), kPricing),
        flag({"currency"}, QStringLiteral("CODE"), QStringLiteral("Currency code, at most 3 letters (default EUR)."),
             kPricing),
        flag({"tax"}, QStringLiteral("PCT"), QStringLiteral("Tax in percent, levied after the discount (default 0)."),
             kPricing),
        flag({"discount"}, QStringLiteral("PCT"), QStringLiteral("Discount in percent (default 0)."), kPricing),
        // Settings
        flag({"settings"}, QStringLiteral("FILE"),
             QStringLiteral("Take all options from a Tallywise.ini first (see 'tallywise-cli settings')."), kSettings),
        flag({"option"}, QStringLiteral("NAME=VALUE"),
             QStringLiteral("Set any stored option by its name, e.g. BoxWordIncludeHeaders=false or "
                            "EditRate.Value=0.1 (repeatable; applied after the other flags)."),
             kSettings),
        // Output
        flag({"format"}, QStringLiteral("table|csv|json"),
             QStringLiteral("Output: an aligned table (default), CSV with the display texts, or JSON with "
                            "numbers."),
             kOutput),
        flag({"paths"}, QString(), QStringLiteral("The table shows each file's path instead of its name."), kOutput),
        flag({"parts"}, QString(),
             QStringLiteral("Count part by part: each file's words and characters in its body, headers and footers, "
                            "footnotes and endnotes, comments, text boxes and shapes, tables, notes, hidden text and "
                            "charts (a line per part in the table, \"parts\" in JSON, columns in CSV)."),
             kOutput),
        flag({"locale"}, QStringLiteral("NAME"),
             QStringLiteral("Number forms of the output and of numeric flags: C (a point), de_DE, ... (default: "
                            "the environment, LC_ALL, LC_NUMERIC or LANG)."),
             kOutput),
        flag({"encoding"}, QStringLiteral("utf-16|utf-8"),
             QStringLiteral("Encoding of the files written by --words, --sentences and --stats (default utf-16, "
                            "with a byte-order mark; utf-8 has none, except in HTML)."),
             kOutput),
        flag({"q", "quiet"}, QString(),
             QStringLiteral("No progress and no notes (skipped files, files written) on stderr; errors and "
                            "warnings are still shown."),
             kOutput),
        flag({"progress"}, QString(),
             QStringLiteral("Show a progress bar on stderr (default: when stderr is a terminal)."), kOutput),
        // Custom text blocks
        flag({"blocks-start"}, QStringLiteral("TEXT"),
             QStringLiteral("Count only the blocks from TEXT to the end text (default \"{\"; may be empty)."), kBlocks),
        flag({"blocks-end"}, QStringLiteral("TEXT"),
             QStringLiteral("End text of the blocks (default \"}\"; may be empty)."), kBlocks),
        flag({"blocks-remove"}, QString(), QStringLiteral("Remove the blocks instead of counting only them."), kBlocks),
        flag({"line-by-line"}, QString(), QStringLiteral("Blocks end at line breaks."), kBlocks),
        flag({"block-match-case"}, QString(), QStringLiteral("Start and end texts match case."), kBlocks),
        flag({"remove-trailing-spaces"}, QString(),
             QStringLiteral("Remove the spaces before line ends after the blocks are applied."), kBlocks),
        flag({"script"}, QStringLiteral("FILE"),
             QStringLiteral("Apply the commands of an analysis script (.tas) instead of one block command."), kBlocks),
        // Frequency lists
        flag({"words"}, QStringLiteral("FILE"),
             QStringLiteral("Write the word frequency list to FILE (count, tab, word, CR LF; most frequent first)."),
             kLists),
        flag({"sentences"}, QStringLiteral("FILE"),
             QStringLiteral("Write the sentence frequency list to FILE (count, tab, sentence, CR LF; line breaks "
                            "inside a sentence are written as spaces)."),
             kLists),
        // Reports
        flag({"report"}, QStringLiteral("FILE"),
             QStringLiteral("Write the HTML report of the files read to FILE (default template unless --template)."),
             kReports),
        flag({"template"}, QStringLiteral("NAME|PATH"),
             QStringLiteral("Report template: 'default', a template of the templates folder by name (see "
                            "'tallywise-cli templates list') or a file path."),
             kReports),
        flag({"stats", "stats-export"}, QStringLiteral("FILE"),
             QStringLiteral("Export the statistics panel to FILE: HTML for .htm/.html, else text (templates "
                            "Statistics.htm / Statistics.txt of the program folder when present)."),
             kReports),
        flag({"invoice"}, QStringLiteral("FILE"),
             QStringLiteral("Write an invoice of the files read to FILE (.docx), made from the invoice template; "
                            "a folder: a file named by date and time in it."),
             kReports),
        flag({"invoice-template"}, QStringLiteral("PATH"),
             QStringLiteral("Invoice template (.dotx, .dotm, .docx, .docm; .dot, .doc and others through "
                            "LibreOffice); default: the EditInvoiceFile option, whose default is the template "
                            "shipped with the program."),
             kReports),
        flag({"pdf"}, QString(), QStringLiteral("Also convert the invoice to PDF beside it (needs LibreOffice)."),
             kReports),
        flag({"force"}, QString(),
             QStringLiteral("Replace existing output files (--report, --stats, --invoice, --words, --sentences)."),
             kReports),
    };
}

// Turns C string literals into a QStringList of Latin-1 strings, for the fixed choice lists below.
QStringList latin1List(std::initializer_list<const char*> words)
{
    QStringList l;
    for (const char* w : words)
        l << QLatin1String(w);
    return l;
}

} // namespace

const QVector<Flag>& CountFlags()
{
    // Built on the first call, with static initialisation that C++ makes thread-safe; every later
    // call returns the same table.
    static const QVector<Flag> flags = makeFlags();
    return flags;
}

QStringList CountFlagGroups()
{
    // The order of the help sections. FormatHelp prints only the groups it is given, so a flag
    // whose group is missing from this list never appears in the help; each group used in
    // makeFlags is listed here.
    return {kInput, kCounting, kPricing, kSettings, kOutput, kBlocks, kLists, kReports};
}

const QStringList& RatingTypeNames()
{
    // ChoiceIndex gives a name's position in this list: characters 0, words 4, words-numbers 5,
    // weighted-words 7.
    static const QStringList names =
        latin1List({"characters", "chars-spaces", "lines", "pages", "words", "words-numbers", "ms-words",
                    "weighted-words"});
    return names;
}

const QStringList& LineUnitNames()
{
    // A shorter list than the rating types, so the same name can have another index: "words" is 2
    // here but 4 in RatingTypeNames.
    static const QStringList names = latin1List({"characters", "chars-spaces", "words", "words-numbers"});
    return names;
}

const QStringList& PageUnitNames()
{
    // Adds lines and sentences to the line units; here "lines" is 2 and "words" is 4.
    static const QStringList names =
        latin1List({"characters", "chars-spaces", "lines", "sentences", "words", "words-numbers"});
    return names;
}

const QStringList& OutputFormatNames()
{
    // Positions: table 0, csv 1, json 2.
    static const QStringList names = latin1List({"table", "csv", "json"});
    return names;
}

// The typed name is trimmed and compared without case, so " CSV " gives 1 in OutputFormatNames.
// The list's names are compared as they stand. The result is -1 when no name matches, and also for
// empty input, since no name in these lists is empty.
int ChoiceIndex(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void AddFlags(QCommandLineParser& parser, const QVector<Flag>& flags)
{
    // Each Flag becomes one QCommandLineOption with all of its names as aliases; a non-empty
    // valueName makes it take a value.
    for (const Flag& f : flags)
        parser.addOption(QCommandLineOption(f.names, f.help, f.valueName));
}

// For example, the names {"j", "jobs"} with value "N" give "-j, --jobs <N>", and a switch gets no
// "<...>" part.
QString FlagSynopsis(const Flag& flag)
{
    QStringList names;
    for (const QString& n : flag.names)
        names << (n.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + n;
    QString s = names.join(QLatin1String(", "));
    if (!flag.valueName.isEmpty())
        s += QStringLiteral(" <") + flag.valueName + QLatin1Char('>');
    return s;
}

// Greedy wrapping: each output line is the margin plus words joined by single spaces, and a line
// breaks before a word that would pass width. Words are measured with DisplayWidth, and text is
// split only at spaces, so runs of spaces collapse. For example, with width 20 and indent 4, "aaa
// bbbbb ccccccc" gives "    aaa bbbbb" and "    ccccccc", because 4+9+1+7 = 21.
QString WrapText(const QString& text, int width, int indent)
{
    const QString margin(indent, QLatin1Char(' '));
    QString out;
    QString line;
    int lineWidth = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int w = DisplayWidth(word);
        // A word longer than a line stands alone on its line rather than being cut.
        if (lineWidth > 0 && indent + lineWidth + 1 + w > width) {
            out += margin + line + QLatin1Char('\n');
            line.clear();
            lineWidth = 0;
        }
        if (lineWidth > 0) {
            line += QLatin1Char(' ');
            ++lineWidth;
        }
        line += word;
        lineWidth += w;
    }
    // The last line is always added, so the result ends with a newline; even empty text gives the
    // margin followed by a newline.
    return out + margin + line + QLatin1Char('\n');
}

QString FormatHelp(const QString& usage, const QString& description, const QVector<Flag>& flags,
                   const QStringList& groups, const QString& epilogue, int width)
{
    // The width is kept between 40 and 120 columns, whatever the terminal reports.
    width = qBound(40, width, 120);
    // The flag's help starts in this column when its synopsis fits before it.
    const int helpColumn = qMin(30, width / 3);
    // The usage is wrapped with a 4-space margin, and only the first line's 4 spaces are removed,
    // so it starts at column 0.
    QString out = WrapText(usage, width, 4).mid(4);  // continuation lines indented
    // Each '\n'-separated paragraph is wrapped on its own; wrapped text already ends with a
    // newline, so the added '\n' leaves a blank line before each paragraph.
    for (const QString& paragraph : description.split(QLatin1Char('\n')))
        out += QLatin1Char('\n') + WrapText(paragraph, width, 0);
    for (const QString& group : groups) {
        out += QLatin1Char('\n') + group + QStringLiteral(":\n");
        for (const Flag& f : flags) {
            if (f.group != group)
                continue;
            const QString synopsis = QStringLiteral("  ") + FlagSynopsis(f);
            QString help = WrapText(f.help, width, helpColumn);
            // When the synopsis and two spaces fit before the help column, the synopsis overwrites
            // the start of the first line's margin. For example, with column 26, "  --rate <X>"
            // (12 characters) replaces the first 12 spaces. Otherwise the synopsis takes a line of
            // its own above the indented help.
            if (synopsis.size() + 2 <= helpColumn)
                help.replace(0, synopsis.size(), synopsis);  // on the first line's margin
            else
                help.prepend(synopsis + QLatin1Char('\n'));
            out += help;
        }
    }
    // The epilogue is wrapped paragraph by paragraph, like the description, each paragraph after a
    // blank line.
    if (!epilogue.isEmpty())
        for (const QString& paragraph : epilogue.split(QLatin1Char('\n')))
            out += QLatin1Char('\n') + WrapText(paragraph, width, 0);
    return out;
}

} // namespace tw::cli
