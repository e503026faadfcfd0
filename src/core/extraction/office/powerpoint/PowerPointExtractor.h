#pragma once
// The reader behind the presentation extensions (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm).

#include "extraction/OfficeExtractors.h"

namespace tw {

class PowerPointExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
