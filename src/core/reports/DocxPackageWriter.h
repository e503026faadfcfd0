// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a new package (zip) from an existing one: every part is copied as it is stored
// (compressed bytes unchanged) except the parts given new content and the parts left out.
// The target appears whole or not at all (temporary file beside it, then a rename).

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QPair>
#include <QString>
#include <QVector>

namespace tw {

struct PackageEdits {
    QHash<QString, QByteArray> replaced;  // part name (no leading '/', lower case) -> new content
    QSet<QString> removed;                // part names (lower case) to leave out
    QVector<QPair<QString, QByteArray>> added;  // new parts (name as stored), after the others
};

bool WritePackage(const QString& source, const PackageEdits& edits, const QString& target, QString* error = nullptr);

} // namespace tw
