// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 24 display texts of a file-list row and their reading back.

#include "counting/Pricing.h"
#include "counting/Records.h"

namespace tw {

// True for a file whose row shows the word processor's counts (the format table says which).
bool isWordExtension(const QString& path);

// The row texts of a statistics record. repetitionsOn = BoxAnalyzeSentencesRepetitions.
TLisItemRecord FormatListItem(const QString& path, const TWordStats& s, const PricingOptions& pricing,
                              bool repetitionsOn, const QString& rateText);

// The record behind a row's numbers, for the fields a row can give back (Hangul and MS
// fields stay 0; unique counts the row does not show are 0).
TWordStats GetStatsFromRecord(const TListRecord& row);

} // namespace tw
