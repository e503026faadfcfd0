// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Documents in formats only LibreOffice reads (.doc, .xls, .ppt, .rtf, .sdw...): converted into
// the open format of the same application, then read by that format's own reader.

#include "extraction/OfficeExtractors.h"

namespace tw {

class ConvertingExtractor : public IOfficeExtractor {
public:
    // family: the application the user's file belongs to; suffix and exportFilter: what
    // LibreOffice writes (".docx", "MS Word 2007 XML"); readerExt: whose reader reads it (".DOCX").
    ConvertingExtractor(OfficeFamily family, const char* suffix, const char* exportFilter, const char* readerExt);

    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;

private:
    OfficeFamily m_family;
    QString m_suffix;
    QString m_exportFilter;
    QString m_readerExt;
};

} // namespace tw
