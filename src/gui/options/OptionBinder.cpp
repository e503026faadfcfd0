// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionBinder.h"

#include "ControlProperty.h"
#include "OptionCouplings.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tw::gui {

namespace {

// The text after the first dot: "EditRate.Value" gives "Value".
QString suffixOf(const QString& optionName) { return optionName.section(QLatin1Char('.'), 1); }

// The property of a control that holds an option with this suffix.
QByteArray propertyFor(const QObject* o, const QString& suffix)
{
    // A property of the suffix's exact name, declared or dynamic, wins over the mapping below. An
    // empty result means the suffix is handled by the widget or action code in readControl and
    // writeControl.
    const QByteArray own = suffix.toLatin1();
    if (o->metaObject()->indexOfProperty(own.constData()) >= 0 || o->dynamicPropertyNames().contains(own))
        return own;
    if (suffix == QLatin1String("Checked"))
        return "checked";
    if (suffix == QLatin1String("Text"))
        return (qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o)) ? "plainText" : "text";
    if (suffix == QLatin1String("Value"))
        return "value";
    if (suffix == QLatin1String("ItemIndex"))
        return o->metaObject()->indexOfProperty("currentIndex") >= 0 ? "currentIndex" : "itemIndex";
    if (suffix == QLatin1String("Tag"))
        return "Tag";
    return {};  // Height and Visible of a widget without its own property: handled below
}

} // namespace

QVariant readControl(const QObject* o, const QString& suffix)
{
    const QByteArray prop = propertyFor(o, suffix);
    if (!prop.isEmpty()) {
        const QVariant v = o->property(prop.constData());
        // A control that has never been given a "Tag" reads as 0, not as an invalid value.
        if (!v.isValid() && prop == "Tag")
            return 0;
        return v;
    }
    // Height and Visible fall back to the widget itself, and Visible to a QAction. Any other
    // unmatched suffix gives an invalid QVariant.
    if (const auto* w = qobject_cast<const QWidget*>(o)) {
        if (suffix == QLatin1String("Height"))
            return w->height();
        if (suffix == QLatin1String("Visible"))
            return !w->isHidden();
    }
    if (const auto* a = qobject_cast<const QAction*>(o); a && suffix == QLatin1String("Visible"))
        return a->isVisible();
    return {};
}

void writeControl(QObject* o, const QString& suffix, const QVariant& value)
{
    const QByteArray prop = propertyFor(o, suffix);
    if (!prop.isEmpty()) {
        o->setProperty(prop.constData(), value);
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        // Height changes only the height; the current width is kept.
        if (suffix == QLatin1String("Height"))
            w->resize(w->width(), value.toInt());
        else if (suffix == QLatin1String("Visible"))
            w->setVisible(value.toBool());
    } else if (auto* a = qobject_cast<QAction*>(o); a && suffix == QLatin1String("Visible")) {
        a->setVisible(value.toBool());
    }
}

namespace {

// Values are compared after converting both to the option's type, so QVariant("5") and 5 count as
// equal for an Int option. Doubles must match exactly.
bool sameValue(const QVariant& a, const QVariant& b, OptionType type)
{
    switch (type) {
    case OptionType::Bool: return a.toBool() == b.toBool();
    case OptionType::Int: return a.toInt() == b.toInt();
    case OptionType::Double: return a.toDouble() == b.toDouble();
    case OptionType::Text: return a.toString() == b.toString();
    }
    return false;
}

} // namespace

OptionBinder::OptionBinder(QWidget* root, QObject* parent) : QObject(parent), m_root(root)
{
    rebind();
}

void OptionBinder::rebind()
{
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        const QString name = d.control();
        // A control name may be the root widget itself. A name is bound again only if it was never
        // bound or now finds a different object.
        QObject* found = m_root->objectName() == name ? m_root : m_root->findChild<QObject*>(name);
        if (found && (!m_controls.contains(name) || m_controls.value(name) != found))
            bindOne(d.name, found);
    }
}

