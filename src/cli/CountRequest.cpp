// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountRequest.h"

#include "CommandLineError.h"
#include "CountFlags.h"
#include "SettingsCheck.h"
#include "TextWidth.h"
#include "io/Latin1List.h"
#include "settings/SettingsFile.h"

#include <QThread>

namespace tw::cli {

namespace {

// The upper bound that outputForm() accepts for --jobs.
constexpr int kMaxJobs = 256;

const char kUsage[] = "Usage: tallywise-cli count [options] FILE|FOLDER|-...";

const char kDescription[] =
    "Counts the text of documents (characters, spaces, words, numbers, sentences, repetitions, lines, pages) and "
    "prices it by a rate per unit. Prints one row per file and the totals of all files. A folder stands for every "
    "file in it; - reads a text from standard input.\n"
    "Numeric flags take the decimal separator of the locale or a point (--rate 0,12 or --rate 0.12).";

const char kEpilogue[] =
    "Options for --option: every stored option of the settings file, by its name (Control.Property or just "
    "Control); 'tallywise-cli settings --list' prints them.\n"
    "Exit status: 0 when every file was counted; 1 when a file was missing or could not be read, an output file "
    "could not be written, or nothing at all was counted (the other files are still counted and printed); a file of "
    "unknown format that is skipped is noted but is no failure by itself; 2 on a usage error; 130 when cancelled "
    "with Ctrl+C (the files counted until then are printed).";

// Flags that switch a stored option on (or off), with no value of their own.
struct Switch {
    const char* flag;
    const char* option;
    bool value;
};
// Each row sets one stored option when its flag is given. "no-repetitions" has two rows, so it
// switches off both the text statistics and the sentence repetition analysis.
const Switch kSwitches[] = {
    {"numerals-as-numbers", opt::BoxCountWordWithNumsAsNums.name, true},
    {"ignore-number-sentences", opt::BoxIgnoreSentencesContainingNumbers.name, true},
    {"han-as-words", opt::BoxCountHanAsWords.name, true},
    {"case-sensitive", opt::BoxCaseSensitiveStats.name, true},
    {"no-repetitions", opt::BoxAnalyzeTextStatistics.name, false},
    {"no-repetitions", opt::BoxAnalyzeSentencesRepetitions.name, false},
    {"to-translate-only", opt::BoxTranslationPendingOnly.name, true},
};

struct Text {
    const char* flag;
    const char* option;
};
const Text kTexts[] = {{"sentence-delimiters", opt::EditSentenceDelimiters.name},
                       {"word-connectors", opt::EditWordConnectors.name}};

struct Choice {
    const char* flag;
    const char* option;
    const QStringList& (*names)();
};
// The stored value is the position of the given word in the flag's name list, as found by
// ChoiceIndex (any case).
const Choice kChoices[] = {{"rating-type", opt::ComboRatingType.name, RatingTypeNames},
                           {"line-unit", opt::ComboLineLen.name, LineUnitNames},
                           {"page-unit", opt::ComboPageSize.name, PageUnitNames}};

struct Number {
    const char* flag;
    const char* option;
    double min, max;
};
// Both bounds are inclusive. For example, --tax 100 is accepted and --tax 100.5 is refused.
const Number kNumbers[] = {{"line-length", opt::EditLineLen.name, 1, 2147483647.0},
                           {"page-size", opt::EditPageSize.name, 1, 2147483647.0},
                           {"rate", opt::EditRate.name, 0, 1e15},
                           {"tax", opt::EditTax.name, 0, 100},
                           {"discount", opt::EditDiscount.name, 0, 100}};

// Each step reads its flags from the parsed command line into the CountRequest. On bad input it
// prints the message and returns false, which makes ParseCountRequest return 2.
class Parser {
public:
    Parser(CountRequest& r, QTextStream& err, const QString& command)
        : m_r(r), m_p(r.parser), m_err(err), m_command(command)
    {
    }

    bool isSet(const char* flag) const { return m_p.isSet(QLatin1String(flag)); }
    QString value(const char* flag) const { return m_p.value(QLatin1String(flag)); }

    // Always returns false, so that a caller can write "return check || fail(...)".
    bool fail(const QString& message)
    {
        m_err << "tallywise-cli " << m_command << ": " << message << "\n";
        return false;
    }
    bool set(const char* option, const QVariant& v)
    {
        QString error;
        // The error that options.set reports is printed through fail(), so a refused value also
        // ends parsing.
        return m_r.options.set(QLatin1String(option), v, &error) || fail(error);
    }

