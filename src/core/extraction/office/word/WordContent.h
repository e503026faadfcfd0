// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walk over a Word document: statistics, body, headers and footers section by section,
// footnotes, endnotes, comments, floating shapes, inline shapes, each piece chosen by the
// "MS Word" options and appended with its separator.

#include "WordDocument.h"

namespace tw {
struct BatchContext;
}

namespace tw::word {

// The text of the document into res. False when a part the walk needs cannot be read (the
// caller reports "Cannot open Word document!"); the text gathered so far stays in res.
// A cancel request stops the walk early with true.
bool GetWordContent(WordDocument& doc, QString& res, int& usefullChars, BatchContext& ctx, QString* error = nullptr);

// One shape collection: the floating shapes of the body or of a header or footer, or the
// inline shapes of the body. ownerPart is the part the shapes are anchored in. Floating and
// inline shapes share one set of type codes, so one table serves both collections.
// False when cancel was asked.
bool ProcessShapes(WordDocument& doc, const QString& ownerPart, const QVector<ClassifiedShape>& shapes, QString& res,
                   int& usefullChars, BatchContext& ctx);

} // namespace tw::word
