// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagram walk shared by the office readers: each node's text as a piece, depth-first,
// a node before its children. A node whose text is a lone carriage return adds nothing.

#include "SmartArt.h"

namespace tw {

void ProcessChart(const DiagramNode& chart, QString& res, int& usefullChars);

} // namespace tw
