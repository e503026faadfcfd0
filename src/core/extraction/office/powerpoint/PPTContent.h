// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GetPPTContent: the text of a presentation, slide by slide, chosen by the "MS PowerPoint" options.

#include "Presentation.h"

namespace tw {

struct BatchContext;

// Appends the presentation's pieces to res. A damaged slide is skipped; a cancel request ends
// the walk at the start of the next slide.
void GetPPTContent(const Presentation& presentation, QString& res, int& usefullChars, BatchContext& ctx);

} // namespace tw
