// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of the user's document converted by the batch's LibreOffice into a private temporary
// folder, removed with this object. The user's file is only read.

#include "extraction/OfficeExtractors.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tw {

class IConversionServer;

// The batch's conversion server, started on first use (LibreOffice).
IConversionServer& conversionServerOf(BatchContext& ctx);
// Gives the batch its server before files are read on several threads: the contexts copied
// from ctx then share it, and LibreOffice starts once (when the first file needs it).
void shareConversionServer(BatchContext& ctx);

class ConvertedDocument {
public:
    // Converts path into a file ending in suffix (".docx") with LibreOffice's exportFilter.
    // Failures are reported with family's messages: false means nothing can be read.
    bool convert(const QString& path, const QString& suffix, const QString& exportFilter, OfficeFamily family,
                 BatchContext& ctx);
    QString path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

} // namespace tw
