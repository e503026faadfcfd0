// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryFiles.h"

#include "extraction/TranslationUnits.h"

#include <QFileInfo>

namespace tw {

namespace {

// Joins the stored paths into one option value. SetMemoryFiles refuses any path that holds it, so
// that MemoryFilesOf splits the value back into the same list.
const QChar kSeparator = QLatin1Char('|');

}  // namespace

QStringList MemoryFilesOf(const Options& options)
{
    QStringList files;
    // SkipEmptyParts drops the empty pieces between doubled separators, and the check below drops
    // pieces that hold only spaces, so "a.tmx| |b.tmx" gives two files. The paths that are kept
    // are not trimmed.
    for (const QString& f : options.text(opt::EditAnalysisMemory).split(kSeparator, Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            files << f;
    return files;
}

bool SetMemoryFiles(Options& options, const QStringList& files, QString* error)
{
    for (const QString& f : files) {
        // One bad path fails the whole list before options.set is called, so the stored value
        // stays as it was.
        if (f.contains(kSeparator) || f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))) {
            if (error)
                *error = QStringLiteral("%1: a memory file's path cannot hold '|' or a line break").arg(f);
            return false;
        }
    }
    // Any failure of options.set and its message reach the caller unchanged.
    return options.set(QLatin1String(opt::EditAnalysisMemory.name), files.join(kSeparator), error);
}

bool LoadMemoryFile(const QString& path, MemoryFile& out, QString* error)
{
    // out is reset before any check, so after a failure it holds this path and no sources left
    // over from an earlier call.
    out.path = path;
    out.sources.clear();
    const QFileInfo fi(path);
    // Sets the reason only when the caller asked for one, and returns false so each check can end
    // with "return fail(...)".
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!fi.exists())
        return fail(QStringLiteral("no such file"));
    if (fi.isDir())
        return fail(QStringLiteral("is a folder, not a translation memory"));
    // The suffix is compared in lower case, so "A.TMX" is read as TMX. Only the last suffix
    // counts: "a.tmx.bak" is refused.
    const QString ext = fi.suffix().toLower();
    TranslationFormat format = TranslationFormat::Tmx;
    if (ext == QLatin1String("xlf") || ext == QLatin1String("xliff"))
        format = TranslationFormat::Xliff;
    else if (ext != QLatin1String("tmx"))
        return fail(QStringLiteral("not a translation memory (a .tmx file, or an .xlf/.xliff file with targets)"));
    // An empty file is refused here, before the reader is called.
    if (fi.size() == 0)
        return fail(QStringLiteral("the file is empty"));
    qint64 units = 0;
    QString why;
    const bool ok = readTranslationUnits(
        path, format,
        [&](const TranslationUnit& u) {
            // Every unit is counted, also those without a target and obsolete ones, so that the
            // two failures below can be told apart.
            ++units;
            // A unit is memory when it has a target that is not blank.
            if (u.hasTarget && !u.target.trimmed().isEmpty() && !u.obsolete)
                out.sources << u.source;
            return true;
        },
        &why);
    if (!ok)
        return fail(why.isEmpty() ? QStringLiteral("cannot be read") : why);
    if (units == 0)
        return fail(QStringLiteral("holds no translation units"));
    if (out.sources.isEmpty())
        return fail(QStringLiteral("none of its %1 units has a target").arg(units));
    return true;
}

bool LoadMemoryFiles(const QStringList& paths, QVector<MemoryFile>& out, QString* error)
{
    // After a failure, out holds the files that loaded before the failing one.
    out.clear();
    for (const QString& p : paths) {
        MemoryFile f;
        QString why;
        if (!LoadMemoryFile(p, f, &why)) {
            if (error)
                *error = p + QStringLiteral(": ") + why;
            return false;
        }
        out.push_back(std::move(f));
    }
    return true;
}

}  // namespace tw
