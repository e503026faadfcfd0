// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text forms shared by the writers of the commands: CSV fields, JSON strings, numbers and
// objects.

#include <QString>
#include <QStringList>
#include <optional>

namespace tw::cli {

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& s);
QString JsonString(const QString& s);
// Numbers as JSON writes them: the point, no exponent below 1e15, at most 15 significant
// digits (so 0.1 * 3 is 0.3, as every display of it); null for none.
QString JsonNumber(std::optional<double> v);

// An object whose members keep their order (the column order), one member a line.
class JsonObject {
public:
    void add(const QString& key, const QString& json) { m_members << JsonString(key) + QStringLiteral(": ") + json; }
    QString text(int indent) const
    {
        const QString inner(indent + 2, QLatin1Char(' '));
        return QStringLiteral("{\n") + inner + m_members.join(QLatin1String(",\n") + inner) + QLatin1Char('\n')
            + QString(indent, QLatin1Char(' ')) + QLatin1Char('}');
    }
    // On one line: {"a": 1, "b": 2}.
    QString inlineText() const { return QLatin1Char('{') + m_members.join(QLatin1String(", ")) + QLatin1Char('}'); }

private:
    QStringList m_members;
};

}  // namespace tw::cli
