// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Options.h"

#include <QLocale>

#include <stdexcept>

namespace tw {

namespace {

// One row per option, filled from OptionList.h through the TW_OPTION macro. The default is text,
// converted when the registry is built.
struct Seed {
    const char* name;
    OptionType type;
    const char* def;
    bool stored;
};

const Seed kOptions[] = {
#define TW_OPTION(key, name, type, def, stored) {name, OptionType::type, def, stored},
#include "OptionList.h"
#undef TW_OPTION
};

// Non-string variants convert directly to the option's type. Strings are parsed: Int is trimmed,
// and Double tries the C form first, then the current locale. For example, "1,5" fails in C form
// and becomes 1.5 under a comma-decimal locale. ok is false for text that cannot be parsed.
QVariant convert(OptionType type, const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() != QMetaType::QString) {
        switch (type) {
        case OptionType::Bool: return v.toBool();
        case OptionType::Int: return v.toInt(ok);
        case OptionType::Double: return v.toDouble(ok);
        case OptionType::Text: return v.toString();
        }
    }
    const QString s = v.toString();
    switch (type) {
    case OptionType::Bool: return parseBoolText(s, ok);
    case OptionType::Int: return s.trimmed().toInt(ok);
    case OptionType::Double: {
        double d = s.trimmed().toDouble(ok);  // C form first, then the user's form
        if (!*ok)
            d = QLocale().toDouble(s.trimmed(), ok);
        return d;
    }
    case OptionType::Text: return s;
    }
    *ok = false;
    return {};
}

} // namespace

// Matching ignores case after trimming: " yes " gives true and "n" gives false. Anything else,
// including "1" or "0", returns false with ok false.
bool parseBoolText(const QString& s, bool* ok)
{
    const QString u = s.trimmed().toUpper();
    *ok = true;
    if (u == QLatin1String("TRUE") || u == QLatin1String("YES") || u == QLatin1String("Y"))
        return true;
    if (u == QLatin1String("FALSE") || u == QLatin1String("NO") || u == QLatin1String("N"))
        return false;
    *ok = false;
    return false;
}

// Builds each default by parsing the seed's text; Q_ASSERT checks the parse only in debug builds.
// Each option is indexed by full name and by d.control(). When two options share a control key,
// that key maps to -1, so only their full names find them.
OptionsRegistry::OptionsRegistry()
{
    for (const Seed& seed : kOptions) {
        OptionDef d{QString::fromLatin1(seed.name), seed.type, {}, seed.stored};
        bool ok = false;
        d.defaultValue = convert(d.type, QString::fromLatin1(seed.def), &ok);
        Q_ASSERT(ok);
        // The index is m_defs.size() before push_back, which is the index the definition is about
        // to get.
        m_byName.insert(d.name, int(m_defs.size()));
        const QString ctl = d.control();
        if (m_byControl.contains(ctl))
            m_byControl[ctl] = -1;  // ambiguous: needs the full name
        else
            m_byControl.insert(ctl, int(m_defs.size()));
        m_defs.push_back(d);
    }
}

const OptionsRegistry& OptionsRegistry::instance()
{
    // Built once, on first use, and shared by find, get and set.
    static const OptionsRegistry r;
    return r;
}

// A full name wins over a control key. An ambiguous control (-1) and an unknown name both give
// nullptr.
const OptionDef* OptionsRegistry::find(const QString& nameOrControl) const
{
    int i = m_byName.value(nameOrControl, -1);
    if (i < 0)
        i = m_byControl.value(nameOrControl, -1);
    return i < 0 ? nullptr : &m_defs.at(i);
}

// A set value comes first, then the registry default. An unknown name gives an invalid QVariant,
// which read turns into an exception.
QVariant Options::get(const QString& name) const
{
    const auto it = m_values.constFind(name);
    if (it != m_values.constEnd())
        return *it;
    const OptionDef* d = OptionsRegistry::instance().find(name);
    return d ? d->defaultValue : QVariant();
}

QVariant Options::read(const char* control, const char* property) const
{
    // Example: read("Box1", "Checked") looks up "Box1.Checked".
    const QString name = QLatin1String(control) + QLatin1Char('.') + QLatin1String(property);
    const QVariant v = get(name);
    // A misspelt name must not read as false or 0.
    if (!v.isValid())
        throw std::invalid_argument("Unknown option: " + name.toStdString());
    return v;
}

// Each accessor inherits read's exception for an unknown control, so none silently returns a
// default.
bool Options::checked(const char* control) const { return read(control, "Checked").toBool(); }
QString Options::text(const char* control) const { return read(control, "Text").toString(); }
double Options::value(const char* control) const { return read(control, "Value").toDouble(); }
int Options::itemIndex(const char* control) const { return read(control, "ItemIndex").toInt(); }
int Options::tag(const char* control) const { return read(control, "Tag").toInt(); }

// The value is converted to the option's type (for a Bool, "yes" stores true) and stored under the
// definition's full name. This way, setting by control key and reading by full name meet.
bool Options::set(const QString& nameOrControl, const QVariant& value, QString* error)
{
    const OptionDef* d = OptionsRegistry::instance().find(nameOrControl);
    if (!d) {
        if (error)
            *error = QStringLiteral("Unknown option: %1").arg(nameOrControl);
        return false;
    }
    bool ok = false;
    const QVariant v = convert(d->type, value, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Invalid value for %1: %2").arg(d->name, value.toString());
        return false;
    }
    // Replaces any earlier value for the same option.
    m_values.insert(d->name, v);
    return true;
}

} // namespace tw