void OptionBinder::bindOne(const QString& optionName, QObject* object)
{
    const QString name = optionName.section(QLatin1Char('.'), 0, 0);
    // Signal connections, the event filter and the destroyed handler are set up only for an
    // object's first option. Later options only add their name and last value.
    const bool firstOption = !m_optionsOf.contains(object);
    m_controls.insert(name, object);
    QStringList& options = m_optionsOf[object];
    if (!options.contains(optionName))
        options.append(optionName);
    // The current value becomes the baseline, so changed() reports only real differences.
    m_last.insert(optionName, readControl(object, suffixOf(optionName)));
    if (!firstOption)
        return;
    // When the control is destroyed it is removed from both maps, which stops lookups from
    // reaching a dead object.
    connect(object, &QObject::destroyed, this, [this, object, name] {
        m_optionsOf.remove(object);
        m_controls.remove(name);
    });
    // Properties with a change signal report through it; the others (Height, Visible, Tag)
    // through the events the object receives.
    object->installEventFilter(this);
    const QMetaObject* mo = object->metaObject();
    // Notify signals differ in signature, so each one is connected by index to the argument-less
    // slot. DirectConnection runs the check at once, in the emitting thread.
    const int slot = metaObject()->indexOfMethod("controlChanged()");
    for (const QString& option : std::as_const(options)) {
        const QByteArray prop = propertyFor(object, suffixOf(option));
        const int index = prop.isEmpty() ? -1 : mo->indexOfProperty(prop.constData());
        if (index < 0)
            continue;
        const QMetaProperty mp = mo->property(index);
        if (mp.hasNotifySignal())
            QMetaObject::connect(object, mp.notifySignalIndex(), this, slot, Qt::DirectConnection);
    }
}

void OptionBinder::controlChanged()
{
    QObject* o = sender();
    // A change signal names no property: every option of the control is looked at.
    for (const QString& option : m_optionsOf.value(o))
        changed(o, option);
}

void OptionBinder::changed(QObject* control, const QString& optionName)
{
    const QVariant now = readControl(control, suffixOf(optionName));
    const auto it = m_last.constFind(optionName);
    // An unchanged value stops here. This keeps a change seen through both a signal and an event
    // from running the couplings twice.
    if (it != m_last.constEnd() && *it == now)
        return;
    m_last.insert(optionName, now);
    // Couplings run before optionChanged is emitted, so listeners see the states the couplings
    // set.
    runOptionCouplings(*this, optionName);
    emit optionChanged(optionName);
}

bool OptionBinder::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // DynamicPropertyChange covers Tag, Resize covers Height, and Show/HideToParent cover Visible.
    // The event is never consumed.
    case QEvent::DynamicPropertyChange:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        for (const QString& option : m_optionsOf.value(watched))
            changed(watched, option);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// The QPointer in the map makes a deleted control read as nullptr.
QObject* OptionBinder::control(const QString& controlName) const { return m_controls.value(controlName); }

QVariant OptionBinder::value(const QString& optionName) const
{
    QObject* o = control(optionName.section(QLatin1Char('.'), 0, 0));
    return o ? readControl(o, suffixOf(optionName)) : QVariant();
}

// Returns false for an unknown option or one without a control; otherwise true, even when nothing
// had to be written.
bool OptionBinder::setValue(const QString& optionName, const QVariant& value)
{
    const OptionDef* d = OptionsRegistry::instance().find(optionName);
    QObject* o = d ? control(d->control()) : nullptr;
    if (!o)
        return false;
    // Setting a control to the state it already has runs nothing.
    if (!sameValue(readControl(o, suffixOf(d->name)), value, d->type))
        writeControl(o, suffixOf(d->name), value);
    return true;
}

tw::Options OptionBinder::snapshot() const
{
    tw::Options options;
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        const QVariant v = value(d.name);
        // Options whose control gives no valid value are not set, and keep what a fresh Options
        // holds.
        if (v.isValid())
            options.set(d.name, v);
    }
    return options;
}

void OptionBinder::apply(const tw::Options& options)
{
    // Options are set in registry order, and each change may run couplings that change later
    // controls first.
    for (const OptionDef& d : OptionsRegistry::instance().all())
        setValue(d.name, options.get(d.name));
}

QStringList OptionBinder::unboundOptions() const
{
    QStringList missing;
    for (const OptionDef& d : OptionsRegistry::instance().all())
        if (!control(d.control()) || !value(d.name).isValid())
            missing.append(d.name);
    return missing;
}

} // namespace tw::gui
