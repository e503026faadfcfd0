// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConvertedDocument.h"

#include "ConversionErrors.h"
#include "LibreOfficeServer.h"
#include "settings/Logger.h"
#include "extraction/office/CloseServers.h"
#include "batch/BatchContext.h"
#include "extraction/office/CompoundFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tw {

IConversionServer& conversionServerOf(BatchContext& ctx)
{
    std::shared_ptr<IConversionServer> server = std::atomic_load(&ctx.conversionServer);
    if (!server) {
        auto office = std::make_shared<LibreOfficeServer>();
        office->setCancelFlag(ctx.cancel);  // Ctrl+C or Cancel ends a conversion at once
        std::shared_ptr<IConversionServer> fresh = office;
        // Files of one batch read on several threads still share one server.
        if (std::atomic_compare_exchange_strong(&ctx.conversionServer, &server, fresh)) {
            server = fresh;
            ctx.closeServersHook = [](BatchContext& c) { CloseServers(c); };  // the end of the batch ends it
        }
    }
    return *server;
}

void shareConversionServer(BatchContext& ctx)
{
    conversionServerOf(ctx);  // the object only: nothing starts before a file needs it
}

bool ConvertedDocument::convert(const QString& path, const QString& suffix, const QString& exportFilter,
                                OfficeFamily family, BatchContext& ctx)
{
    const QFileInfo info(path);
    const auto fail = [&](const QString& details) {
        ctx.reportError(officeOpenFailureMessage(family), WithPath(details, path));
        return false;
    };
    if (!info.isFile())
        return fail(QStringLiteral("The file does not exist or is not a regular file."));
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallywise-conversion-XXXXXX"));
    if (!m_dir->isValid())
        return fail(QStringLiteral("Cannot create a temporary folder in %1.").arg(QDir::tempPath()));
    // LibreOffice reads a private copy: nothing it does can reach the user's file or folder.
    const QString ext = info.suffix().toLower();
    const QString source = m_dir->filePath(ext.isEmpty() ? QStringLiteral("source") : QStringLiteral("source.") + ext);
    if (!QFile::copy(path, source))
        return fail(QStringLiteral("The file cannot be read."));
    m_path = m_dir->filePath(QStringLiteral("converted") + suffix);

    const ConversionResult result = conversionServerOf(ctx).convert(source, m_path, exportFilter);
    QFile::remove(source);
    switch (result.status) {
    case ConversionResult::Status::Converted:
        return true;
    case ConversionResult::Status::StartFailed:
        ctx.reportError(officeStartFailureMessage(family), result.details);
        return false;
    case ConversionResult::Status::Failed:
    case ConversionResult::Status::TimedOut:
        break;
    }
    // The user gets one line; LibreOffice's own words (codes, source places, a backtrace after
    // a crash) go to the log.
    Logger::Warning(QStringLiteral("LibreOffice failed on %1: %2").arg(path, QString(result.details).replace(QLatin1Char('\n'), QLatin1String(" | "))));
    // An encrypted package LibreOffice could not open has a password other than the default one.
    return fail(HoldsEncryptedPackage(path) ? QStringLiteral("The document is password-protected.")
                                            : ConversionFailureText(result.details));
}

} // namespace tw
