// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsExport.h"

#include "ReportResources.h"
#include "ReportSettings.h"
#include "TagReplace.h"
#include "io/FileCommit.h"
#include "io/TextFile.h"
#include "settings/Options.h"
#include "settings/Paths.h"
#include "batch/Host.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace tw {

// Shown through host->AskYesNo by ExportStatistics before an existing file is overwritten.
const QString kFileExistsQuestion = QStringLiteral("File already exists! Replace?");

namespace {

using StatDef = TagDef<StatisticsFields>;
// Each value is already a formatted panel or edit text and is inserted without escaping. The
// closing % keeps "%words%" from matching inside "%words_with_numbers%", and "%characters%" from
// matching inside "%characters_with_spaces%".
const StatDef kStatisticsTags[] = {
    {"%file_count%", [](const StatisticsFields& f) { return f.panel.FileCount; }},
    {"%characters%", [](const StatisticsFields& f) { return f.panel.CharCount; }},
    {"%characters_with_spaces%", [](const StatisticsFields& f) { return f.panel.CharsWithSpacesCount; }},
    {"%words%", [](const StatisticsFields& f) { return f.panel.WordCount; }},
    {"%words_with_numbers%", [](const StatisticsFields& f) { return f.panel.WordCountWithNums; }},
    {"%percent_of_numbers%", [](const StatisticsFields& f) { return f.panel.PercentOfNums; }},
    {"%sentences%", [](const StatisticsFields& f) { return f.panel.SentenceCount; }},
    {"%lines%", [](const StatisticsFields& f) { return f.panel.LineCount; }},
    {"%pages%", [](const StatisticsFields& f) { return f.panel.PageCount; }},
    {"%sentence_repetitions%", [](const StatisticsFields& f) { return f.panel.SentencesRepetitions; }},
    {"%amount%", [](const StatisticsFields& f) { return f.panel.TotalAmount; }},
    {"%discount%", [](const StatisticsFields& f) { return f.discount; }},
    {"%rate%", [](const StatisticsFields& f) { return f.rate; }},
    {"%tax%", [](const StatisticsFields& f) { return f.tax; }},
};

} // namespace

// The panel texts are copied as shown. Rate, tax and discount are read from the edit options and
// passed through FormatEditValue.
StatisticsFields StatisticsFields::from(const TotalsDisplay& panel, const Options& o)
{
    StatisticsFields f;
    f.panel = panel;
    f.rate = FormatEditValue(o.value(opt::EditRate));
    f.tax = FormatEditValue(o.value(opt::EditTax));
    f.discount = FormatEditValue(o.value(opt::EditDiscount));
    return f;
}

QString ReplaceStatisticsTags(const QString& text, const StatisticsFields& f)
{
    QString out = text;
    replaceTags(out, kStatisticsTags, f);
    return out;
}

QStringList StatisticsTagNames() { return tagNames(kStatisticsTags); }

QString BuiltInStatisticsText(const StatisticsFields& f)
{
    // The built-in text always uses CR LF line ends, whatever the platform.
    const QString crlf = QStringLiteral("\r\n");
    const QString rule(35, QLatin1Char('-'));
    const TotalsDisplay& p = f.panel;
    // The fixed labels carry their own trailing spaces, so that each value follows its label
    // directly.
    const std::pair<const char*, QString> counts[] = {
        {"Files:                ", p.FileCount},          {"Characters:           ", p.CharCount},
        {"Characters & spaces:  ", p.CharsWithSpacesCount}, {"Only words:           ", p.WordCount},
        {"Words & numbers:      ", p.WordCountWithNums},  {"% of numbers:         ", p.PercentOfNums},
        {"Sentences:            ", p.SentenceCount},      {"Lines:                ", p.LineCount},
        {"Pages:                ", p.PageCount},          {"Sentence repetitions: ", p.SentencesRepetitions},
    };
    const std::pair<const char*, QString> money[] = {
        {"Rate:                 ", f.rate},
        {"Tax:                  ", f.tax},
        {"Discount:               ", f.discount},
        {"Total amount:         ", p.TotalAmount},
    };
    // Layout: a heading, a rule of 35 dashes, the counts, a second rule, then the money lines.
    QString s = QStringLiteral("Tallywise generated statistics") + crlf + rule + crlf;
    for (const auto& [label, value] : counts)
        s += QLatin1String(label) + value + crlf;
    s += rule + crlf;
    for (const auto& [label, value] : money)
        s += QLatin1String(label) + value + crlf;
    return s;
}

QString GetTotalStatsToString(const StatisticsFields& f, const QString& programFolder)
{
    QString templ;
    // A missing or unreadable "Statistics.txt" falls back to the built-in layout. The file is read
    // again on every call.
    if (LoadWideStringFromFile(QDir(programFolder).filePath(QStringLiteral("Statistics.txt")), templ))
        return ReplaceStatisticsTags(templ, f);
    return BuiltInStatisticsText(f);
}

// Builds the same fields from PricingOptions instead of Options, using the same FormatEditValue
// formatting.
QString GetTotalStatsToString(const TotalsDisplay& totals, const PricingOptions& pricing, const QString& programFolder)
{
    StatisticsFields f;
    f.panel = totals;
    f.rate = FormatEditValue(pricing.rate);
    f.tax = FormatEditValue(pricing.tax);
    f.discount = FormatEditValue(pricing.discount);
    return GetTotalStatsToString(f, programFolder);
}

