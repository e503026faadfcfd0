#pragma once
// The 24 display texts of a file-list row and their reading back.

#include "Pricing.h"
#include "Records.h"

namespace tw {

// True for the seven word-processor extensions whose rows show the word processor's counts.
bool isWordExtension(const QString& path);

// The row texts of a statistics record. repetitionsOn = BoxAnalyzeSentencesRepetitions.
TLisItemRecord FormatListItem(const QString& path, const TWordStats& s, const PricingOptions& pricing,
                              bool repetitionsOn, const QString& rateText);

// Inverse of FormatListItem for the fields a row can give back (Hangul and MS fields stay 0).
TWordStats GetStatsFromRecord(const TLisItemRecord& r);

// A row's integer column: "N/A" and anything unreadable read as 0.
qint32 ColumnInt(const TLisItemRecord& r, int column);

} // namespace tw
