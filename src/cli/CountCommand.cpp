#include "CountCommand.h"

#include "CliHost.h"
#include "ReportOutput.h"
#include "counting/Pricing.h"
#include "settings/SettingsFile.h"
#include "workflow/Pipeline.h"
#include "workflow/Totals.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <unistd.h>

namespace tw::cli {

namespace {

struct NamedIndex {
    const char* name;
    int index;
};

const NamedIndex kRatingTypes[] = {{"characters", 0}, {"chars-spaces", 1}, {"lines", 2}, {"pages", 3},
                                   {"words", 4},      {"words-numbers", 5}, {"ms-words", 6}};
const NamedIndex kLineUnits[] = {{"characters", 0}, {"chars-spaces", 1}, {"words", 2}, {"words-numbers", 3}};
const NamedIndex kPageUnits[] = {{"characters", 0}, {"chars-spaces", 1}, {"lines", 2},
                                 {"sentences", 3},  {"words", 4},        {"words-numbers", 5}};

template <size_t N>
int lookup(const NamedIndex (&table)[N], const QString& name)
{
    for (const NamedIndex& e : table)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.index;
    return -1;
}

template <size_t N>
QString names(const NamedIndex (&table)[N])
{
    QStringList l;
    for (const NamedIndex& e : table)
        l << QLatin1String(e.name);
    return l.join(QLatin1Char('|'));
}

QString csvField(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Columns of the terminal table, by list column index.
const int kTableColumns[] = {ColFileName, ColWords, ColWordsNums, ColChars, ColCharsSpaces,
                             ColSentences, ColLines, ColPages, ColUniqueWords, ColRate};

} // namespace

int CountCommand::run(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Counts the text of documents (characters, spaces, words, numbers, sentences, repetitions, lines, "
        "pages) and prices it by a rate per unit. Prints one row per file and the totals of all files."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("FILE"),
                            QStringLiteral("Documents to count; a folder stands for every file in it."),
                            QStringLiteral("FILE|FOLDER..."));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("Output: table (default), csv or json."),
                                    QStringLiteral("table|csv|json"), QStringLiteral("table"));
    const QCommandLineOption delims(QStringLiteral("sentence-delimiters"),
                                    QStringLiteral("Characters that end a sentence (default \".!?\")."), QStringLiteral("TEXT"));
    const QCommandLineOption connectors(QStringLiteral("word-connectors"),
                                        QStringLiteral("Characters that join words (default \"_@\")."), QStringLiteral("TEXT"));
    const QCommandLineOption numsAsNums(QStringLiteral("numerals-as-numbers"),
                                        QStringLiteral("Count words with numerals as numbers."));
    const QCommandLineOption ignoreNumSent(QStringLiteral("ignore-number-sentences"),
                                           QStringLiteral("Ignore sentences containing only numbers."));
    const QCommandLineOption han(QStringLiteral("han-as-words"),
                                 QStringLiteral("Count each Han ideograph and Hangul syllable as a word."));
    const QCommandLineOption caseSensitive(QStringLiteral("case-sensitive"),
                                           QStringLiteral("Distinct words and sentences keep their case."));
    const QCommandLineOption noRep(QStringLiteral("no-repetitions"),
                                   QStringLiteral("Switch repetition analysis off (unique columns read N/A)."));
    const QCommandLineOption rating(QStringLiteral("rating-type"),
                                    QStringLiteral("Priced quantity (default words-numbers)."), names(kRatingTypes));
    const QCommandLineOption lineLen(QStringLiteral("line-length"), QStringLiteral("Line length (default 55)."),
                                     QStringLiteral("N"));
    const QCommandLineOption lineUnit(QStringLiteral("line-unit"),
                                      QStringLiteral("Unit of the line length (default chars-spaces)."), names(kLineUnits));
    const QCommandLineOption pageSize(QStringLiteral("page-size"), QStringLiteral("Page size (default 1024)."),
                                      QStringLiteral("N"));
    const QCommandLineOption pageUnit(QStringLiteral("page-unit"),
                                      QStringLiteral("Unit of the page size (default chars-spaces)."), names(kPageUnits));
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Price per unit (default 0.08)."),
                                  QStringLiteral("X"));
    const QCommandLineOption currency(QStringLiteral("currency"), QStringLiteral("Currency code (default EUR)."),
                                      QStringLiteral("CODE"));
    const QCommandLineOption tax(QStringLiteral("tax"), QStringLiteral("Tax in percent (default 0)."),
                                 QStringLiteral("PCT"));
    const QCommandLineOption discount(QStringLiteral("discount"), QStringLiteral("Discount in percent (default 0)."),
                                      QStringLiteral("PCT"));
    const QCommandLineOption option(QStringLiteral("option"),
                                    QStringLiteral("Set any stored option by its name, e.g. BoxWordIncludeHeaders=false "
                                                   "or EditRate.Value=0.1 (repeatable; applied last)."),
                                    QStringLiteral("NAME=VALUE"));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Take all options from a Tallywise.ini first."), QStringLiteral("FILE"));
    const QCommandLineOption unknownAs(QStringLiteral("unknown-as"),
                                       QStringLiteral("Read files of unknown format as text, html or xml; default: skip "
                                                      "them with a note."),
                                       QStringLiteral("text|html|xml|skip"), QStringLiteral("skip"));
    const QCommandLineOption progress(QStringLiteral("progress"),
                                      QStringLiteral("Show progress on stderr (default: when stderr is a terminal)."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No progress on stderr."));
    const QCommandLineOption recursive(QStringLiteral("recursive"),
                                       QStringLiteral("Folders are searched with their subfolders (default)."));
    const QCommandLineOption noRecursive(QStringLiteral("no-recursive"),
                                         QStringLiteral("Folders are searched without their subfolders."));
    p.addOptions({recursive, noRecursive, format, delims, connectors, numsAsNums, ignoreNumSent, han, caseSensitive, noRep, rating, lineLen,
                  lineUnit, pageSize, pageUnit, rate, currency, tax, discount, option, settings, unknownAs, progress,
                  quiet});
    ReportOutput reports;
    reports.addOptions(p);

    if (!p.parse(args)) {
        m_err << "tallywise-cli count: " << p.errorText() << "\n";
        return 2;
    }
    if (p.isSet(QStringLiteral("help"))) {
        QString help = p.helpText();
        const qsizetype eol = help.indexOf(QLatin1Char('\n'));
        help.replace(0, eol, QStringLiteral("Usage: tallywise-cli count [options] FILE..."));
        m_out << help;
        m_out << "\nRating types: " << names(kRatingTypes) << "\nLine units: " << names(kLineUnits)
              << "\nPage units: " << names(kPageUnits)
              << "\nOptions for --option: every stored option of the settings file, by its name "
                 "(Control.Property or just Control).\n"
                 "Exit status: 0 when every file was read, 1 when a file could not be read, 2 on usage errors.\n";
        return 0;
    }

    AnalysisSession session;
    Options& o = session.ctx.options;
    auto fail = [this](const QString& msg) {
        m_err << "tallywise-cli count: " << msg << "\n";
        return 2;
    };
    if (p.isSet(settings)) {
        IniFile ini;
        QString error;
        if (!ini.load(p.value(settings), &error))
            return fail(error);
        ApplyMainSettings(ini, o);
    }
    auto setOpt = [&](const char* name, const QVariant& v) -> bool {
        QString error;
        if (!o.set(QLatin1String(name), v, &error)) {
            fail(error);
            return false;
        }
        return true;
    };
    if (p.isSet(delims) && !setOpt("EditSentenceDelimiters.Text", p.value(delims))) return 2;
    if (p.isSet(connectors) && !setOpt("EditWordConnectors.Text", p.value(connectors))) return 2;
    if (p.isSet(numsAsNums)) setOpt("BoxCountWordWithNumsAsNums.Checked", true);
    if (p.isSet(ignoreNumSent)) setOpt("BoxIgnoreSentencesContainingNumbers.Checked", true);
    if (p.isSet(han)) setOpt("BoxCountHanAsWords.Checked", true);
    if (p.isSet(caseSensitive)) setOpt("BoxCaseSensitiveStats.Checked", true);
    if (p.isSet(noRep)) {
        setOpt("BoxAnalyzeTextStatistics.Checked", false);
        setOpt("BoxAnalyzeSentencesRepetitions.Checked", false);
    }
    struct Choice {
        const QCommandLineOption& opt;
        const char* target;
        int (*find)(const QString&);
    };
    const Choice choices[] = {
        {rating, "ComboRatingType.ItemIndex", [](const QString& s) { return lookup(kRatingTypes, s); }},
        {lineUnit, "ComboLineLen.ItemIndex", [](const QString& s) { return lookup(kLineUnits, s); }},
        {pageUnit, "ComboPageSize.ItemIndex", [](const QString& s) { return lookup(kPageUnits, s); }},
    };
    for (const Choice& c : choices) {
        if (!p.isSet(c.opt))
            continue;
        const int idx = c.find(p.value(c.opt));
        if (idx < 0)
            return fail(QStringLiteral("unknown value '%1' for --%2").arg(p.value(c.opt), c.opt.names().first()));
        setOpt(c.target, idx);
    }
    struct Number {
        const QCommandLineOption& opt;
        const char* target;
        double min, max;
    };
    const Number numbers[] = {
        {lineLen, "EditLineLen.Value", 1, 2147483647.0}, {pageSize, "EditPageSize.Value", 1, 2147483647.0},
        {rate, "EditRate.Value", 0, 1e15}, {tax, "EditTax.Value", 0, 100}, {discount, "EditDiscount.Value", 0, 100},
    };
    for (const Number& n : numbers) {
        if (!p.isSet(n.opt))
            continue;
        bool ok = false;
        const double v = p.value(n.opt).toDouble(&ok);
        if (!ok || v < n.min || v > n.max)
            return fail(QStringLiteral("--%1 needs a number from %2 to %3, not '%4'")
                            .arg(n.opt.names().first(), QString::number(n.min), QString::number(n.max, 'g', 12),
                                 p.value(n.opt)));
        setOpt(n.target, v);
    }
    if (p.isSet(recursive) && p.isSet(noRecursive))
        return fail(QStringLiteral("--recursive and --no-recursive exclude each other"));
    if (p.isSet(recursive) || p.isSet(noRecursive))
        setOpt("BoxAddFoldersWithSubfolders.Checked", p.isSet(recursive));
    if (p.isSet(currency)) {
        const QString c = p.value(currency).toUpper();
        if (c.size() > 3)
            return fail(QStringLiteral("--currency takes at most 3 characters, not '%1'").arg(c));
        setOpt("EditCurrency.Text", c);
    }
    for (const QString& assignment : p.values(option)) {
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("--option needs NAME=VALUE, not '%1'").arg(assignment));
        QString error;
        if (!o.set(assignment.left(eq), assignment.mid(eq + 1), &error))
            return fail(error);
    }

    if (!reports.prepare(p, o, m_err))
        return 2;
    const QString outFormat = p.value(format).toLower();
    if (outFormat != QLatin1String("table") && outFormat != QLatin1String("csv") && outFormat != QLatin1String("json"))
        return fail(QStringLiteral("unknown --format '%1' (table, csv or json)").arg(p.value(format)));

    CliHost host(m_err);
    host.showProgress = !p.isSet(quiet) && (p.isSet(progress) || isatty(STDERR_FILENO));
    const QString ua = p.value(unknownAs).toLower();
    if (ua == QLatin1String("skip"))
        host.unknownSkip = true;
    else {
        host.unknownSkip = false;
        if (ua == QLatin1String("text"))
            host.unknownFormat = FileFormatChoice::NormalText;
        else if (ua == QLatin1String("html"))
            host.unknownFormat = FileFormatChoice::Html;
        else if (ua == QLatin1String("xml"))
            host.unknownFormat = FileFormatChoice::Xml;
        else
            return fail(QStringLiteral("unknown --unknown-as '%1' (text, html, xml or skip)").arg(ua));
    }
    session.ctx.host = &host;

    const QStringList args0 = p.positionalArguments();
    if (args0.isEmpty())
        return fail(QStringLiteral("no files given (see --help)"));

    // Folders become the files found in them, each argument in its place.
    int failures = 0;
    QStringList files;
    const bool withSubfolders = o.checked("BoxAddFoldersWithSubfolders");
    for (const QString& arg : args0) {
        const PreparedPaths prepared = PreparePathList({arg}, {}, DuplicateTest::Exact, withSubfolders);
        files << prepared.files;
        if (!prepared.missing.isEmpty())
            files << arg;  // reported below
        for (const QString& folder : prepared.unsearchable) {
            m_err << "tallywise-cli: " << folder << ": cannot search this folder\n";
            ++failures;
        }
    }

    for (const QString& file : files) {
        host.currentFile = file;
        const QFileInfo fi(file);
        if (!fi.exists() || !fi.isFile() || !fi.isReadable()) {
            host.endProgress();
            m_err << "tallywise-cli: " << file << ": "
                  << (!fi.exists() ? "no such file" : !fi.isFile() ? "not a regular file" : "permission denied")
                  << "\n";
            ++failures;
            continue;
        }
        session.ctx.ExtractionFailed = false;
        const int errorsBefore = host.errorCount;
        const qsizetype rowsBefore = session.ListRecords.size();
        const ProcessOutcome r = session.ProcessFile(fi.absoluteFilePath(), true, 0);
        if (r == ProcessOutcome::Failed) {
            host.ReportError(session.lastError, QString());
            ++failures;
        } else if (r == ProcessOutcome::Added && (session.ctx.ExtractionFailed || host.errorCount > errorsBefore)) {
            // The text could not be read: do not report zero counts as if they were the file's.
            session.ListRecords.resize(rowsBefore);
            if (host.errorCount == errorsBefore)
                host.ReportError(QStringLiteral("cannot read the text of this file"),
                                 session.ctx.ExtractionFailureReason);
            ++failures;
        }
    }
    session.CloseServers();
    host.endProgress();

    const TotalsDisplay totals = session.RefreshOveralStats();
    const auto& captions = listColumnCaptions();

    if (outFormat == QLatin1String("json")) {
        QJsonArray rows;
        for (const TListRecord& row : session.ListRecords) {
            QJsonObject obj;
            for (int c = 0; c < kListColumnCount; ++c)
                obj.insert(captions[c], row.Values[c]);
            rows.append(obj);
        }
        QJsonObject tot;
        for (const auto& kv : totals.labelled())
            tot.insert(kv.first, kv.second);
        QJsonObject root;
        root.insert(QStringLiteral("files"), rows);
        root.insert(QStringLiteral("totals"), tot);
        m_out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    } else if (outFormat == QLatin1String("csv")) {
        QStringList header;
        for (const QString& c : captions)
            header << csvField(c);
        m_out << header.join(QLatin1Char(',')) << "\n";
        for (const TListRecord& row : session.ListRecords) {
            QStringList fields;
            for (const QString& v : row.Values)
                fields << csvField(v);
            m_out << fields.join(QLatin1Char(',')) << "\n";
        }
    } else {
        QVector<QStringList> grid;
        QStringList head;
        for (int c : kTableColumns)
            head << captions[c];
        grid << head;
        for (const TListRecord& row : session.ListRecords) {
            QStringList line;
            for (int c : kTableColumns)
                line << row.Values[c];
            grid << line;
        }
        QVector<qsizetype> width(head.size(), 0);
        for (const QStringList& line : grid)
            for (int i = 0; i < line.size(); ++i)
                width[i] = qMax(width[i], line[i].size());
        for (int r = 0; r < grid.size(); ++r) {
            QStringList cells;
            for (int i = 0; i < grid[r].size(); ++i)
                cells << (i == 0 ? grid[r][i].leftJustified(width[i]) : grid[r][i].rightJustified(width[i]));
            m_out << cells.join(QLatin1String("  ")).trimmed() << "\n";
        }
        m_out << "\n";
        for (const auto& kv : totals.labelled())
            m_out << QString(kv.first + QLatin1Char(':')).leftJustified(22) << kv.second << "\n";
    }
    m_out.flush();
    if (!reports.write(session, m_err))
        ++failures;
    return failures ? 1 : 0;
}

} // namespace tw::cli
