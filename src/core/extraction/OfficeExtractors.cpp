// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OfficeExtractors.h"

#include "FileText.h"
#include "Formats.h"
#include "batch/BatchContext.h"

#include <exception>
#include <new>

namespace tw {

// Turns the family into its extraction method, then scans the format table in order. The first
// reader entry of a format with that method wins if its extension list is empty or holds upperExt.
// Table order therefore decides ties, and null comes back when nothing matches.
IOfficeExtractor* officeExtractorFor(OfficeFamily family, const QString& upperExt)
{
    ExtractionMethod method = ExtractionMethod::Unknown;
    switch (family) {
    case OfficeFamily::Word: method = ExtractionMethod::Word; break;
    case OfficeFamily::Excel: method = ExtractionMethod::Excel; break;
    case OfficeFamily::Publisher: method = ExtractionMethod::Publisher; break;
    case OfficeFamily::OpenOffice: method = ExtractionMethod::OpenOffice; break;
    case OfficeFamily::PowerPoint: method = ExtractionMethod::PowerPoint; break;
    }
    for (const FileFormat& format : fileFormats()) {
        if (format.method != method)
            continue;
        // An entry with no extensions takes any extension, so later entries of the same format are
        // never reached once it is met.
        for (const auto& [extensions, reader] : format.readers)
            if (extensions.isEmpty() || extensions.contains(upperExt))
                return reader;
    }
    return nullptr;
}

// Exceptions from the chosen reader become reported errors with the family's "Cannot open"
// message. bad_alloc is caught before std::exception because it derives from it and would
// otherwise get the general message.
void OfficeFamilyReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    if (IOfficeExtractor* reader = officeExtractorFor(m_family, upperExtension(path))) {
        try {
            reader->Extract(path, res, usefullChars, ctx);
        } catch (const std::bad_alloc&) {
            ctx.reportError(officeOpenFailureMessage(m_family), notEnoughMemoryReason());
        } catch (const std::exception& e) {
            ctx.reportError(officeOpenFailureMessage(m_family), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ctx.reportError(officeOpenFailureMessage(m_family));
        }
    } else {
        // No reader was found for this family and extension.
        ctx.reportError(officeStartFailureMessage(m_family));
    }
    // A cancelled batch keeps no half-read document; Excel text is kept as far as it was read.
    if (m_family != OfficeFamily::Excel && ctx.cancelRequested())
        res.clear();
}

QString officeFamilyName(OfficeFamily family)
{
    switch (family) {
    case OfficeFamily::Word: return QStringLiteral("Word");
    case OfficeFamily::Excel: return QStringLiteral("Excel");
    case OfficeFamily::Publisher: return QStringLiteral("Publisher");
    case OfficeFamily::OpenOffice: return QStringLiteral("OpenOffice");
    case OfficeFamily::PowerPoint: return QStringLiteral("PowerPoint");
    }
    // Only reached for a value outside the enum's five members.
    return QString();
}

QString officeStartFailureMessage(OfficeFamily family)
{
    // Documents are read by our own readers; what has to be installed is LibreOffice, which
    // converts the formats those readers do not take.
    const QString name = officeFamilyName(family);
    // Both %1 are replaced by the one arg. For Excel this gives "Cannot start Excel
    // application!\r\nLibreOffice must be installed to analyze Excel files!".
    return QStringLiteral("Cannot start %1 application!\r\nLibreOffice must be installed to analyze %1 files!").arg(name);
}

QString officeOpenFailureMessage(OfficeFamily family)
{
    return QStringLiteral("Cannot open %1 document!").arg(officeFamilyName(family));
}

} // namespace tw
