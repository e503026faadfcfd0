// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader behind the presentation extensions (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm).

#include "extraction/OfficeExtractors.h"

namespace tw {

class PowerPointExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
