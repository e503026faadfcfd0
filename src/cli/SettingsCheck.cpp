// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsCheck.h"

#include "io/TextFile.h"
#include "settings/Options.h"
#include "settings/SettingsFile.h"

#include <QFile>

namespace tw::cli {

namespace {

// A linear search of the registry. Only stored options count, matched on their settings key in any
// case, and the pointer returned points into the registry.
const OptionDef* storedOptionByKey(const QString& key)
{
    for (const OptionDef& d : OptionsRegistry::instance().all())
        if (d.stored && d.settingsKey().compare(key, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// What the desktop program keeps in the same file besides the options: the main window's
// placement and size, and the sections of its other windows. They are not problems of the file.
bool isWindowKey(const QString& key)
{
    // Matched in any case, like the option keys.
    for (const char* k : {"Flags", "ShowCmd", "MinMaxPos", "NormPos", "PixelsPerInch", "Height"})
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isWindowSection(const QString& section)
{
    for (const char* s : {"Web", "frmCustomTextAnalysis", "frmTagscrubber", "frmNewReportTemplate", "frmSiteGrabber"})
        if (section.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Returns an empty string when raw is acceptable. Doubles are decoded in the form the file stores
// them; other types are tried by setting them on a throwaway Options, so the check changes no real
// option.
QString problemWithValue(const OptionDef& d, const QString& raw)
{
    if (d.type == OptionType::Double) {
        double v = 0;
        if (DecodeExtended(raw.trimmed(), &v))
            return QString();
        return QStringLiteral("%1=%2: a number is stored as 20 hexadecimal digits (an 80-bit extended); "
                              "'tallywise-cli settings --write FILE --rate 0.1 ...' writes them")
            .arg(d.settingsKey(), raw);
    }
    Options scratch;
    QString error;
    if (scratch.set(d.name, raw, &error))
        return QString();
    // The type named in the message only picks the wording; the conversion itself is done by
    // Options::set.
    const char* expected = d.type == OptionType::Bool ? "TRUE or FALSE" : d.type == OptionType::Int ? "a whole number" : "text";
    return QStringLiteral("%1=%2 does not convert (%3 expected); the option keeps its value")
        .arg(d.settingsKey(), raw, QLatin1String(expected));
}

} // namespace

// Returns an empty list when the file cannot be opened. Problems come back ordered by line number.
QVector<SettingsProblem> CheckSettingsFile(const QString& path)
{
    QVector<SettingsProblem> problems;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return problems;
    const QByteArray bytes = f.readAll();
    const QString text = DecodeTextBytes(bytes.constData(), bytes.size());
    const QString& main = MainSettingsSection();
    QString section;
    int mainLine = 0;
    bool versionSeen = false;
    int number = 0;
    // Every line is counted, blank and comment lines too, so the numbers match the file as an
    // editor shows it. Trimming also drops the \r of CR LF lines.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A header changes the section for the lines that follow it. Window sections pass
        // silently, and any other unknown section is reported once, at its header.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).toString();
            // When the main section appears more than once, mainLine keeps the last header.
            if (section.compare(main, Qt::CaseInsensitive) == 0)
                mainLine = number;
            else if (!isWindowSection(section))
                problems.push_back({number, QStringLiteral("section [%1] is not read (the options are in [%2])")
                                                .arg(section, main)});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Catches both a line with no '=' (index -1) and one with an empty key, such as "=x".
        if (eq <= 0) {
            problems.push_back({number, QStringLiteral("'%1' is not a KEY=VALUE line").arg(line.toString())});
            continue;
        }
        if (section.isEmpty()) {
            problems.push_back({number, QStringLiteral("a value before the first [section] is not read")});
            continue;
        }
        // Lines outside the main section are checked only for their form, not for their keys.
        if (section.compare(main, Qt::CaseInsensitive) != 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        const QString raw = line.mid(eq + 1).toString();
        if (key.compare(QLatin1String("FormVersion"), Qt::CaseInsensitive) == 0) {
            versionSeen = true;
            bool ok = false;
            // A value that is not a number sets ok to false and is reported too: "FormVersion=abc"
            // gets a problem.
            if (raw.trimmed().toInt(&ok) < kMainFormVersion || !ok)
                problems.push_back({number, QStringLiteral("FormVersion=%1: below %2 the whole section is not read")
                                                .arg(raw)
                                                .arg(kMainFormVersion)});
            continue;
        }
        const OptionDef* d = storedOptionByKey(key);
        // A window key is skipped only when it is not also the key of a stored option.
        if (!d && isWindowKey(key))
            continue;
        if (!d) {
            problems.push_back({number, QStringLiteral("unknown key %1").arg(key)});
            continue;
        }
        const QString problem = problemWithValue(*d, raw);
        if (!problem.isEmpty())
            problems.push_back({number, problem});
    }
    if (mainLine > 0 && !versionSeen)
        problems.push_back({mainLine, QStringLiteral("[%1] has no FormVersion=%2 line: the section is not read")
                                          .arg(main)
                                          .arg(kMainFormVersion)});
    else if (mainLine == 0)
        problems.push_back({1, QStringLiteral("no [%1] section: no option is read").arg(main)});
    // The stable sort moves the whole-file findings to their lines and keeps several problems of
    // one line in the order they were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    return problems;
}

} // namespace tw::cli
