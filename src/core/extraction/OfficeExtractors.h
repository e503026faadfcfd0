// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The office document families of the dispatch table and the readers behind them.

#include "Extractor.h"

#include <QString>

namespace tw {

enum class OfficeFamily { Word, Excel, Publisher, OpenOffice, PowerPoint };

// The office readers report failures with their family's messages.
using IOfficeExtractor = IExtractor;

// The reader for a file of the family with this upper-cased extension (".DOCX", ".DOC"...), as
// the format table gives it; null when there is none (dispatch then reports that the
// application could not be started).
IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt);

// What dispatch calls for a family: the reader of the file's extension, its failures and a
// missing reader reported with the family's messages.
class OfficeFamilyReader : public IExtractor {
public:
    explicit OfficeFamilyReader(OfficeFamily family) : m_family(family) { }
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override;

private:
    OfficeFamily m_family;
};

// The family's name as messages show it ("Word", "OpenOffice"...).
QString officeFamilyName(OfficeFamily family);
// "Cannot start Word application!\r\n..." (two lines; the second names what must be installed).
QString officeStartFailureMessage(OfficeFamily family);
// "Cannot open Word document!"
QString officeOpenFailureMessage(OfficeFamily family);

} // namespace tw
