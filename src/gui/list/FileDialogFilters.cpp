/*
 * Builds the filter string of the "Add" dialog from a table of names and semicolon-separated
 * patterns. Each row becomes one "Name (patterns)" entry, and the entries are joined with ";;".
 */
#include "FileDialogFilters.h"

#include <QStringList>

namespace tw::gui {

QString addFileDialogFilter()
{
    // Name and patterns as the dialog lists them; Qt separates the patterns by spaces.
    static const char* const filters[][2] = {
        {"All supported formats",
         "*.txt;*.log;*.ini;*.doc*;*.dot*;*.rtf;*.wri;*.wps;*.xls*;*.xlt*;*.pub;*.pdf;*.sxw;*.odt;*.ott;*.stw;*.sdw;"
         "*.vor;*.html;*.htm;*.shtml;*.shtm;*.xml;*.ppt*;*.pot*;*.pps*;*.pas;*.dpr;*.dpk;*.bpg;*.bdsproj;*.bdsgroup;"
         "*.dfm;*.xfm;*.c;*.cpp;*.php;*.java;*.js;"},
        {"Microsoft Word", "*.doc*;*.dot*;*.rtf;*.wri;*.wps"},
        {"Microsoft Excel", "*.xls*;*.xlt*;"},
        {"Microsoft PowerPoint", "*.ppt*;*.pot*;*.pps*;"},
        {"Microsoft Publisher", "*.pub;"},
        {"Adobe PDF", "*.pdf;"},
        {"OpenOffice & StarOffice documents", "*.sxw;*.odt;*.ott;*.stw;*.sdw;*.vor;"},
        {"HTML", "*.html;*.htm;*.shtml;*.shtm;"},
        {"Text", "*.txt;*.log;*.ini;"},
        {"XML", "*.xml;"},
        {"Program Sources", "*.pas;*.dpr;*.dpk;*.bpg;*.bdsproj;*.bdsgroup;*.dfm;*.xfm;*.c;*.cpp;*.php;*.java;*.js;"},
        {"All files", "*"},
    };
    QStringList out;
    for (const auto& f : filters) {
        // SkipEmptyParts drops the empty piece after a trailing semicolon, so {"Adobe PDF",
        // "*.pdf;"} becomes "Adobe PDF (*.pdf)".
        QStringList patterns = QString::fromLatin1(f[1]).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        out << QStringLiteral("%1 (%2)").arg(QLatin1String(f[0]), patterns.join(QLatin1Char(' ')));
    }
    // ";;" is the separator Qt file dialogs expect between filters.
    return out.join(QStringLiteral(";;"));
}

} // namespace tw::gui