QString GetTotalStatsToString(const TotalsDisplay& totals, const PricingOptions& pricing)
{
    // Uses the program's own folder when no folder is given.
    return GetTotalStatsToString(totals, pricing, Paths::programFolder());
}

QString StatisticsTemplateName(StatisticsFormat format)
{
    // Any format other than Text maps to the HTML file name.
    return format == StatisticsFormat::Text ? QStringLiteral("Statistics.txt") : QStringLiteral("Statistics.htm");
}

QString BuiltInStatisticsTemplate(StatisticsFormat format)
{
    if (format == StatisticsFormat::Html)
        return BuiltInStatisticsHtml();
    // The text layout with each tag standing in for its own value.
    StatisticsFields tags;
    // p refers into tags.panel, so the pointers below write straight into tags.
    TotalsDisplay& p = tags.panel;
    const std::pair<QString*, const char*> fields[] = {
        {&p.FileCount, "%file_count%"},
        {&p.CharCount, "%characters%"},
        {&p.CharsWithSpacesCount, "%characters_with_spaces%"},
        {&p.WordCount, "%words%"},
        {&p.WordCountWithNums, "%words_with_numbers%"},
        {&p.PercentOfNums, "%percent_of_numbers%"},
        {&p.SentenceCount, "%sentences%"},
        {&p.LineCount, "%lines%"},
        {&p.PageCount, "%pages%"},
        {&p.SentencesRepetitions, "%sentence_repetitions%"},
        {&p.TotalAmount, "%amount%"},
        {&tags.discount, "%discount%"},
        {&tags.rate, "%rate%"},
        {&tags.tax, "%tax%"},
    };
    for (const auto& [field, tag] : fields)
        *field = QLatin1String(tag);
    return BuiltInStatisticsText(tags);
}

bool EnsureStatisticsTemplate(StatisticsFormat format, const QString& programFolder, const QString& shareFolder,
                              QString* path, QString* error)
{
    const QString name = StatisticsTemplateName(format);
    const QString file = QDir(programFolder).filePath(name);
    // The path is reported before any check, so the caller gets it even when the function fails.
    if (path)
        *path = file;
    // An existing template is never overwritten, because it may hold the user's edits.
    if (QFileInfo::exists(file))
        return true;
    if (!Paths::ensureFolder(programFolder, error))
        return false;
    // An empty share folder gives an empty path. isFile is then false, and the built-in template
    // is written instead.
    const QString shipped = shareFolder.isEmpty() ? QString() : QDir(shareFolder).filePath(QStringLiteral("program/") + name);
    if (QFileInfo(shipped).isFile())
        return CopyFileCommitted(shipped, file, error);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial template.
    QSaveFile out(file);
    const QByteArray bytes = BuiltInStatisticsTemplate(format).toUtf8();
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(file), out.errorString());
    return false;
}

QString JoinLinesCrLf(const QString& text)
{
    // "\r\n" comes first in the alternation, so a CR LF pair counts as one break, not two. For
    // example, "a\r\nb\nc" becomes "a\r\nb\r\nc".
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks).join(QStringLiteral("\r\n"));
}

// Starts with the built-in HTML, so text() is usable before any reload.
StatisticsHtmlTemplate::StatisticsHtmlTemplate() : m_text(BuiltInStatisticsHtml()) { }

void StatisticsHtmlTemplate::reload(const QString& programFolder)
{
    const QString file = QDir(programFolder).filePath(QStringLiteral("Statistics.htm"));
    QString text;
    // A missing or unreadable file keeps the current text, which may be a file loaded earlier
    // rather than the built-in table. Loaded text has its line breaks normalised to CR LF.
    if (QFileInfo::exists(file) && LoadWideStringFromFile(file, text))
        m_text = JoinLinesCrLf(text);
}

QString StatisticsExportText(StatisticsFormat format, const StatisticsFields& f, StatisticsHtmlTemplate& html,
                             const QString& programFolder)
{
    if (format == StatisticsFormat::Text)
        return GetTotalStatsToString(f, programFolder);
    // Every HTML export reloads the template first, so edits to "Statistics.htm" take effect
    // without restarting. The reload also changes the shared html object.
    html.reload(programFolder);
    return ReplaceStatisticsTags(html.text(), f);
}

StatisticsClipboard StatisticsClipboardPayload(const StatisticsFields& f, StatisticsHtmlTemplate& html,
                                               const QString& programFolder)
{
    StatisticsClipboard c;
    // The HTML form goes through StatisticsExportText, so the template is reloaded once here. The
    // plain-text form reads "Statistics.txt" separately.
    c.html = StatisticsExportText(StatisticsFormat::Html, f, html, programFolder);
    c.text = GetTotalStatsToString(f, programFolder);
    return c;
}

ExportOutcome ExportStatistics(StatisticsFormat format, const QString& file, const StatisticsFields& f,
                               StatisticsHtmlTemplate& html, const QString& programFolder, IHost* host, QString* error)
{
    // The user is asked only when a host is given and the file already exists. A "no" returns
    // Cancelled before anything is written.
    if (host && QFileInfo::exists(file) && !host->AskYesNo(kFileExistsQuestion))
        return ExportOutcome::Cancelled;
    const QString text = StatisticsExportText(format, f, html, programFolder);
    // Failed carries whatever reason SaveWideStringToFile put into error.
    return SaveWideStringToFile(text, file, error) ? ExportOutcome::Written : ExportOutcome::Failed;
}

} // namespace tw
