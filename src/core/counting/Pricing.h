// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines, pages, rates and amounts: how counts become prices.

#include "Records.h"
#include "settings/Options.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace tw {

// The item indexes of ComboRatingType, ComboLineLen and ComboPageSize.
enum RatingType : int {
    RateCharacters = 0,
    RateCharactersSpaces = 1,
    RateLines = 2,
    RatePages = 3,
    RateWords = 4,
    RateWordsNumbers = 5,
    RateMSWords = 6,
    RateWeightedWords = 7,  // by the price grid of the translation analysis
};
enum LineUnit : int {
    LineCharacters = 0,
    LineCharactersSpaces = 1,
    LineWords = 2,
    LineWordsNumbers = 3,
};
enum PageUnit : int {
    PageCharacters = 0,
    PageCharactersSpaces = 1,
    PageLines = 2,
    PageSentences = 3,
    PageWords = 4,
    PageWordsNumbers = 5,
};

// The defaults are the option registry's.
struct PricingOptions {
    int ratingType = Options().itemIndex(opt::ComboRatingType);  // a RatingType
    double lineLen = Options().value(opt::EditLineLen);
    int lineUnit = Options().itemIndex(opt::ComboLineLen);  // a LineUnit
    double pageSize = Options().value(opt::EditPageSize);
    int pageUnit = Options().itemIndex(opt::ComboPageSize);  // a PageUnit
    double rate = Options().value(opt::EditRate);
    QString currency = Options().text(opt::EditCurrency);
    double tax = Options().value(opt::EditTax);  // percent
    double discount = Options().value(opt::EditDiscount);  // percent

    static PricingOptions fromOptions(const Options& o);
};

const QStringList& ratingTypeCaptions();  // "Characters" ... "Words (MS Word)"
const QStringList& lineUnitCaptions();
const QStringList& pageUnitCaptions();

double GetLineCount(const TWordStats& s, const PricingOptions& p);
double GetPageCount(const TWordStats& s, const PricingOptions& p);
double GetDiscountAmount(double amount, const PricingOptions& p);
double GetTaxAmount(double amount, const PricingOptions& p);
double GetTotalAmount(double amount, const PricingOptions& p);

// The quantity the rating type prices; msWords is the row's MS word count (0 for "N/A").
double RatedQuantity(const TWordStats& s, const PricingOptions& p);

// Number texts in the user's form (the default QLocale), never grouped.
QLocale numberLocale();
QString FloatToStrGeneral(double x);   // general form, up to 15 significant digits
QString FloatToStrMy(double x);        // rate of a new row: 2 to 4 decimals, cut not rounded
QString FormatFixed2(double x);        // "%.2f"
QString FormatPercent2(double x);      // "%.2f%%"
QString FormatEditValue(double x);     // a number edit's display, pattern "0.00##"
double ParseUserFloat(const QString& s, bool* ok = nullptr);

// Name and size of the priced unit; false (text and size untouched) when nothing applies.
bool GetObjectsInfo(const PricingOptions& p, QString& text, int& size);

} // namespace tw
