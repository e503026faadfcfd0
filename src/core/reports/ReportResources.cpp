// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportResources.h"

#include "ProgramInfo.h"
#include "settings/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Resources of a static library are registered by name, from the global namespace.
static void initReportResources()
{
    Q_INIT_RESOURCE(reports);
}

namespace tw {

namespace {

QByteArray resourceBytes(const QString& name)
{
    // The function-local static registers the resource file once, on the first read, and C++ makes
    // that initialisation run only once even across threads.
    static const bool registered = (initReportResources(), true);
    Q_UNUSED(registered);
    // Every name is looked up under ":/reports/". A name that cannot be opened gives an empty
    // array rather than an error.
    QFile f(QStringLiteral(":/reports/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();  // cannot happen for a resource that is built in
    return f.readAll();
}

bool writeBytes(const QString& file, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. The
    // direct-write fallback lets it write in place where no temporary file can be made next to the
    // target.
    QSaveFile f(file);
    f.setDirectWriteFallback(true);
    // A short write counts as a failure. Without a commit, the target is not replaced; error then
    // carries Qt's reason.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write file %1: %2").arg(file, f.errorString());
    return false;
}

} // namespace

QString DefaultReportTemplate()
{
    // Its footer links the homepage the build names (the installed copy is filled in likewise).
    return QString::fromUtf8(resourceBytes(QStringLiteral("DefaultTemplate.htm")))
        .replace(QLatin1String("@TALLYWISE_HOMEPAGE@"), MakerHomePage());
}

QString BuiltInStatisticsHtml() { return QString::fromUtf8(resourceBytes(QStringLiteral("StatisticsTable.htm"))); }

QByteArray TagHelpPage(TagHelpKind kind)
{
    return resourceBytes(kind == TagHelpKind::Template ? QStringLiteral("TemplateTagHelp.htm")
                                                       : QStringLiteral("InvoiceTagHelp.htm"));
}

QByteArray ProgramBitmap() { return resourceBytes(QStringLiteral("Tallywise32.bmp")); }

QByteArray ShippedInvoiceTemplate() { return resourceBytes(QStringLiteral("Invoice.dotx")); }

QString TagHelpFolder(TagHelpKind kind)
{
    return kind == TagHelpKind::Template ? Paths::tallywiseDocumentsFolder() : Paths::programFolder();
}

bool WriteTagHelp(TagHelpKind kind, const QString& folder, QString* pageFile, QString* error)
{
    if (!Paths::ensureFolder(folder, error))
        return false;
    const QString page = folder + QStringLiteral("/Tags.htm");
    // The old page is removed first, and a failure to remove it is ignored. The write that follows
    // decides the result.
    QFile::remove(page);
    if (!writeBytes(page, TagHelpPage(kind), error))
        return false;
    const QString bitmap = folder + QStringLiteral("/Tallywise32.bmp");
    // An existing bitmap is kept as it is; only a missing one is written.
    if (!QFileInfo::exists(bitmap) && !writeBytes(bitmap, ProgramBitmap(), error))
        return false;
    // pageFile is set only after both files are in place, so a false return leaves it unchanged.
    if (pageFile)
        *pageFile = page;
    return true;
}

} // namespace tw
