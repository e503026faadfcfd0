// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A report table written as a WordprocessingML table (w:tbl): full text width, thin grid
// lines, the header row shaded, bold and repeated on each page, the totals row shaded.

#include "ReportTable.h"
#include "WordNames.h"

#include <pugixml.hpp>

namespace tw {

// Inserts the table after node `after` in parent (a body, cell or content control).
// runProperties (a w:rPr, may be empty) is the formatting of the cell text; textWidth is
// the width of the text column in twentieths of a point; fontHalfPoints the document's
// font size where runProperties gives none (columns are made wide enough for their words).
pugi::xml_node InsertDocxTable(pugi::xml_node parent, pugi::xml_node after, const ReportTable& table,
                               pugi::xml_node runProperties, int textWidth, int fontHalfPoints, const WordNames& w);

} // namespace tw
