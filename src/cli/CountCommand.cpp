#include "CountCommand.h"

#include "BlockOptions.h"
#include "CliHost.h"
#include "FrequencyOutput.h"
#include "InterruptGuard.h"
#include "ReportOutput.h"
#include "counting/Pricing.h"
#include "settings/SettingsFile.h"
#include "workflow/ParallelBatch.h"
#include "workflow/Totals.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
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

constexpr int kMaxJobs = 256;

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
                                      QStringLiteral("Show a progress bar on stderr (default: when stderr is a terminal)."));
    const QCommandLineOption jobs(QStringList{QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Read and count N files at a time (default: the number of cores, "
                                                 "here %1). Results are those of one file after another.")
                                      .arg(QThread::idealThreadCount()),
                                  QStringLiteral("N"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No progress on stderr."));
    const QCommandLineOption recursive(QStringLiteral("recursive"),
                                       QStringLiteral("Folders are searched with their subfolders (default)."));
    const QCommandLineOption noRecursive(QStringLiteral("no-recursive"),
                                         QStringLiteral("Folders are searched without their subfolders."));
    p.addOptions({recursive, noRecursive, format, delims, connectors, numsAsNums, ignoreNumSent, han, caseSensitive, noRep, rating, lineLen,
                  lineUnit, pageSize, pageUnit, rate, currency, tax, discount, option, settings, unknownAs, jobs, progress,
                  quiet});
    BlockOptions blocks;
    blocks.addOptions(p);
    FrequencyOutput lists;
    lists.addOptions(p);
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
                 "Exit status: 0 when every file was read, 1 when a file could not be read, 2 on usage errors, "
                 "130 when cancelled with Ctrl+C (the files counted until then are still printed).\n";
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

    if (lists.wanted(p)) {
        if (p.isSet(noRep))
            return fail(QStringLiteral("--words and --sentences need the repetition analysis that --no-repetitions "
                                       "switches off"));
        FrequencyOutput::ForceOptions(o);
    }
    if (!blocks.read(p, m_err))
        return 2;
    blocks.apply(session.ctx);
    int jobCount = QThread::idealThreadCount();
    if (p.isSet(jobs)) {
        bool ok = false;
        jobCount = p.value(jobs).toInt(&ok);
        if (!ok || jobCount < 1 || jobCount > kMaxJobs)
            return fail(QStringLiteral("--jobs needs a number from 1 to %1, not '%2'").arg(kMaxJobs).arg(p.value(jobs)));
    }

    if (!reports.prepare(p, o, m_err, lists.outputs(p)))
        return 2;
    const QString outFormat = p.value(format).toLower();
    if (outFormat != QLatin1String("table") && outFormat != QLatin1String("csv") && outFormat != QLatin1String("json"))
        return fail(QStringLiteral("unknown --format '%1' (table, csv or json)").arg(p.value(format)));

    CliHost host(m_err);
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

    // Ctrl+C from here on cancels: while folders are searched, and while files are counted.
    InterruptGuard interrupt(session);

    // Folders become the files found in them, each argument in its place. Paths that cannot
    // be read stay in the list with their problem, reported in their turn.
    struct Entry {
        QString path;
        QString problem;
    };
    QVector<Entry> entries;
    const bool withSubfolders = o.checked(opt::BoxAddFoldersWithSubfolders);
    for (const QString& arg : args0) {
        const PreparedPaths prepared = PreparePathList({arg}, {}, DuplicateTest::Exact, withSubfolders);
        for (const QString& folder : prepared.unsearchable)
            entries.push_back({folder, QStringLiteral("cannot search this folder")});
        for (const QString& file : prepared.files)
            entries.push_back({file, QString()});
        if (!prepared.missing.isEmpty())
            entries.push_back({arg, QStringLiteral("no such file")});
    }
    QStringList files;
    QVector<int> entryOf;  // entry index of each file counted
    for (int i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.problem.isEmpty())
            continue;
        const QFileInfo fi(e.path);
        if (!fi.exists())
            e.problem = QStringLiteral("no such file");
        else if (!fi.isFile())
            e.problem = QStringLiteral("not a regular file");
        else if (!fi.isReadable())
            e.problem = QStringLiteral("permission denied");
        else {
            files << fi.absoluteFilePath();
            entryOf << i;
        }
    }

    const bool showProgress = !p.isSet(quiet) && (p.isSet(progress) || isatty(STDERR_FILENO));
    std::unique_ptr<ProgressBar> bar;
    if (showProgress) {
        bar = std::make_unique<ProgressBar>(m_err, ProgressBar::TerminalColumns(STDERR_FILENO));
        host.bar = bar.get();
        bar->setTotal(int(files.size()));
    }

    int failures = 0;
    int reported = 0;  // entries whose problem was printed, or that were counted
    auto reportProblemsUpTo = [&](int end) {
        for (; reported < end; ++reported) {
            const Entry& e = entries.at(reported);
            if (e.problem.isEmpty())
                continue;
            host.endProgress();
            m_err << "tallywise-cli: " << e.path << ": " << e.problem << "\n";
            ++failures;
        }
    };
    int errorsBefore = 0;
    int done = 0;
    ParallelBatch batch(session, jobCount);
    batch.fileStarting = [&](int index, const QString& path) {
        reportProblemsUpTo(entryOf.at(index));
        host.currentFile = path;
        errorsBefore = host.errorCount;
    };
    batch.fileDone = [&](const BatchFileReport& r) {
        reported = entryOf.at(r.index) + 1;
        if (r.outcome == ProcessOutcome::Failed) {
            host.ReportError(r.error, QString());
            ++failures;
        } else if (r.outcome == ProcessOutcome::Added && (r.extractionFailed || host.errorCount > errorsBefore)) {
            // The text could not be read: do not report zero counts as if they were the file's.
            session.ListRecords.removeLast();
            if (host.errorCount == errorsBefore)
                host.ReportError(QStringLiteral("cannot read the text of this file"), r.failureReason);
            ++failures;
        }
        if (bar)
            bar->setDone(++done);
    };
    const BatchResult result = batch.run(files);
    const bool cancelled = result.cancelled || interrupt.interrupted();
    if (!cancelled)
        reportProblemsUpTo(int(entries.size()));
    host.endProgress();
    host.bar = nullptr;
    if (cancelled) {
        m_err << "tallywise-cli: cancelled; " << done << " of " << files.size()
              << " files counted, no output files written\n";
        m_err.flush();
    }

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
    if (cancelled)
        return 130;
    if (!reports.write(session, m_err))
        ++failures;
    if (!lists.write(p, session, m_err))
        ++failures;
    return failures ? 1 : 0;
}

} // namespace tw::cli
