// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormStorage.h"

#include "options/ControlProperty.h"
#include "options/OptionBinder.h"
#include "settings/Logger.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>

namespace tw::gui {

namespace {

// The single in-memory settings file shared by every FormStorage: created lazily by
// SettingsStore::ini and dropped by SettingsStore::reload, so the next access reads the file
// again.
struct Store {
    std::unique_ptr<IniFile> ini;
};

Store& store()
{
    // A function-local static, built on the first call and then returned every time.
    static Store s;
    return s;
}

// Show states as the settings file writes them.
enum ShowCmd { kNormal = 1, kMinimized = 2, kMaximized = 3 };

// Example: a window at 10,20 that is 300 wide and 200 high is written as "10,20,310,220".
QString rectText(const QRect& r)
{
    // left, top, right, bottom; right and bottom are exclusive, as the file has always had them
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height());
}

// Reverses rectText: QRect's right() and bottom() are inclusive, so 1 is subtracted;
// "10,20,310,220" gives left 10, top 20, width 300 and height 200. Any count of parts other than
// 4, or any part that is not an integer, returns false and leaves *r untouched.
bool parseRect(const QString& text, QRect* r)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    *r = QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
    return true;
}

// Uses the window's screen, else the primary screen, else 96 when no screen exists at all; the
// result is rounded so it can be compared with the stored integer.
int screenDpi(const QWidget* w)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

// A point counts as visible when some connected screen's geometry contains it.
bool onSomeScreen(const QPoint& p) { return QGuiApplication::screenAt(p) != nullptr; }

QString boolText(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// A stored property's text as its control's value type wants it; invalid when unconvertible.
QVariant fromStored(const QVariant& current, const QString& raw)
{
    // The control's current value decides the conversion: for an Int control, " 42 " gives 42 and
    // "4x" an invalid QVariant, which restore() reports as rejected; strings and other types take
    // the raw text as it stands.
    switch (current.typeId()) {
    case QMetaType::Bool: {
        bool ok = false;
        const bool b = tw::parseBoolText(raw, &ok);
        return ok ? QVariant(b) : QVariant();
    }
    case QMetaType::Int: {
        bool ok = false;
        const int i = raw.trimmed().toInt(&ok);
        return ok ? QVariant(i) : QVariant();
    }
    case QMetaType::Double: {
        double d = 0;
        return tw::DecodeExtended(raw.trimmed(), &d) ? QVariant(d) : QVariant();
    }
    default: return raw;
    }
}

// The counterpart of fromStored: booleans become TRUE or FALSE, and doubles go through
// EncodeExtended so that DecodeExtended can read them back.
QString toStored(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return boolText(v.toBool());
    case QMetaType::Int: return QString::number(v.toInt());
    case QMetaType::Double: return tw::EncodeExtended(v.toDouble());
    default: return v.toString();
    }
}

// The window itself matches when it carries the name; otherwise findChild searches all descendants
// recursively and returns the first match or null.
QObject* findControl(QWidget* window, const QString& name)
{
    return window->objectName() == name ? window : window->findChild<QObject*>(name);
}