    bool locale();
    bool settingsFile();
    bool options();
    bool outputForm();
    bool unknownAs();

private:
    CountRequest& m_r;
    QCommandLineParser& m_p;
    QTextStream& m_err;
    QString m_command;
};

bool Parser::locale()
{
    if (!isSet("locale"))
        return true;
    // "de_DE.UTF-8" as the environment writes it names the locale de_DE.
    const QString name = value("locale").section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const bool isC = name.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0;
    const QLocale l = isC ? QLocale::c() : QLocale(name);
    // QLocale falls back to the C language for a name it does not know. A C result that was not
    // asked for as "C" or "POSIX" therefore means the name was not recognized.
    if (!isC && l.language() == QLocale::C)
        return fail(QStringLiteral("unknown --locale '%1' (C, en_US, de_DE, fr_FR, ...)").arg(value("locale")));
    m_r.locale = l;
    return true;
}

bool Parser::settingsFile()
{
    if (!isSet("settings"))
        return true;
    const QString file = value("settings");
    IniFile ini;
    QString error;
    if (!ini.load(file, &error))
        return fail(error);
    // What the program would silently pass over is said, with its line; the run goes on.
    for (const SettingsProblem& problem : CheckSettingsFile(file))
        m_err << "tallywise-cli " << m_command << ": " << file << ":" << problem.line << ": " << problem.text << "\n";
    ApplyMainSettings(ini, m_r.options);
    return true;
}

bool Parser::options()
{
    for (const Text& t : kTexts)
        if (isSet(t.flag) && !set(t.option, value(t.flag)))
            return false;
    for (const Switch& s : kSwitches)
        if (isSet(s.flag) && !set(s.option, s.value))
            return false;
    for (const Choice& c : kChoices) {
        if (!isSet(c.flag))
            continue;
        const int index = ChoiceIndex(c.names(), value(c.flag));
        if (index < 0)
            return fail(QStringLiteral("unknown value '%1' for --%2 (%3)")
                            .arg(value(c.flag), QLatin1String(c.flag), c.names().join(QLatin1String(", "))));
        if (!set(c.option, index))
            return false;
    }
    // Numbers are read in the --locale locale when one is given, otherwise in the default locale.
    // That is why locale() has to run before options().
    const QLocale numbers = m_r.locale.value_or(QLocale());
    for (const Number& n : kNumbers) {
        if (!isSet(n.flag))
            continue;
        double v = 0;
        if (!ParseFlagNumber(value(n.flag), numbers, &v) || v < n.min || v > n.max)
            return fail(QStringLiteral("--%1 needs a number from %2 to %3, not '%4'")
                            .arg(QLatin1String(n.flag), QString::number(n.min), QString::number(n.max, 'g', 12),
                                 value(n.flag)));
        if (!set(n.option, v))
            return false;
    }
    if (isSet("recursive") && isSet("no-recursive"))
        return fail(QStringLiteral("--recursive and --no-recursive exclude each other"));
    // With either flag given, the subfolder option is set to whether --recursive was the one
    // given.
    if ((isSet("recursive") || isSet("no-recursive")) && !set(opt::BoxAddFoldersWithSubfolders.name, isSet("recursive")))
        return false;
    if (isSet("currency")) {
        // The value is upper-cased before the length check, so "eur" is stored as "EUR".
        const QString c = value("currency").toUpper();
        if (c.size() > 3)
            return fail(QStringLiteral("--currency takes at most 3 characters, not '%1'").arg(c));
        if (!set(opt::EditCurrency.name, c))
            return false;
    }
    if (isSet("translation-text")) {
        // Three radio buttons of the settings: the one named is checked, the others not.
        const QStringList names = latin1List({"source", "target", "both"});
        const char* const radios[] = {opt::RadioTranslationSource.name, opt::RadioTranslationTarget.name,
                                      opt::RadioTranslationBoth.name};
        const int index = ChoiceIndex(names, value("translation-text"));
        if (index < 0)
            return fail(QStringLiteral("unknown value '%1' for --translation-text (source, target, both)")
                            .arg(value("translation-text")));
        // Exactly one of the three radio options ends up true, the one at the chosen index.
        for (int i = 0; i < 3; ++i)
            if (!set(radios[i], i == index))
                return false;
    }
    // --option may be given more than once. Each value is split at its first '=', so "A=b=c" sets
    // A to "b=c". An empty name or a missing '=' (eq <= 0) is refused.
    for (const QString& assignment : m_p.values(QStringLiteral("option"))) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("--option needs NAME=VALUE, not '%1'").arg(assignment));
        QString error;
        if (!m_r.options.set(assignment.left(eq), assignment.mid(eq + 1), &error))
            return fail(error);
    }
    // Asking for word or sentence lists forces the options those lists need, and it is refused
    // together with --no-repetitions, which would switch the analysis off.
    if (m_r.lists.wanted(m_p)) {
        if (isSet("no-repetitions"))
            return fail(QStringLiteral("--words and --sentences need the repetition analysis that --no-repetitions "
                                       "switches off"));
        FrequencyOutput::ForceOptions(m_r.options);
    }
    return m_r.blocks.read(m_p, m_err);
}

