// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Word reader of the dispatch: WordprocessingML packages (.docx, .docm, .dotx, .dotm) read
// in-process. It holds no state between files, so one instance serves every batch and there
// is no application to start or to end when the batch closes.

#include "extraction/OfficeExtractors.h"

namespace tw::word {

class WordExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw::word
