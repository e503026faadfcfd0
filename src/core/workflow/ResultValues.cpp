// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultValues.h"

#include <cmath>

namespace tw {

namespace {

// Columns whose values have a fractional part by their nature, whatever one value shows.
bool fractionalColumn(int column)
{
    // These columns become doubles in typed even when a value is whole, so one column never mixes
    // integers and doubles.
    switch (column) {
    case ColPercentNums:
    case ColLines:
    case ColPages:
    case ColWordsRepetition:
    case ColSentencesRepetition:
    case ColRate: return true;
    default: return false;
    }
}

// Only ASCII digits count: "120" is whole, while "", "-5", "1,234" and "12.00" are not.
bool wholeNumberText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Missing, infinite and NaN values give a null QVariant.
QVariant typed(std::optional<double> v, bool fractional)
{
    if (!v || !std::isfinite(*v))
        return QVariant();
    // A whole value becomes qint64 only below 9e15, where a double holds every integer exactly:
    // 12.0 in a count column gives 12, in ColRate it stays 12.0.
    if (!fractional && *v == std::floor(*v) && std::fabs(*v) < 9e15)
        return QVariant(qint64(*v));
    return QVariant(*v);
}

}  // namespace

Money Money::of(double amount, const PricingOptions& pricing)
{
    // Discount, tax and total are each derived from the same net amount by the pricing functions.
    return {amount, GetDiscountAmount(amount, pricing), GetTaxAmount(amount, pricing), GetTotalAmount(amount, pricing)};
}

QVector<std::pair<QString, double>> Money::columns() const
{
    return {{QStringLiteral("Amount"), amount},
            {QStringLiteral("Discount amount"), discount},
            {QStringLiteral("Tax amount"), tax},
            {QStringLiteral("Total amount"), total}};
}

std::optional<double> DisplayNumber(const QString& text)
{
    // kNotAvailable is no number at all, not a parse failure.
    if (text == kNotAvailable)
        return std::nullopt;
    QString t = text;
    // A trailing percent sign is dropped before parsing: "45.25%" gives 45.25.
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    bool ok = false;
    const double v = ParseUserFloat(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QVector<TotalLine> TotalLines(const TotalsDisplay& totals, const PricingOptions& pricing)
{
    const QString totalAmount = QStringLiteral("Total amount");
    QVector<TotalLine> lines;
    const Money m = Money::of(totals.Amount, pricing);
    const QString currency = QLatin1Char(' ') + pricing.currency;
    // Every line passes through as it is shown, except "Total amount", which expands into seven
    // lines: net amount, discount %, discount amount, tax %, tax amount, the total itself, and the
    // currency.
    for (const auto& [label, text] : totals.labelled()) {
        if (label != totalAmount) {
            lines.push_back({label, text, DisplayNumber(text)});
            continue;
        }
        lines.push_back({QStringLiteral("Net amount"), FormatFixed2(m.amount) + currency, m.amount, true});
        lines.push_back({QStringLiteral("Discount %"), FormatPercent2(pricing.discount), pricing.discount});
        lines.push_back({QStringLiteral("Discount amount"), FormatFixed2(m.discount) + currency, m.discount, true});
        lines.push_back({QStringLiteral("Tax %"), FormatPercent2(pricing.tax), pricing.tax});
        lines.push_back({QStringLiteral("Tax amount"), FormatFixed2(m.tax) + currency, m.tax, true});
        // The total keeps the panel's own text but takes its number from Money.
        lines.push_back({label, text, m.total, true});
        // The currency line has no number; its true last field is the flag that makes TotalValues
        // keep its text.
        lines.push_back({QStringLiteral("Currency"), pricing.currency, std::nullopt, false, true});
    }
    return lines;
}

QVector<NamedValue> FileValues(const TListRecord& row, const PricingOptions& pricing)
{
    const auto& captions = listColumnCaptions();
    QVector<NamedValue> values;
    for (int c = 0; c < kListColumnCount; ++c) {
        // Path and name stay texts; every other column is a typed number when the row shows one,
        // otherwise null.
        if (c == ColFilePath || c == ColFileName)
            values.push_back({captions[c], row.Values[c]});
        else
            values.push_back(
                {captions[c], row.showsNumber(c) ? typed(row.Numbers[c], fractionalColumn(c)) : QVariant()});
    }
    // The four money columns follow the list columns, computed from the row's own amount.
    for (const auto& [label, value] : Money::of(RowAmount(row, pricing), pricing).columns())
        values.push_back({label, QVariant(value)});
    return values;
}

QVector<NamedValue> TotalValues(const TotalsDisplay& totals, const PricingOptions& pricing)
{
    QVector<NamedValue> values;
    for (const TotalLine& t : TotalLines(totals, pricing)) {
        // jsonOnly lines (the currency) keep their text.
        if (t.jsonOnly)
            values.push_back({t.label, t.text});
        else  // a whole number in the panel is a count; the others show two decimals
            values.push_back({t.label, typed(t.number, t.money || !wholeNumberText(t.text))});
    }
    return values;
}

}  // namespace tw
