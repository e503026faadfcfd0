// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportSettings.h"

#include "settings/Options.h"
#include "workflow/Totals.h"

namespace tw {

ReportSettings ReportSettings::fromOptions(const Options& o, const TotalsDisplay& panel)
{
    ReportSettings rs;
    rs.pricing = PricingOptions::fromOptions(o);
    // The line and page sizes are kept as text formatted by FloatToStrGeneral, so the tags show
    // them without further formatting.
    rs.lineSizeText = FloatToStrGeneral(o.value(opt::EditLineLen));
    rs.pageSizeText = FloatToStrGeneral(o.value(opt::EditPageSize));
    // The repetition texts are copied from the panel as displayed, so they stay "N/A" whenever the
    // panel shows that.
    rs.wordsRepetitionsText = panel.WordsRepetitions;
    rs.sentencesRepetitionsText = panel.SentencesRepetitions;
    return rs;
}

QString LowerAsciiItem(const QStringList& items, int index)
{
    // An index out of range, including -1 when nothing is selected, gives an empty string.
    if (index < 0 || index >= items.size())
        return QString();
    QString s = items.at(index);
    // Only A-Z are lowered, whatever the locale; other letters such as "Ä" stay as they are.
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

QString ShortDateText(const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat); }

ReportAnalysis::ReportAnalysis(const PricedAnalysis& p) : priced(p)
{
    for (int i = 0; i < priced.files.size(); ++i)
        byPath.insert(priced.files.at(i).name, i);
}

const PricedFile* ReportAnalysis::file(const QString& path) const
{
    const auto it = byPath.constFind(path);
    // The pointer refers into priced.files and is only as good as this ReportAnalysis object.
    return it == byPath.cend() ? nullptr : &priced.files.at(*it);
}

} // namespace tw
