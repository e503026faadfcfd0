// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one registry of user options: name, type, default and settings key. The GUI controls,
// the settings file, the D-Bus properties and the CLI flags are all derived from it.
// Faces take an Options snapshot when work starts and hand it to the core.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace tw {

enum class OptionType { Bool, Int, Double, Text };

// Typed keys of the registry, one per option (OptionList.h): opt::BoxCountHanAsWords is a
// BoolOption, opt::EditRate a DoubleOption. A misspelt key does not compile.
struct BoolOption {
    const char* name;
};
struct IntOption {
    const char* name;
};
struct DoubleOption {
    const char* name;
};
struct TextOption {
    const char* name;
};

namespace opt {
#define TW_OPTION(key, name, type, def, stored) inline constexpr type##Option key{name};
#include "OptionList.h"
#undef TW_OPTION
} // namespace opt

struct OptionDef {
    QString name;        // "Control.Property", e.g. "BoxWordIncludeHeaders.Checked"
    OptionType type;
    QVariant defaultValue;
    bool stored;         // persisted in the settings file
    QString control() const { return name.section(QLatin1Char('.'), 0, 0); }
    QString settingsKey() const { return QString(name).replace(QLatin1Char('.'), QLatin1Char('_')); }
};

class OptionsRegistry {
public:
    static const OptionsRegistry& instance();
    const QVector<OptionDef>& all() const { return m_defs; }  // stored ones in settings order
    const OptionDef* find(const QString& nameOrControl) const;

private:
    OptionsRegistry();
    QVector<OptionDef> m_defs;
    QHash<QString, int> m_byName;
    QHash<QString, int> m_byControl;  // controls with one registered property only
};

// A snapshot of option values; anything not set reads as its registry default.
class Options {
public:
    Options() = default;

    // Typed reads: checked(opt::BoxCountHanAsWords), text(opt::EditCurrency), ...
    bool checked(BoolOption key) const { return get(QLatin1String(key.name)).toBool(); }
    QString text(TextOption key) const { return get(QLatin1String(key.name)).toString(); }
    double value(DoubleOption key) const { return get(QLatin1String(key.name)).toDouble(); }
    int itemIndex(IntOption key) const { return get(QLatin1String(key.name)).toInt(); }
    int tag(IntOption key) const { return get(QLatin1String(key.name)).toInt(); }
    // The same by control name, for code that holds names ("BoxCountHanAsWords"); a name the
    // registry does not know throws std::invalid_argument.
    bool checked(const char* control) const;
    QString text(const char* control) const;
    double value(const char* control) const;
    int itemIndex(const char* control) const;
    int tag(const char* control) const;

    // By full name ("EditRate.Value"); an invalid QVariant for a name the registry does not know.
    QVariant get(const QString& name) const;
    // Sets by full name or unambiguous control name; converts text ("TRUE"/"Y"/"0.5").
    bool set(const QString& nameOrControl, const QVariant& value, QString* error = nullptr);

private:
    QVariant read(const char* control, const char* property) const;
    QHash<QString, QVariant> m_values;
};

// Boolean texts as the settings file understands them.
bool parseBoolText(const QString& s, bool* ok);

} // namespace tw
