// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputText.h"

#include <cmath>

namespace tw::cli {

// Quotes inside the field are doubled within the surrounding quotes: a"b,c becomes "a""b,c".
QString CsvField(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString JsonString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString JsonNumber(std::optional<double> v)
{
    // NaN and the infinities have no JSON form, so they are written as null like a missing value.
    if (!v || !std::isfinite(*v))
        return QStringLiteral("null");
    // Whole numbers below 1e15 in magnitude print with no fraction or exponent (3.0 gives "3");
    // the bound keeps the value within qint64. Everything else gets 15 significant digits.
    if (*v == std::floor(*v) && std::fabs(*v) < 1e15)
        return QString::number(qint64(*v));
    return QString::number(*v, 'g', 15);
}

}  // namespace tw::cli
