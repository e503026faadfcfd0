// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFile.h"

#include "io/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <cstring>

namespace tw {

namespace {
// The section that holds the main window's options; sections are looked up without regard to case,
// so a "[FRMMAIN]" header in the file matches too.
const QString kMainSection = QStringLiteral("frmMain");
}

// Replaces everything held with the file's sections, and leaves the object empty when the open
// fails. Lines are split on LF and then trimmed, so files with CRLF line ends read the same. Blank
// lines and lines starting with ';' are skipped.
bool IniFile::load(const QString& path, QString* error)
{
    m_sections.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open settings file %1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    const QString text = DecodeTextBytes(bytes.constData(), bytes.size());
    Section* current = nullptr;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A header naming a section already seen continues that section, so "[frmMain]" appearing
        // twice gives one section holding the entries of both.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).toString();
            current = find(name);
            if (!current) {
                m_sections.push_back(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines before the first header, lines without '=' and lines starting with '=' (an empty
        // key) are dropped. A repeated key is kept twice, and reads return the first one.
        if (!current || eq <= 0)
            continue;
        current->entries.push_back({line.left(eq).trimmed().toString(), line.mid(eq + 1).toString()});
    }
    return true;
}

// Writes sections and entries in the order they are held, as UTF-8 with CRLF line ends and a blank
// line after each section. QSaveFile replaces the file only on commit, so a failed write leaves
// the old settings file as it was.
bool IniFile::save(const QString& path, QString* error) const
{
    QByteArray out;
    for (const Section& s : m_sections) {
        out += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto& e : s.entries)
            out += e.first.toUtf8() + '=' + e.second.toUtf8() + "\r\n";
        out += "\r\n";
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write settings file %1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

IniFile::Section* IniFile::find(const QString& name)
{
    for (Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& name) const
{
    return const_cast<IniFile*>(this)->find(name);
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const
{
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return e.second;
    return def;
}

// Updates the first entry whose key matches without regard to case, keeping its position and its
// stored spelling. Otherwise it appends the entry, and creates the section at the end when it is
// missing.
void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    Section* s = find(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.last();
    }
    for (auto& e : s->entries) {
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = value;
            return;
        }
    }
    s->entries.push_back({key, value});
}

// Packs v into the ten little-endian bytes of an 80-bit extended, each printed as two upper-case
// hex digits. For 1: frexp gives m = 0.5 and exp = 1, so mant = 2^63 (the integer bit) and e =
// 16383. Zero, infinities and NaN give ten zero bytes, or only byte 9 set to 0x80 when their sign
// bit is set.
QString EncodeExtended(double v)
{
    unsigned char b[10] = {};
    if (v != 0.0 && std::isfinite(v)) {
        int exp = 0;
        const double m = std::frexp(std::fabs(v), &exp);  // v = m * 2^exp, 0.5 <= m < 1
        const uint64_t mant = uint64_t(std::ldexp(m, 64));  // explicit integer bit on top
        const int e = exp - 1 + 16383;
        for (int i = 0; i < 8; ++i)
            b[i] = (unsigned char)(mant >> (8 * i));
        const uint16_t se = uint16_t(e) | (v < 0 ? 0x8000 : 0);
        b[8] = (unsigned char)(se & 0xFF);
        b[9] = (unsigned char)(se >> 8);
    } else if (std::signbit(v)) {
        b[9] = 0x80;
    }
    QString s;
    for (unsigned char c : b)
        s += QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}

// Accepts exactly 20 hex digits. Reversing the example for 1: mant = 2^63 and e = 16383, so
// ldexp(2^63, -63) = 1. A zero mantissa reads as zero whatever the exponent, and mantissa bits
// beyond a double's 53 are rounded away.
bool DecodeExtended(const QString& hex, double* v)
{
    if (hex.size() != 20)
        return false;
    unsigned char b[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        b[i] = (unsigned char)hex.mid(i * 2, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
    }
    uint64_t mant = 0;
    for (int i = 7; i >= 0; --i)
        mant = (mant << 8) | b[i];
    const uint16_t se = uint16_t(b[8] | (b[9] << 8));
    const int e = se & 0x7FFF;
    if (e == 0x7FFF)
        return false;  // infinities and NaNs are not option values
    double r = (mant == 0) ? 0.0 : std::ldexp(double(mant), e - 16383 - 63);
    if (se & 0x8000)
        r = -r;
    *v = r;
    return true;
}

const QString& MainSettingsSection() { return kMainSection; }

void ApplyMainSettings(const IniFile& ini, Options& options, QStringList* rejected)
{
    bool ok = false;
    // A missing or non-numeric FormVersion counts as too old, so such a file leaves every option
    // at its current value.
    const int version = ini.value(kMainSection, QStringLiteral("FormVersion"), QStringLiteral("0")).toInt(&ok);
    if (!ok || version < kMainFormVersion)
        return;
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (!d.stored || !ini.contains(kMainSection, d.settingsKey()))
            continue;
        const QString raw = ini.value(kMainSection, d.settingsKey());
        bool ok = false;
        if (d.type == OptionType::Double) {
            double v = 0;
            // Double options are read only in the hex form that StoreMainSettings writes. A plain
            // "0.5" fails to decode, and its key is reported as rejected.
            ok = DecodeExtended(raw.trimmed(), &v) && options.set(d.name, v);
        } else {
            ok = options.set(d.name, raw);  // unconvertible values are refused and the option stays
        }
        if (!ok && rejected)
            rejected->append(d.settingsKey());
    }
}

// Writes FormVersion and every stored option. Keys already present are updated in place and other
// entries are kept, so an IniFile loaded from the file beforehand keeps the rest of its content
// when saved.
void StoreMainSettings(const Options& options, IniFile& ini)
{
    ini.setValue(kMainSection, QStringLiteral("FormVersion"), QString::number(kMainFormVersion));
    for (const OptionDef& d : OptionsRegistry::instance().all()) {
        if (!d.stored)
            continue;
        const QVariant v = options.get(d.name);
        QString text;
        switch (d.type) {
        case OptionType::Bool: text = v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
        case OptionType::Int: text = QString::number(v.toInt()); break;
        case OptionType::Double: text = EncodeExtended(v.toDouble()); break;
        case OptionType::Text: text = v.toString(); break;
        }
        ini.setValue(kMainSection, d.settingsKey(), text);
    }
}

} // namespace tw
