// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings file reader passes over in silence, found with its line: sections it does
// not read, keys it does not know, values that do not convert, a missing or old FormVersion.

#include <QString>
#include <QVector>

namespace tw::cli {

struct SettingsProblem {
    int line = 0;  // 1-based
    QString text;
};

// The problems of the settings file at path (none when it cannot be read: loading says so).
QVector<SettingsProblem> CheckSettingsFile(const QString& path);

} // namespace tw::cli
