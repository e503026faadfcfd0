// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The totals panel exported as text, as HTML and as a clipboard payload, through the user's
// templates "Statistics.txt" and "Statistics.htm" in the program's folder.

#include "workflow/Totals.h"

#include <QString>

namespace tw {

class IHost;
class Options;

extern const QString kFileExistsQuestion;  // "File already exists! Replace?"

// The panel texts the statistics tags stand for.
struct StatisticsFields {
    TotalsDisplay panel;
    QString rate = QStringLiteral("0.08");  // EditRate as displayed
    QString tax = QStringLiteral("0.00");   // EditTax as displayed
    QString discount = QStringLiteral("0.00");

    static StatisticsFields from(const TotalsDisplay& panel, const Options& o);
};

// "%file_count%" ... "%tax%", each once over the whole text; values are not escaped.
QString ReplaceStatisticsTags(const QString& text, const StatisticsFields& f);
QStringList StatisticsTagNames();

// The fixed text layout used without "Statistics.txt".
QString BuiltInStatisticsText(const StatisticsFields& f);

// "Statistics.txt" of programFolder with the tags replaced, else the built-in text.
QString GetTotalStatsToString(const StatisticsFields& f, const QString& programFolder);
// The plain-text statistics block of the totals panel (CR LF line ends), through programFolder's
// "Statistics.txt" as above; without a folder, the program's.
QString GetTotalStatsToString(const TotalsDisplay& totals, const PricingOptions& pricing,
                              const QString& programFolder);
QString GetTotalStatsToString(const TotalsDisplay& totals, const PricingOptions& pricing);

// The HTML statistics template as the program holds it: the built-in table until a
// "Statistics.htm" is loaded; a file that cannot be read leaves the previous text.
class StatisticsHtmlTemplate {
public:
    StatisticsHtmlTemplate();
    void reload(const QString& programFolder);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// What the clipboard receives: the same statistics as plain text and as HTML.
struct StatisticsClipboard {
    QString text;
    QString html;
};

enum class StatisticsFormat { Text, Html };

// The text of one export; the HTML form reloads the template first.
QString StatisticsExportText(StatisticsFormat format, const StatisticsFields& f, StatisticsHtmlTemplate& html,
                             const QString& programFolder);
StatisticsClipboard StatisticsClipboardPayload(const StatisticsFields& f, StatisticsHtmlTemplate& html,
                                               const QString& programFolder);

enum class ExportOutcome { Written, Cancelled, Failed };

// Writes one export to file. An existing file is replaced only when host says yes to
// kFileExistsQuestion; without a host the caller has already decided to replace it.
ExportOutcome ExportStatistics(StatisticsFormat format, const QString& file, const StatisticsFields& f,
                               StatisticsHtmlTemplate& html, const QString& programFolder, IHost* host,
                               QString* error = nullptr);

// "Statistics.txt" or "Statistics.htm".
QString StatisticsTemplateName(StatisticsFormat format);

// The template as the program uses it without a file: the built-in text layout or HTML table,
// with the tags in place of the values.
QString BuiltInStatisticsTemplate(StatisticsFormat format);

// The template file of programFolder, ready to be edited: a missing one is first written there,
// a copy of the shipped file when the installation has one, else the built-in template (UTF-8).
// False, with the reason, when it cannot be written.
bool EnsureStatisticsTemplate(StatisticsFormat format, const QString& programFolder, const QString& shareFolder,
                              QString* path, QString* error = nullptr);

// Lines joined with CR LF whatever their original breaks, as a text editor control gives them.
QString JoinLinesCrLf(const QString& text);

} // namespace tw
