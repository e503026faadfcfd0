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

    // Typed reads by control name: checked("BoxCountHanAsWords"), text("EditCurrency"), ...
    bool checked(const char* control) const;
    QString text(const char* control) const;
    double value(const char* control) const;
    int itemIndex(const char* control) const;
    int tag(const char* control) const;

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
