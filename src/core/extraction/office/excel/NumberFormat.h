// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cell values as a spreadsheet shows them: the General format and number format codes
// (sections, conditions, digit placeholders, grouping, percent, scientific, fractions,
// dates and times, text sections), rendered with US English conventions.

#include <QString>
#include <QVector>

namespace tw::xlsx {

// The code of a built-in number format id; empty when the id is not built in.
QString BuiltinNumberFormat(int id);

// A number in the General format: at most eleven characters, scientific beyond.
QString FormatGeneral(double value);

// Round half away from zero on the value's 15 significant digits (the precision a
// spreadsheet keeps), giving the integer digits (no leading zeros, "0" for none) and exactly
// `decimals` fraction digits.
void RoundDecimal(double value, int decimals, QString& intDigits, QString& fracDigits);

// Date parts of a serial day number; false when the serial is outside the calendar.
struct SerialDate {
    int year = 1900, month = 1, day = 0;
    int weekday = 0;  // 0 = Sunday
};
bool SerialToDate(qint64 serial, bool date1904, SerialDate& out);

// One parsed format code; parse once per style, then format many cells.
class NumberFormat {
public:
    NumberFormat() = default;  // General
    explicit NumberFormat(const QString& code);

    QString formatNumber(double value, bool date1904) const;
    QString formatText(const QString& text) const;
    bool isGeneral() const { return m_general; }

    struct Token {
        enum Kind { Literal, Digit, Point, Thousands, Percent, Exponent, Slash, Text, General,
                    Year, Month, Day, Hour, Minute, Second, SubSecond, AmPm, ElapsedHour,
                    ElapsedMinute, ElapsedSecond } kind = Literal;
        QString text;   // literal text; AM/PM spelling; exponent sign ("+" or "-")
        QChar ch;       // digit placeholder '0', '#' or '?'
        int count = 0;  // letters of a date token, digits of sub-seconds
    };
    struct Section {
        QVector<Token> tokens;
        enum Cond { None, Lt, Le, Gt, Ge, Eq, Ne } cond = None;
        double condValue = 0;
        bool isDate = false;
        bool hasText = false;
        bool hasGeneral = false;
        bool hasDigits = false;
        // Layout of a number section, worked out once.
        int pointAt = -1, exponentAt = -1, slashAt = -1;
        double scale = 1;       // percent signs and scaling commas
        bool group = false;     // thousands separators
        QVector<QChar> intP, fracP, expP;  // digit placeholders of each part
    };

private:
    QString formatSection(const Section& s, double value, bool date1904, bool withMinus) const;
    QString formatDate(const Section& s, double value, bool date1904) const;
    QString formatDigits(const Section& s, double value) const;
    const Section* pickSection(double value, bool& withMinus) const;

    QVector<Section> m_sections;
    bool m_general = true;
};

} // namespace tw::xlsx
