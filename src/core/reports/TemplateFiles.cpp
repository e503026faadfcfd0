// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateFiles.h"

#include "ReportResources.h"
#include "io/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tw {

const QString kDefaultTemplateEntry = QStringLiteral("<Default template>");
const QString kFailedToRenameFile = QStringLiteral("Failed to rename file!");

// Only files match, so folders named like templates are skipped; hidden and system files are
// included. The sort ignores case and breaks ties by exact code units, so names that differ only
// in case keep a fixed order: "A.htm" sorts before "a.htm".
QStringList LoadTemplateFiles(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.htm"), QStringLiteral("*.html")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QStringList names = dir.entryList();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // Added after sorting, so it stays at index 0 however the file names sort.
    names.prepend(kDefaultTemplateEntry);
    return names;
}

// Linear search where the first match wins. Of two entries that differ only in case, the one
// sorted earlier is returned.
int FindTemplateEntry(const QStringList& entries, const QString& name)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// With a new-template name, the file it was saved as (name + ".htm") is looked up; otherwise the
// previous text. No match falls back to 0, the default entry.
int EntryToReselect(const QStringList& entries, const QString& previousText, const QString& newTemplateName)
{
    const int i = FindTemplateEntry(entries, newTemplateName.isEmpty() ? previousText
                                                                       : newTemplateName + QStringLiteral(".htm"));
    return i < 0 ? 0 : i;
}

// Candidates are tried in order: exact, then ".htm", then ".html". If both "report.htm" and
// "report.html" exist, "report" finds the ".htm".
int FindTemplateByName(const QStringList& entries, const QString& name)
{
    for (const QString& candidate : QStringList{name, name + QStringLiteral(".htm"), name + QStringLiteral(".html")}) {
        const int i = FindTemplateEntry(entries, candidate);
        if (i >= 0)
            return i;
    }
    return -1;
}

// The text is cleared first, so a failed read leaves it empty. Both an empty entry and the default
// entry give the built-in template.
bool LoadTemplateText(const QString& folder, const QString& entry, QString& text)
{
    text.clear();
    if (entry.isEmpty() || entry == kDefaultTemplateEntry) {
        text = DefaultReportTemplate();
        return true;
    }
    return LoadWideStringFromFile(QDir(folder).filePath(entry), text);
}

// Cuts at the last dot: "a.b.htm" gives "a.b", a name with no dot comes back whole, and ".htm"
// gives an empty string.
QString TemplateBaseName(const QString& entry)
{
    const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? entry : entry.left(dot);
}

QString RenamePrompt(const QString& entry)
{
    return QStringLiteral("Rename \"%1\" to...").arg(TemplateBaseName(entry));
}

// Only '/' and characters below 0x20 are rejected inside the name; every other character passes.
bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == QLatin1Char('/') || c.unicode() < 0x20; });
}

RenameOutcome RenameTemplate(const QString& folder, const QString& entry, const QString& newName, QString* newEntry,
                             QString* error)
{
    // Example: "Report.htm" renamed to "report.htm" returns Unchanged here.
    if (newName.compare(entry, Qt::CaseInsensitive) == 0)
        return RenameOutcome::Unchanged;
    const QString target = newName + QStringLiteral(".htm");
    // Example: entry "Report.htm" with new name "Report" gives the same target, so Unchanged. New
    // name "report" passes on to a case-only rename.
    if (target == entry)
        return RenameOutcome::Unchanged;
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return RenameOutcome::Failed;
    };
    if (entry.isEmpty() || entry == kDefaultTemplateEntry)
        return fail(QStringLiteral("The default template is not a file"));
    if (!IsPlainFileName(newName) || !IsPlainFileName(target))
        return fail(QStringLiteral("\"%1\" is not a valid file name").arg(newName));
    const QDir dir(folder);
    const QString to = dir.filePath(target);
    // QFile::rename never overwrites; say so plainly instead of its generic message. The list
    // matches names ignoring case, so a name differing only in case is taken as well.
    const QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The entry itself is skipped, so a case-only rename of the same file is not reported as a
    // clash.
    for (const QString& other : others)
        if (other != entry && other.compare(target, Qt::CaseInsensitive) == 0)
            return fail(QStringLiteral("A file named \"%1\" already exists").arg(other));
    QFile f(dir.filePath(entry));
    // On failure newEntry is left untouched and the reason comes from QFile.
    if (!f.rename(to))
        return fail(f.errorString());
    if (newEntry)
        *newEntry = target;
    return RenameOutcome::Renamed;
}

bool DeleteTemplate(const QString& folder, const QString& entry, bool toTrash)
{
    // Refuses the default entry and any entry that is not one plain file name, so only a file
    // directly in folder can be removed.
    if (entry.isEmpty() || entry == kDefaultTemplateEntry || !IsPlainFileName(entry))
        return false;
    const QString file = QDir(folder).filePath(entry);
    return toTrash ? QFile::moveToTrash(file) : QFile::remove(file);
}

} // namespace tw
