// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each window's section of Tallywise.ini: its placement, its stored control properties and its
// named values. The file is read once into memory and written atomically (temporary file, then
// rename) at the normal end, so a crash or a full disk never leaves a half-written file.

#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tw {
class IniFile;
}

namespace tw::gui {

class OptionBinder;

// The settings of the whole program in memory (the file is read when first needed).
class SettingsStore {
public:
    static tw::IniFile& ini();
    // Writes the settings to the file; false (and why) when it could not be written.
    static bool flush(QString* error = nullptr);
    // Forgets what was read (tests, or after another process wrote the file).
    static void reload();
    static QString filePath();
};

enum class PlacementPart { Size = 1, Position = 2, State = 4 };
Q_DECLARE_FLAGS(Placement, PlacementPart)

class FormStorage {
public:
    struct NamedValue {
        QString key;
        std::function<QString(QWidget* window)> save;
        std::function<void(QWidget* window, const QString& stored)> restore;
    };

    FormStorage(QString section, int version, Placement placement, QStringList properties);

    // Controls ("Control.Property", found by object name under the window) and named values.
    void addNamedValue(NamedValue value) { m_values.push_back(std::move(value)); }
    // Properties kept elsewhere (the main window's options): restored after the placement and
    // before the named values, saved with the other properties.
    void setPropertyHandlers(std::function<void(QWidget*, const tw::IniFile&)> restore,
                             std::function<void(QWidget*, tw::IniFile&)> save)
    {
        m_restoreMore = std::move(restore);
        m_saveMore = std::move(save);
    }

    // False when the section was written by an older layout (or is missing): nothing applied.
    bool restore(QWidget* window) const;
    void save(QWidget* window) const;

    const QString& section() const { return m_section; }

private:
    void savePlacement(QWidget* window, tw::IniFile& ini) const;
    void restorePlacement(QWidget* window, const tw::IniFile& ini) const;

    QString m_section;
    int m_version;
    Placement m_placement;
    QStringList m_properties;
    QVector<NamedValue> m_values;
    std::function<void(QWidget*, const tw::IniFile&)> m_restoreMore;
    std::function<void(QWidget*, tw::IniFile&)> m_saveMore;
};

// The main window, one call each. restoreMainWindow: in FormCreate, after the option controls
// exist (couplings run as the values are set); afterwards the frame places its toolbar and list
// style after the restored marks. saveMainWindow: in FormClose; it also writes the file.
void restoreMainWindow(QWidget* frmMain, OptionBinder* binder);
bool saveMainWindow(QWidget* frmMain, OptionBinder* binder, QString* error = nullptr);

} // namespace tw::gui

Q_DECLARE_OPERATORS_FOR_FLAGS(tw::gui::Placement)