bool Parser::outputForm()
{
    // Without --jobs the run uses QThread::idealThreadCount().
    m_r.jobs = QThread::idealThreadCount();
    if (isSet("jobs")) {
        bool ok = false;
        m_r.jobs = value("jobs").toInt(&ok);
        if (!ok || m_r.jobs < 1 || m_r.jobs > kMaxJobs)
            return fail(QStringLiteral("--jobs needs a number from 1 to %1, not '%2'").arg(kMaxJobs).arg(value("jobs")));
    }
    // Without --format the index is 0, the first name in OutputFormatNames().
    const int format = isSet("format") ? ChoiceIndex(OutputFormatNames(), value("format")) : 0;
    if (format < 0)
        return fail(QStringLiteral("unknown --format '%1' (table, csv or json)").arg(value("format")));
    m_r.format = OutputFormat(format);
    m_r.quiet = isSet("quiet");
    m_r.progress = isSet("progress");
    m_r.showPaths = isSet("paths");
    m_r.parts = isSet("parts");
    if (isSet("encoding") && !ParseTextEncoding(value("encoding"), &m_r.encoding))
        return fail(QStringLiteral("unknown --encoding '%1' (utf-16 or utf-8)").arg(value("encoding")));
    return m_r.reports.prepare(m_p, m_r.options, m_err, m_r.lists.outputs(m_p));
}

bool Parser::unknownAs()
{
    const QString ua = isSet("unknown-as") ? value("unknown-as").toLower() : QStringLiteral("skip");
    const std::pair<const char*, FileFormatChoice> formats[] = {
        {"text", FileFormatChoice::NormalText}, {"html", FileFormatChoice::Html}, {"xml", FileFormatChoice::Xml}};
    // Any value other than "skip" must name one of the three formats. The comparison uses the
    // lower-cased value, so "HTML" is accepted as well.
    m_r.unknownSkip = ua == QLatin1String("skip");
    if (m_r.unknownSkip)
        return true;
    for (const auto& f : formats) {
        if (ua == QLatin1String(f.first)) {
            m_r.unknownFormat = f.second;
            return true;
        }
    }
    return fail(QStringLiteral("unknown --unknown-as '%1' (text, html, xml or skip)").arg(ua));
}

} // namespace

bool ParseFlagNumber(const QString& text, const QLocale& locale, double* value)
{
    // The text is tried first in the given locale, then in the C locale, with group separators
    // refused in both. In de_DE "0,12" gives 0.12. "0.12" fails there and then succeeds in C.
    // "1,000" fails in both, so the result is false and *value is left unchanged.
    const QString t = text.trimmed();
    for (QLocale l : {locale, QLocale::c()}) {
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double v = l.toDouble(t, &ok);
        if (ok) {
            *value = v;
            return true;
        }
    }
    return false;
}

QString StandardInputSuffix(const CountRequest& r)
{
    // The suffix follows the --unknown-as choice: skip and text give ".txt", html gives ".html"
    // and xml gives ".xml".
    if (r.unknownSkip)
        return QStringLiteral(".txt");
    switch (r.unknownFormat) {
    case FileFormatChoice::Html: return QStringLiteral(".html");
    case FileFormatChoice::Xml: return QStringLiteral(".xml");
    case FileFormatChoice::NormalText: break;
    }
    return QStringLiteral(".txt");
}

QString CountHelpText(int width)
{
    return FormatHelp(QLatin1String(kUsage), QLatin1String(kDescription), CountFlags(), CountFlagGroups(),
                      QLatin1String(kEpilogue), width);
}

// Returns 2 on a usage error, 0 after printing help, and -1 when the run goes on. When other is
// given, its own flags, command name and help text are used as well.
int ParseCountRequest(const QStringList& args, CountRequest& r, QTextStream& out, QTextStream& err, bool needPaths,
                      const CommandLineOf* other)
{
    const QString command = other ? other->command : QStringLiteral("count");
    QCommandLineParser& p = r.parser;
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("FILE"), QString(), QStringLiteral("FILE|FOLDER|-..."));
    AddFlags(p, CountFlags());
    if (other)
        AddFlags(p, other->ownFlags);
    if (!p.parse(args)) {
        QStringList known = TypedFlagNames(CountFlags()) + QStringList{QStringLiteral("--help"), QStringLiteral("-h")};
        if (other)
            known += TypedFlagNames(other->ownFlags);
        // The flags listed as known to ParseErrorText are those of count, plus --help and -h, plus
        // the other command's flags when it is given.
        err << "tallywise-cli " << command << ": " << ParseErrorText(p, args, known) << "\n";
        return 2;
    }
    if (p.isSet(QStringLiteral("help"))) {
        out << (other ? other->helpText(TerminalWidth()) : CountHelpText(TerminalWidth()));
        return 0;
    }
    Parser parse(r, err, command);
    // The order of these steps matters. The locale must be set before options() parses numbers,
    // and the settings file is applied before options(), so the flags override the values from the
    // file.
    if (!parse.locale() || !parse.settingsFile() || !parse.options() || !parse.outputForm() || !parse.unknownAs())
        return 2;
    r.paths = p.positionalArguments();
    // A run with no paths is a usage error only when the caller needs paths.
    if (r.paths.isEmpty() && needPaths) {
        parse.fail(QStringLiteral("no files given (see 'tallywise-cli help %1')").arg(command));
        return 2;
    }
    return -1;
}

} // namespace tw::cli
