// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Property sets of compound (OLE2) documents (.doc .xls .ppt .pub and the other binary office
// formats): a copy of the document in which every property set of the root storage is left
// out and the summary and document summary sets are written anew. Every other stream and
// storage is copied unchanged, with its class id.

#include "DocumentProperties.h"

#include <QString>

namespace tw {

struct CompoundSets {
    const DocumentProperties* summary = nullptr;          // null: no summary set
    const DocumentProperties* documentSummary = nullptr;  // null: no document summary set
};

// Writes the copy of source to target (an existing file, replaced). False and why on failure.
bool WriteCompoundCopy(const QString& source, const QString& target, const CompoundSets& sets, QString* error);

// Reopens copy and compares it with source: every kept stream holds the same bytes, every
// storage has its class id, and the new sets read back with the values given.
bool CheckCompoundCopy(const QString& source, const QString& copy, const CompoundSets& sets, QString* error);

}  // namespace tw
