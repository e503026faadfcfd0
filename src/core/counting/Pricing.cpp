// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pricing.h"

#include "settings/Options.h"

#include <cmath>

namespace tw {

PricingOptions PricingOptions::fromOptions(const Options& o)
{
    PricingOptions p;
    p.ratingType = o.itemIndex(opt::ComboRatingType);
    p.lineLen = o.value(opt::EditLineLen);
    p.lineUnit = o.itemIndex(opt::ComboLineLen);
    p.pageSize = o.value(opt::EditPageSize);
    p.pageUnit = o.itemIndex(opt::ComboPageSize);
    p.rate = o.value(opt::EditRate);
    p.currency = o.text(opt::EditCurrency);
    p.tax = o.value(opt::EditTax);
    p.discount = o.value(opt::EditDiscount);
    return p;
}

const QStringList& ratingTypeCaptions()
{
    static const QStringList l{QStringLiteral("Characters"), QStringLiteral("Characters & spaces"),
                               QStringLiteral("Lines"), QStringLiteral("Pages"), QStringLiteral("Words"),
                               QStringLiteral("Words & numbers"), QStringLiteral("Words (MS Word)"),
                               QStringLiteral("Weighted words")};
    return l;
}

const QStringList& lineUnitCaptions()
{
    static const QStringList l{QStringLiteral("Characters"), QStringLiteral("Characters & spaces"),
                               QStringLiteral("Words"), QStringLiteral("Words & numbers")};
    return l;
}

const QStringList& pageUnitCaptions()
{
    static const QStringList l{QStringLiteral("Characters"), QStringLiteral("Characters & spaces"),
                               QStringLiteral("Lines"), QStringLiteral("Sentences"), QStringLiteral("Words"),
                               QStringLiteral("Words & numbers")};
    return l;
}

// Any line length below 1, including 0 and negative values, yields 0 lines, so the division at the
// end never divides by zero. The result is fractional and not rounded: 1000 characters at lineLen
// 60 with LineCharacters give 16.6667 lines.
double GetLineCount(const TWordStats& s, const PricingOptions& p)
{
    if (p.lineLen < 1)
        return 0;
    double q;
    switch (p.lineUnit) {
    case LineCharacters: q = s.Characters; break;
    case LineCharactersSpaces: q = double(s.Characters) + s.Spaces; break;
    case LineWords: q = s.Words; break;
    case LineWordsNumbers: q = double(s.Words) + s.Numbers; break;
    default: return 0;
    }
    return q / p.lineLen;
}

// PageLines divides the line count by the page size, so it depends on both settings. For example,
// 1200 characters at lineLen 60 give 20 lines, and at pageSize 25 that is 0.8 pages. A line length
// below 1 makes the page count 0 as well.
double GetPageCount(const TWordStats& s, const PricingOptions& p)
{
    if (p.pageSize < 1)
        return 0;
    double q;
    switch (p.pageUnit) {
    case PageCharacters: q = s.Characters; break;
    case PageCharactersSpaces: q = double(s.Characters) + s.Spaces; break;
    case PageLines: q = GetLineCount(s, p); break;
    case PageSentences: q = s.Sentences; break;
    case PageWords: q = s.Words; break;
    case PageWordsNumbers: q = double(s.Words) + s.Numbers; break;
    default: return 0;
    }
    return q / p.pageSize;
}

// The discount comes off first and tax is charged on what remains. With amount 100, discount 10
// and tax 20, the discount is 10, the tax is 100·0.9·0.2 = 18 and the total is 100·0.9·1.2 = 108,
// so 100 − 10 + 18 matches the total.
double GetDiscountAmount(double a, const PricingOptions& p) { return a * p.discount / 100; }
double GetTaxAmount(double a, const PricingOptions& p) { return a * (1 - p.discount / 100) * p.tax / 100; }
double GetTotalAmount(double a, const PricingOptions& p)
{
    return a * (1 - p.discount / 100) * (1 + p.tax / 100);
}

// Lines and pages follow the same rules as GetLineCount and GetPageCount, so a zero line length or
// page size prices nothing. An unknown rating type also gives 0.
double RatedQuantity(const TWordStats& s, const PricingOptions& p)
{
    switch (p.ratingType) {
    case RateCharacters: return s.Characters;
    case RateCharactersSpaces: return double(s.Characters) + s.Spaces;
    case RateLines: return GetLineCount(s, p);
    case RatePages: return GetPageCount(s, p);
    case RateWords: return s.Words;
    case RateWordsNumbers: return double(s.Words) + s.Numbers;
    case RateMSWords: return s.MSWords;
    case RateWeightedWords: return s.WeightedWords;
    default: return 0;
    }
}

// A default-constructed QLocale is the application's default locale. Omitting the group separator
// writes 1234.5 as "1234.5" rather than "1,234.5", which keeps the text readable by
// ParseUserFloat.
QLocale numberLocale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString FloatToStrGeneral(double x)
{
    // The 'g' form may switch to exponent notation for very large or very small values.
    return numberLocale().toString(x, 'g', 15);
}

// A value of 12.3456789 becomes "12.3456", cut rather than rounded to 12.3457; 5 becomes "5.00"
// and 2.5 becomes "2.50". A value that 'g' writes with an exponent, such as 1e-20, is rewritten
// with four fixed decimals as "0.0000".
QString FloatToStrMy(double x)
{
    const QLocale l = numberLocale();
    QString s = l.toString(x, 'g', 15);
    const QString sep = l.decimalPoint();
    if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        s = l.toString(x, 'f', 4);  // an exponent form has no place in a rate
    // The number of decimals is the text length minus the separator's index and the separator's
    // own length.
    const qsizetype p = s.indexOf(sep);
    if (p < 0) {
        s += sep + QStringLiteral("00");
    } else {
        if (s.size() - p - sep.size() > 4)
            s.truncate(p + sep.size() + 4);
        while (s.size() - p - sep.size() < 2)
            s += QLatin1Char('0');
    }
    return s;
}

QString FormatFixed2(double x) { return numberLocale().toString(x, 'f', 2); }
QString FormatPercent2(double x) { return FormatFixed2(x) + QLatin1Char('%'); }

// The value is rounded to four decimals, then trailing zeros are dropped while at least two
// decimals remain: 3.1 gives "3.1000" and then "3.10", and 3.14159 gives "3.1416".
QString FormatEditValue(double x)
{
    const QLocale l = numberLocale();
    QString s = l.toString(x, 'f', 4);
    const QString sep = l.decimalPoint();
    const qsizetype p = s.indexOf(sep);
    if (p < 0)
        return s;
    const qsizetype minSize = p + sep.size() + 2;
    while (s.size() > minSize && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

// The default locale is tried first and the C locale second, so "2.5" is still accepted where the
// locale uses a decimal comma. Surrounding whitespace is ignored. Unreadable text yields 0.0 and
// sets *ok to false when ok is given.
double ParseUserFloat(const QString& s, bool* ok)
{
    bool good = false;
    double v = numberLocale().toDouble(s.trimmed(), &good);
    if (!good)
        v = s.trimmed().toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

// For lines and pages, size is the truncated line length or page size, and the plural applies when
// it exceeds 1: lineLen 55.9 with word units gives 55 and "words". Each unit table follows the
// order of its unit enum. An out-of-range unit or rating type returns false before text or size is
// assigned.
bool GetObjectsInfo(const PricingOptions& p, QString& text, int& size)
{
    auto pick = [](const char* one, const char* many, bool plural) {
        return QString::fromLatin1(plural ? many : one);
    };
    switch (p.ratingType) {
    case RateCharacters:
        text = QStringLiteral("character");
        size = 1;
        return true;
    case RateCharactersSpaces:
        text = QStringLiteral("charater or space");
        size = 1;
        return true;
    case RateLines: {
        static const char* const units[][2] = {{"character", "characters"},
                                               {"character or space", "characters or spaces"},
                                               {"word", "words"},
                                               {"word or numeral", "words or numerals"}};
        if (p.lineUnit < 0 || p.lineUnit > 3)
            return false;
        size = int(std::trunc(p.lineLen));
        text = pick(units[p.lineUnit][0], units[p.lineUnit][1], size > 1);
        return true;
    }
    case RatePages: {
        static const char* const units[][2] = {{"character", "characters"},
                                               {"character or space", "characters or spaces"},
                                               {"line", "lines"},
                                               {"sentence", "sentences"},
                                               {"word", "words"},
                                               {"word or numeral", "words or numerals"}};
        if (p.pageUnit < 0 || p.pageUnit > 5)
            return false;
        size = int(std::trunc(p.pageSize));
        text = pick(units[p.pageUnit][0], units[p.pageUnit][1], size >= 2);
        return true;
    }
    case RateWordsNumbers:
        text = QStringLiteral("word or number");
        size = 1;
        return true;
    case RateWords:
    case RateMSWords:
        text = QStringLiteral("word");
        size = 1;
        return true;
    case RateWeightedWords:
        text = QStringLiteral("weighted word");
        size = 1;
        return true;
    default:
        return false;
    }
}

} // namespace tw
