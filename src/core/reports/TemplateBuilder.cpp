// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateBuilder.h"

#include "ProgramInfo.h"
#include "settings/Paths.h"
#include "ReportTags.h"
#include "TemplateFiles.h"
#include "io/TextFile.h"
#include "batch/Host.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

const QString kTemplateExistsQuestion = QStringLiteral("Template file already exists! Replace?");
const QString kErrorSavingTemplate = QStringLiteral("Error saving template! Filename may be incorrect!");
const QString kNewTemplateName = QStringLiteral("New template");

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the rest of the program. The order of the vector, not the ids, sets both the dialog order
// and the table's column order: "12" and "13" come before "11".
const QVector<TemplateColumn>& TemplateColumns()
{
    // Only wraps the literal fields. Columns given an empty totals text get hasTotals() false, so
    // "File path", "Currency", "Rate" and "Tax" never get a totals cell of their own.
    auto col = [](const char* id, const char* key, const char* title, const char* doc, const char* totals, bool on) {
        return TemplateColumn{QLatin1String(id), QLatin1String(key), QLatin1String(title), QLatin1String(doc),
                              QLatin1String(totals), on};
    };
    // Index 0 must stay the document column, because BuildReportTemplateText treats index 0
    // specially in both the document row and the totals row.
    static const QVector<TemplateColumn> columns{
        col("0", "document", "Document", "%document_file_name%", "Total: %totals_file_count% file(s)", true),
        col("1", "characters", "Characters", "%document_characters%", "%totals_characters%", false),
        col("2", "chars-spaces", "Characters & spaces", "%document_characters_with_spaces%",
            "%totals_characters_with_spaces%", true),
        col("3", "words", "Only words", "%document_words%", "%totals_words%", false),
        col("4", "words-numbers", "Words & numbers", "%document_words_with_numbers%", "%totals_words_with_numbers%", true),
        col("5", "sentences", "Sentences", "%document_sentences%", "%totals_sentences%", false),
        col("6", "lines", "Lines", "%document_lines%", "%totals_lines%", true),
        col("7", "pages", "Pages", "%document_pages%", "%totals_pages%", true),
        col("M1", "ms-characters", "MS Office characters", "%document_ms_characters%", "%totals_ms_characters%", false),
        col("M2", "ms-chars-spaces", "MS Office characters & spaces", "%document_ms_characters_with_spaces%",
            "%totals_ms_characters_with_spaces%", false),
        col("M3", "ms-words", "MS Office words", "%document_ms_words%", "%totals_ms_words%", false),
        col("M4", "ms-lines", "MS Office lines", "%document_ms_lines%", "%totals_ms_lines%", false),
        col("M5", "ms-paragraphs", "MS Office paragraphs", "%document_ms_paragraphs%", "%totals_ms_paragraphs%", false),
        col("M6", "ms-pages", "MS Office pages", "%document_ms_pages%", "%totals_ms_pages%", false),
        col("8", "file-path", "File path", "%document_file_path%", "", false),
        col("9", "currency", "Currency", "%currency%", "", false),
        col("10", "rate", "Rate", "%document_rate%", "", true),
        col("12", "tax-amount", "Tax amount", "%document_tax_amount%", "%totals_tax_amount%", true),
        col("13", "rebate-amount", "Rebate amount", "%document_discount_amount%", "%totals_discount_amount%", false),
        col("11", "amount", "Amount", "%document_amount%", "%totals_amount%", true),
        col("14", "total-amount", "Total amount", "%document_amount_all%", "%totals_amount_all%", true),
        col("15", "tax", "Tax", "%tax%", "", false),
    };
    return columns;
}

// One choice per column, in table order. The totals box starts checked only when the column has
// totals and starts on: "Lines" gives {true, true}, "Rate" gives {true, false} because its totals
// text is empty, and "Characters" gives {false, false}.
QVector<TemplateColumnChoice> DefaultTemplateChoices()
{
    QVector<TemplateColumnChoice> choices;
    for (const TemplateColumn& c : TemplateColumns())
        choices.push_back({c.initiallyOn, c.hasTotals() && c.initiallyOn, c.title});
    return choices;
}

