// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file Tallywise.ini: sections per window, "Control_Property=value" lines,
// booleans as TRUE/FALSE, floating-point values as the 20 hex digits of an 80-bit extended.

#include "Options.h"

#include <QHash>
#include <QString>

namespace tw {

class IniFile {
public:
    bool load(const QString& path, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;
    QString value(const QString& section, const QString& key, const QString& def = QString()) const;
    bool contains(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Section {
        QString name;
        QVector<std::pair<QString, QString>> entries;
    };
    Section* find(const QString& name);
    const Section* find(const QString& name) const;
    QVector<Section> m_sections;
};

constexpr int kMainFormVersion = 16;
// The section of the main window's options, the one ApplyMainSettings reads.
const QString& MainSettingsSection();

// Applies the main window's section to options; nothing when its FormVersion is below 16.
// Values that cannot be converted leave the option as it was (their keys go to *rejected).
void ApplyMainSettings(const IniFile& ini, Options& options, QStringList* rejected = nullptr);
void StoreMainSettings(const Options& options, IniFile& ini);

QString EncodeExtended(double v);             // "0000000000000080FF3F" for 1
bool DecodeExtended(const QString& hex, double* v);

} // namespace tw
