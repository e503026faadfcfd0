// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files installed with the program (share/tallywise) that seed the user's folders: the
// statistics templates, scripts, invoice template and help go to the program's folder, the
// report templates to the templates folder. Seeding runs at every start of either program
// and follows one rule: a shipped file the user has not changed follows the installed
// version; a file the user changed, made or deleted is left as it is.

#include <QString>
#include <QStringList>

namespace tw {

struct SeedArea {
    QString name;    // sub-folder of the share folder, and the key prefix in the record
    QString target;  // the user's folder it is copied to
};

struct SeedOutcome {
    int copied = 0;     // new shipped files that were added
    int updated = 0;    // unchanged copies replaced by a newer shipped version
    int kept = 0;       // files the user changed or removed, left alone
    bool skipped = false;  // nothing to do (no share folder, or nothing changed since last time)
    QStringList errors;
};

// The folder of the running program (also before the application object exists).
QString RunningProgramFolder();

// The installed share folder: $TALLYWISE_SHARE, else share/tallywise beside the program's
// bin folder. Empty when there is none (a program run from its build tree).
QString ShippedDataFolder();

// "program" -> Paths::programFolder(), "templates" -> Paths::templatesFolder().
QList<SeedArea> UserSeedAreas();

// The record of what was seeded, kept in the program's folder.
QString SeedRecordPath();

// Copies what share holds for each area into the area's target, under the rule above.
// Never overwrites a file the user changed; failures are collected, never thrown.
SeedOutcome SeedFolders(const QString& share, const QList<SeedArea>& areas, const QString& record);

// SeedFolders(ShippedDataFolder(), UserSeedAreas(), SeedRecordPath()); what both programs
// call at start.
SeedOutcome SeedUserFolders();

} // namespace tw
