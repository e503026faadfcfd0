// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test rows described in a line: "name=a.txt|words=10|unique=4|rate=0.1|checked=0".
// Rows are made by the list's own formatting, so they read exactly like real list rows.

#include "workflow/ListItem.h"
#include "counting/Pricing.h"
#include "reports/ReportSettings.h"
#include "settings/Options.h"
#include "workflow/Totals.h"

#include <QHash>
#include <QStringList>
#include <QVector>

namespace tw::test {

inline QHash<QString, QString> parseSpec(const QString& spec)
{
    QHash<QString, QString> kv;
    for (const QString& part : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        kv.insert(part.left(eq), part.mid(eq + 1));
    }
    return kv;
}

// Settings: rating, lineLen, lineUnit, pageSize, pageUnit, rate, tax, discount, currency,
// wordsRep, sentencesRep (panel texts).
inline ReportSettings settingsFrom(const QString& spec)
{
    const auto kv = parseSpec(spec);
    Options o;
    const std::pair<const char*, const char*> names[] = {
        {"rating", "ComboRatingType.ItemIndex"}, {"lineLen", "EditLineLen.Value"},
        {"lineUnit", "ComboLineLen.ItemIndex"},  {"pageSize", "EditPageSize.Value"},
        {"pageUnit", "ComboPageSize.ItemIndex"}, {"rate", "EditRate.Value"},
        {"tax", "EditTax.Value"},                {"discount", "EditDiscount.Value"},
        {"currency", "EditCurrency.Text"},
    };
    for (const auto& [key, option] : names)
        if (kv.contains(QLatin1String(key)))
            o.set(QLatin1String(option), kv.value(QLatin1String(key)));
    TotalsDisplay panel;
    panel.WordsRepetitions = kv.value(QStringLiteral("wordsRep"), kNotAvailable);
    panel.SentencesRepetitions = kv.value(QStringLiteral("sentencesRep"), kNotAvailable);
    ReportSettings rs = ReportSettings::fromOptions(o, panel);
    rs.date = QDate(2024, 3, 5);
    return rs;
}

// Row keys: name (or path), words, numbers, chars, spaces, sentences, unique, uniqueSent,
// hangul, ms (word-processor counts: words,chars,charsSpaces... all set to this value),
// rep=0 (repetition analysis off), rate (row's rate text), checked=0.
inline TListRecord rowFrom(const QString& spec, const PricingOptions& pricing)
{
    const auto kv = parseSpec(spec);
    auto n = [&](const char* key, int def = 0) { return kv.value(QLatin1String(key), QString::number(def)).toInt(); };
    TWordStats s;
    s.Words = n("words");
    s.Numbers = n("numbers");
    s.Characters = n("chars");
    s.Spaces = n("spaces");
    s.Sentences = n("sentences");
    s.UniqueWords = n("unique");
    s.UniqueSentences = n("uniqueSent");
    s.Hangul = n("hangul");
    s.MSWords = s.MSChars = s.MSLines = s.MSParagraphs = s.MSPages = n("ms");
    s.MSSpaces = n("msSpaces");
    const QString path = kv.contains(QStringLiteral("path")) ? kv.value(QStringLiteral("path"))
                                                             : QStringLiteral("/docs/") + kv.value(QStringLiteral("name"));
    TListRecord r;
    r.setTexts(FormatListItem(path, s, pricing, n("rep", 1) != 0, kv.value(QStringLiteral("rate"), QStringLiteral("0.08"))));
    r.Checked = n("checked", 1) != 0;
    return r;
}

inline QVector<TListRecord> rowsFrom(const QStringList& specs, const PricingOptions& pricing)
{
    QVector<TListRecord> rows;
    for (const QString& spec : specs)
        rows << rowFrom(spec, pricing);
    return rows;
}

} // namespace tw::test