// Collects the lines in a list and joins them at the end. The table has three parts: a header row
// of titles, a row of document tags between kDocumentLinesStart and kDocumentLinesEnd, and a
// totals row. Each row gets exactly one cell per column that inTable accepts, so the columns line
// up.
QString BuildReportTemplateText(const QVector<TemplateColumnChoice>& choices)
{
    const QVector<TemplateColumn>& columns = TemplateColumns();
    QStringList l;
    // Eight spaces, used before each CSS declaration and before the header row's opening tag.
    const QString indent(8, QLatin1Char(' '));
    // Emits one CSS rule: the selector line, then one indented line per declaration, then a
    // closing brace. The selector string must carry its own opening brace.
    auto rule = [&](const char* selector, std::initializer_list<const char*> declarations) {
        l << QLatin1String(selector);
        for (const char* d : declarations)
            l << indent + QLatin1String(d);
        l << QStringLiteral("}");
    };
    l << QStringLiteral("<html>") << QStringLiteral("<head>") << QStringLiteral("<style>");
    rule(".td1{", {"font-family: Arial;", "font-size: 11pt;", "font-weight: bold;", "text-align: center;",
                   "background-color: #D4D0C8;", "padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;",
                   "border-collapse: collapse;"});
    rule(".td2{", {"background-color: #F2F2F2;", "font-family: Arial;", "font-size: 11pt;", "text-align: right;",
                   "padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;", "border-collapse: collapse;"});
    rule(".td3{", {"background-color: #CCCCCC;", "font-family: Arial;", "font-size: 11pt;", "color: #082D57;",
                   "padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;", "border-collapse: collapse;"});
    rule(".txt {", {"font-family: Arial;", "font-size: 11pt;", "color: #666666;"});
    l << QStringLiteral("</style>") << QStringLiteral("</head>") << QStringLiteral("<body>")
      << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">") << indent + QStringLiteral("<tr>")
      << QString();

    // An index past the end of choices yields a default choice (both boxes off, empty title). A
    // short vector therefore just leaves the later columns out instead of reading out of range.
    auto choiceAt = [&](int i) { return i < choices.size() ? choices.at(i) : TemplateColumnChoice(); };
    // A column appears when its column box is on, or when it has totals and its totals box is on.
    // The totals box of a column without totals text is ignored. Example: "Lines" with column off
    // and totals on still gets a header cell.
    auto inTable = [&](int i) { return choiceAt(i).column || (columns.at(i).hasTotals() && choiceAt(i).totals); };
    const QString emptyTotalsCell = QStringLiteral("<td class=\"td3\">&nbsp;</td>");

    // Header cells show the choice's title, not the column's default title, so an empty title
    // gives an empty header cell.
    for (int i = 0; i < columns.size(); ++i)
        if (inTable(i))
            l << QStringLiteral("  <td class=\"td1\">") + choiceAt(i).title + QStringLiteral("</td>");
    // The marker for the document lines follows the header row on its own tab-indented line.
    l << QStringLiteral("\t</tr>") << QLatin1Char('\t') + kDocumentLinesStart << QString();

    l << QStringLiteral("<tr>");
    for (int i = 0; i < columns.size(); ++i) {
        if (!inTable(i))
            continue;
        // A column present only for its totals gets a blank shaded cell in the document row. This
        // keeps the row's cell count equal to the header's.
        if (!choiceAt(i).column)
            l << emptyTotalsCell;
        else if (i == 0)
            l << QStringLiteral("<td class=\"td2\" align=\"center\"><p style=\"text-align: left\">")
                     + columns.at(i).documentTag + QStringLiteral("</p></td>");
        else
            l << QStringLiteral("<td class=\"td2\" align=\"right\">") + columns.at(i).documentTag
                     + QStringLiteral("</td>");
    }
    // Closes the document row with the end marker and opens the totals row, so the totals are
    // outside the marked block.
    l << QStringLiteral("</tr>") << kDocumentLinesEnd << QStringLiteral("<tr>") << QString();

    for (int i = 0; i < columns.size(); ++i) {
        if (!inTable(i))
            continue;
        // The same cell count again. Columns without totals, or whose totals box is off, get the
        // blank cell. Only the index 0 totals cell has no right alignment.
        if (!columns.at(i).hasTotals() || !choiceAt(i).totals)
            l << emptyTotalsCell;
        else if (i == 0)
            l << QStringLiteral("<td class=\"td3\">") + columns.at(i).totalsTag + QStringLiteral("</td>");
        else
            l << QStringLiteral("<td class=\"td3\" align=\"right\">") + columns.at(i).totalsTag
                     + QStringLiteral("</td>");
    }
    // The footer links the program name to the maker's home page, both taken from ProgramInfo.
    l << QStringLiteral("</tr>") << QStringLiteral("</table>")
      << QStringLiteral("<div class=\"txt\">Created by <a href=\"%1\" target=\"_blank\">%2</a></div>")
             .arg(MakerHomePage(), ProgramName())
      << QStringLiteral("</body>") << QStringLiteral("</html>") << QString();
    // Joined with CR LF and one more CR LF added, so the text ends with a line break. The empty
    // QString() entries become blank lines.
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The steps run in order while ok holds: create the folder, check the name, ask before replacing,
// write. Any failure falls through to the shared error path. A declined replace, or one with no
// host, returns Cancelled without reporting anything.
SaveTemplateOutcome SaveReportTemplate(const QString& folder, const QString& name, const QString& text, IHost* host,
                                       QString* path, QString* error)
{
    // The path is computed and handed out before any check, so the caller gets it even on failure
    // or cancel.
    const QString file = QDir(folder).filePath(name + QStringLiteral(".htm"));
    if (path)
        *path = file;
    QString why;
    bool ok = Paths::ensureFolder(folder, &why);
    // Runs only after the folder was created, so a rejected name still leaves the folder in place.
    if (ok && !IsPlainFileName(name + QStringLiteral(".htm"))) {
        // A separator would put the file outside the templates folder.
        why = QStringLiteral("\"%1\" is not a valid file name").arg(name);
        ok = false;
    }
    // With no host the question cannot be asked, so an existing file gives Cancelled, not Failed.
    if (ok && QFileInfo::exists(file) && !(host && host->AskYesNo(kTemplateExistsQuestion)))
        return SaveTemplateOutcome::Cancelled;
    if (ok)
        ok = SaveWideStringToFile(text, file, &why);
    if (ok)
        return SaveTemplateOutcome::Saved;
    // Both error and host receive the same reason. Neither is touched on Saved or Cancelled.
    if (error)
        *error = why;
    if (host)
        host->ReportError(kErrorSavingTemplate, why);
    return SaveTemplateOutcome::Failed;
}

} // namespace tw
