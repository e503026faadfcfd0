// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// InDesign markup packages (.idml): the stories (Stories/*.xml) in the order of designmap.xml,
// each a paragraph; the text of their <Content> elements, <Br/> as a paragraph break; deleted
// tracked changes and editorial notes are not counted.

#include "Extractor.h"

namespace tw {

class IdmlReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

}  // namespace tw