// A missing or non-numeric FormVersion counts as 0.
int storedVersion(const IniFile& ini, const QString& section)
{
    bool ok = false;
    const int v = ini.value(section, QStringLiteral("FormVersion"), QStringLiteral("0")).trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// The store is created before loading, so a failed load is only logged and is not retried on later
// calls; a settings file that does not exist yet simply gives an empty store.
IniFile& SettingsStore::ini()
{
    Store& s = store();
    if (!s.ini) {
        s.ini = std::make_unique<IniFile>();
        const QString path = filePath();
        QString error;
        if (QFileInfo::exists(path) && !s.ini->load(path, &error))
            Logger::Warning(error);
    }
    return *s.ini;
}

bool SettingsStore::flush(QString* error)
{
    QString why;
    // The folder is created before saving; because of the short-circuit, save is not attempted
    // when that fails, and why holds the message of whichever step failed.
    if (!Paths::ensureFolder(QFileInfo(filePath()).absolutePath(), &why) || !ini().save(filePath(), &why)) {
        if (error)
            *error = why;
        Logger::Warning(why);  // the settings are lost, the user is not interrupted
        return false;
    }
    return true;
}

// Anything set in memory but not yet flushed is discarded.
void SettingsStore::reload() { store().ini.reset(); }

QString SettingsStore::filePath() { return Paths::settingsFilePath(); }

FormStorage::FormStorage(QString section, int version, Placement placement, QStringList properties)
    : m_section(std::move(section)), m_version(version), m_placement(placement), m_properties(std::move(properties))
{
}

bool FormStorage::restore(QWidget* window) const
{
    const IniFile& ini = SettingsStore::ini();
    // Example: stored 1 and m_version 2 returns false with nothing applied, not even the
    // placement; a section without FormVersion reads as 0 and so passes only when m_version is 0.
    if (storedVersion(ini, m_section) < m_version)
        return false;
    restorePlacement(window, ini);
    QStringList rejected;
    for (const QString& entry : m_properties) {
        // "Box1.Checked" names the control "Box1" and the property "Checked", and is stored under
        // the key "Box1_Checked"; everything after the first dot is the property.
        const QString key = QString(entry).replace(QLatin1Char('.'), QLatin1Char('_'));
        QObject* control = findControl(window, entry.section(QLatin1Char('.'), 0, 0));
        // A missing control or a missing key is skipped silently; only stored texts that cannot be
        // converted are collected for the warning.
        if (!control || !ini.contains(m_section, key))
            continue;
        const QString suffix = entry.section(QLatin1Char('.'), 1);
        // Reading the control first gives the value type that fromStored converts the stored text
        // into.
        const QVariant v = fromStored(readControl(control, suffix), ini.value(m_section, key));
        if (v.isValid())
            writeControl(control, suffix, v);
        else
            rejected.append(key);
    }
    // The order is placement, listed properties, the extra handler, then named values, so named
    // values (such as the main window's size) are applied last.
    if (m_restoreMore)
        m_restoreMore(window, ini);
    for (const NamedValue& nv : m_values)
        if (ini.contains(m_section, nv.key))
            nv.restore(window, ini.value(m_section, nv.key));
    if (!rejected.isEmpty())
        Logger::Warning(QStringLiteral("Settings [%1]: unreadable values ignored: %2").arg(m_section, rejected.join(QLatin1String(", "))));
    return true;
}

void FormStorage::save(QWidget* window) const
{
    IniFile& ini = SettingsStore::ini();
    // Writing the current version is what lets a later restore() with the same version pass its
    // check.
    ini.setValue(m_section, QStringLiteral("FormVersion"), QString::number(m_version));
    savePlacement(window, ini);
    for (const QString& entry : m_properties) {
        QObject* control = findControl(window, entry.section(QLatin1Char('.'), 0, 0));
        if (!control)
            continue;
        const QVariant v = readControl(control, entry.section(QLatin1Char('.'), 1));
        // An unreadable property writes nothing, so any value already in the file for that key
        // stays as it was.
        if (v.isValid())
            ini.setValue(m_section, QString(entry).replace(QLatin1Char('.'), QLatin1Char('_')), toStored(v));
    }
    if (m_saveMore)
        m_saveMore(window, ini);
    for (const NamedValue& nv : m_values)
        ini.setValue(m_section, nv.key, nv.save(window));
}

void FormStorage::savePlacement(QWidget* window, IniFile& ini) const
{
    // An empty placement writes no placement keys at all; otherwise Flags, PixelsPerInch,
    // MinMaxPos and NormPos are always written, and ShowCmd only when the state is wanted.
    if (!m_placement)
        return;
    const Qt::WindowStates state = window->windowState();
    // Minimized takes precedence when both minimized and maximized are set.
    const int show = (state & Qt::WindowMinimized) ? kMinimized : (state & Qt::WindowMaximized) ? kMaximized : kNormal;
    // For a maximized, minimized or full-screen window the normal geometry is stored, so a restore
    // brings back the size it had before.
    const QRect normal = (state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
                             ? window->normalGeometry()
                             : window->geometry();
    if (m_placement & PlacementPart::State)
        ini.setValue(m_section, QStringLiteral("ShowCmd"), QString::number(show));
    ini.setValue(m_section, QStringLiteral("Flags"), QStringLiteral("0"));
    ini.setValue(m_section, QStringLiteral("PixelsPerInch"), QString::number(screenDpi(window)));
    ini.setValue(m_section, QStringLiteral("MinMaxPos"), QStringLiteral("-1,-1,-1,-1"));
    // Falls back to the current geometry when normalGeometry is invalid.
    ini.setValue(m_section, QStringLiteral("NormPos"), rectText(normal.isValid() ? normal : window->geometry()));
}

void FormStorage::restorePlacement(QWidget* window, const IniFile& ini) const
{
    if (!m_placement)
        return;
    QRect r;
    bool ok = false;
    // A window restored on a screen with a different resolution keeps its default geometry rather
    // than a rectangle measured in other units.
    const int dpi = ini.value(m_section, QStringLiteral("PixelsPerInch")).trimmed().toInt(&ok);
    // The stored rectangle is used only at the same resolution, when it is not empty and both
    // of its corners are on a connected screen: a window never comes back off every screen.
    if (ok && dpi == screenDpi(window) && parseRect(ini.value(m_section, QStringLiteral("NormPos")), &r) &&
        r.left() < r.right() && r.top() < r.bottom() && onSomeScreen(r.topLeft()) && onSomeScreen(r.bottomRight())) {
        const bool size = m_placement & PlacementPart::Size;
        const bool position = m_placement & PlacementPart::Position;
        // Example: "10,20,310,220" parses to a rectangle with bottom-right 309,219; both corners
        // lie on a screen, so with Size and Position the whole rectangle is applied.
        if (size && position)
            window->setGeometry(r);
        else if (size)
            window->resize(r.size());
        else if (position)
            window->move(r.topLeft() - (window->geometry().topLeft() - window->pos()));
    }
    if (m_placement & PlacementPart::State) {
        // Only kMaximized changes anything; kNormal and kMinimized leave the state as it is.
        const int show = ini.value(m_section, QStringLiteral("ShowCmd")).trimmed().toInt(&ok);
        // A window closed while minimised comes back normal: starting as a button on a panel
        // (or nowhere, without one) would look as if the program had not started.
        if (ok && show == kMaximized)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
}

namespace {

// Built afresh on each call with no listed properties: the options are read and written by the
// handlers, and the window size is a named value.
FormStorage mainStorage(OptionBinder* binder)
{
    FormStorage fs(QStringLiteral("frmMain"), tw::kMainFormVersion,
                   PlacementPart::Size | PlacementPart::Position | PlacementPart::State, {});
    // The options: the command-line program's reading of the same file, then set control by
    // control in the settings order so that each changed box runs its reaction.
    fs.setPropertyHandlers(
        [binder](QWidget*, const IniFile& ini) {
            // Starting from the binder's current values means keys missing from the file keep the
            // values the controls already have.
            tw::Options options = binder->snapshot();
            QStringList rejected;
            tw::ApplyMainSettings(ini, options, &rejected);
            if (!rejected.isEmpty())
                Logger::Warning(QStringLiteral("Settings [frmMain]: unreadable values ignored: %1")
                                    .arg(rejected.join(QLatin1String(", "))));
            // Only options marked as stored are pushed back, in registry order, with each setValue
            // able to trigger that control's reaction.
            for (const OptionDef& d : OptionsRegistry::instance().all())
                if (d.stored)
                    binder->setValue(d.name, options.get(d.name));
        },
        [binder](QWidget*, IniFile& ini) { tw::StoreMainSettings(binder->snapshot(), ini); });
    // Width x 10000 + height of the window.
    fs.addNamedValue({QStringLiteral("Height"),
                      [](QWidget* w) {
                          // Width and height are packed into one number: 800 by 600 is saved as
                          // 8000600.
                          const QRect g = (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
                                              ? w->normalGeometry()
                                              : w->geometry();
                          return QString::number(qint64(g.width()) * 10000 + g.height());
                      },
                      [](QWidget* w, const QString& stored) {
                          bool ok = false;
                          const qint64 v = stored.trimmed().toLongLong(&ok);
                          // Zero, negative or non-numeric text leaves the size untouched.
                          if (!ok || v <= 0)
                              return;
                          // Example: 8000600 / 10000 gives width 800 and 8000600 % 10000 gives
                          // height 600.
                          QSize size(int(v / 10000), int(v % 10000));
                          // The size is capped at the screen's available area, then raised to at
                          // least the minimum size.
                          if (const QScreen* s = w->screen())
                              size = size.boundedTo(s->availableGeometry().size());
                          if (size.width() > 0 && size.height() > 0)
                              w->resize(size.expandedTo(w->minimumSize()));
                      }});
    return fs;
}

} // namespace

void restoreMainWindow(QWidget* frmMain, OptionBinder* binder)
{
    // The warning is only given when the file has content: an absent or empty file (first start)
    // gives a quiet default window. An empty version string means the section or its FormVersion
    // is missing.
    if (!mainStorage(binder).restore(frmMain) && QFileInfo(SettingsStore::filePath()).size() > 0) {
        const QString version = SettingsStore::ini().value(QStringLiteral("frmMain"), QStringLiteral("FormVersion"));
        Logger::Warning(version.isEmpty()
                            ? QStringLiteral("Settings file %1 holds no main window settings; defaults are used")
                                  .arg(SettingsStore::filePath())
                            : QStringLiteral("Settings file %1 was written by an older version (%2); defaults are used")
                                  .arg(SettingsStore::filePath(), version));
    }
    // After the restore the window's minimum height follows the settings pages.
    const QVariant pages = binder->value(QStringLiteral("PageControl.Visible"));
    // An invalid value (no such option) counts as visible, giving 673; hidden pages give 423.
    frmMain->setMinimumHeight(!pages.isValid() || pages.toBool() ? 673 : 423);
}

bool saveMainWindow(QWidget* frmMain, OptionBinder* binder, QString* error)
{
    // The section is updated in memory first, then the whole file is written, and the result of
    // that write is returned.
    mainStorage(binder).save(frmMain);
    return SettingsStore::flush(error);
}

} // namespace tw::gui
