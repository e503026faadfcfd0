#pragma once
// The reader behind the spreadsheet extensions (.xlsx, .xlsm, .xltx, .xltm).

#include "extraction/OfficeExtractors.h"

namespace tw {

class ExcelExtractor : public IOfficeExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;
};

} // namespace tw
