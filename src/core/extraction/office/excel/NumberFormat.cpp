// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberFormat.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw::xlsx {

namespace {

using Token = NumberFormat::Token;
using Section = NumberFormat::Section;

// Month names indexed by month - 1: "mmm" uses the first three letters, "mmmmm" the first letter,
// and other long runs the whole name.
const char* const kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
// Indexed by SerialDate::weekday, with 0 = Sunday, which matches the offsets chosen in
// SerialToDate.
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// n in decimal, at least width digits (n >= 0).
void appendPadded(QString& out, qint64 n, int width)
{
    // 24 bytes hold every decimal digit of any non-negative qint64, which has at most 19.
    char buf[24];
    int len = 0;
    // A do-while loop, so n = 0 still yields "0". Digits are collected least significant first and
    // emitted in reverse below. For example, n = 7 with width 2 gives "07", while n = 123 with
    // width 2 gives "123", never truncated.
    do {
        buf[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int k = len; k < width; ++k)
        out += QLatin1Char('0');
    while (len > 0)
        out += QLatin1Char(buf[--len]);
}

// These are the kinds whose presence marks a section as date/time in resolveSection. Digit, Point,
// SubSecond and Literal tokens do not count.
bool isDateKind(Token::Kind k)
{
    switch (k) {
    case Token::Year: case Token::Month: case Token::Day: case Token::Hour: case Token::Minute:
    case Token::Second: case Token::AmPm: case Token::ElapsedHour: case Token::ElapsedMinute:
    case Token::ElapsedSecond:
        return true;
    default:
        return false;
    }
}

void addLiteral(Section& s, const QString& text)
{
    // Adjacent literal text is merged into the previous Literal token, so "a" then "b" become one
    // token "ab". Every other kind is always appended as a new token.
    if (!s.tokens.isEmpty() && s.tokens.last().kind == Token::Literal)
        s.tokens.last().text += text;
    else {
        Token t;
        t.text = text;
        s.tokens.push_back(t);
    }
}

void addToken(Section& s, Token::Kind kind, int count = 0, QChar ch = QChar(), const QString& text = QString())
{
    Token t;
    t.kind = kind;
    t.count = count;
    t.ch = ch;
    t.text = text;
    s.tokens.push_back(t);
}

// Counts how many characters from i equal lower, ignoring case. For example, "YYyy" gives 4; the
// result is 0 when i is at the end.
int runLength(const QString& code, int i, QChar lower)
{
    int n = 0;
    while (i + n < code.size() && code.at(i + n).toLower() == lower)
        ++n;
    return n;
}

void parseBracket(Section& s, const QString& inner)
{
    // Traced: for "$€-407" the dash is at 2, so mid(1, 1) gives "€". For "$-409" the dash is at 1,
    // so mid(1, 0) adds empty text. With no dash, everything after '$' is kept.
    if (inner.startsWith(QLatin1Char('$'))) {
        // Currency / locale: [$€-407] shows €, [$-409] nothing.
        const qsizetype dash = inner.indexOf(QLatin1Char('-'));
        addLiteral(s, inner.mid(1, dash < 0 ? -1 : dash - 1));
        return;
    }
    const QString lower = inner.toLower();
    for (const auto& e : {std::pair<QChar, Token::Kind>{QLatin1Char('h'), Token::ElapsedHour},
                          {QLatin1Char('m'), Token::ElapsedMinute}, {QLatin1Char('s'), Token::ElapsedSecond}}) {
        // A bracket holding one repeated letter h, m or s is an elapsed-time field whose width is
        // the letter count: "[hh]" gives ElapsedHour 2 and "[mmm]" gives ElapsedMinute 3. The
        // empty check matters because count == size would also hold for an empty string.
        if (!lower.isEmpty() && lower.count(e.first) == lower.size()) {
            addToken(s, e.second, int(lower.size()));
            return;
        }
    }
    // A condition is a one- or two-character operator followed by a number, for example "[<=100]"
    // gives Le 100 and "[<>0]" gives Ne 0. If the number does not parse, the bracket changes
    // nothing.
    if (!inner.isEmpty() && QStringLiteral("<>=").contains(inner.at(0))) {
        int k = 1;
        if (k < inner.size() && (inner.at(k) == QLatin1Char('=') || inner.at(k) == QLatin1Char('>')))
            ++k;
        const QString op = inner.left(k);
        bool ok = false;
        const double v = inner.mid(k).trimmed().toDouble(&ok);
        if (!ok)
            return;
        s.condValue = v;
        if (op == QLatin1String("<")) s.cond = Section::Lt;
        else if (op == QLatin1String("<=")) s.cond = Section::Le;
        else if (op == QLatin1String(">")) s.cond = Section::Gt;
        else if (op == QLatin1String(">=")) s.cond = Section::Ge;
        else if (op == QLatin1String("=")) s.cond = Section::Eq;
        else if (op == QLatin1String("<>")) s.cond = Section::Ne;
    }
    // Colours, [DBNum1] and the like change nothing in the text.
}

// Sets the section flags from its tokens. A date section then has its tokens rewritten and returns
// early. Any other section has its commas, slashes and scale resolved, and its placeholders split
// into intP, fracP and expP for formatDigits.
void resolveSection(Section& s)
{
    QVector<Token>& t = s.tokens;
    for (const Token& tok : t) {
        s.isDate = s.isDate || isDateKind(tok.kind);
        s.hasText = s.hasText || tok.kind == Token::Text;
        s.hasGeneral = s.hasGeneral || tok.kind == Token::General;
    }
    if (s.isDate) {
        auto prevKind = [&](int i) {
            for (int k = i - 1; k >= 0; --k)
                if (t[k].kind != Token::Literal)
                    return t[k].kind;
            return Token::Literal;
        };
        auto nextKind = [&](int i) {
            for (int k = i + 1; k < t.size(); ++k)
                if (t[k].kind != Token::Literal)
                    return t[k].kind;
            return Token::Literal;
        };
        for (int i = 0; i < t.size(); ++i) {
            // Only "m" and "mm" can mean minutes; "mmm" and longer always stay month names. The
            // neighbour check skips literals: "h:mm" and "mm:ss" become Minute, while "m/d/yyyy"
            // stays Month.
            if (t[i].kind == Token::Month && t[i].count <= 2) {
                const Token::Kind p = prevKind(i), n = nextKind(i);
                if (p == Token::Hour || p == Token::ElapsedHour || n == Token::Second || n == Token::ElapsedSecond)
                    t[i].kind = Token::Minute;
            }
        }
        // ".0", ".00" after seconds are fractions of a second; other placeholders are literal.
        QVector<Token> out;
        for (int i = 0; i < t.size(); ++i) {
            // In "ss.00" the point and its run of '0' digits collapse into one SubSecond token.
            // Every zero is consumed, but the count is capped at 3, so ".0000" gives count 3.
            if (t[i].kind == Token::Point && i + 1 < t.size() && t[i + 1].kind == Token::Digit
                && t[i + 1].ch == QLatin1Char('0')) {
                int n = 0;
                while (i + 1 < t.size() && t[i + 1].kind == Token::Digit && t[i + 1].ch == QLatin1Char('0')) {
                    ++n;
                    ++i;
                }
                Token sub;
                sub.kind = Token::SubSecond;
                sub.count = qMin(n, 3);
                out.push_back(sub);
                continue;
            }
            Token tok = t[i];
            // Numeric placeholders inside a date section print as plain text. '#' prints itself, a
            // point not followed by '0' prints ".", and an exponent prints "E" plus its sign.
            if (tok.kind == Token::Digit || tok.kind == Token::Point || tok.kind == Token::Thousands
                || tok.kind == Token::Percent || tok.kind == Token::Slash || tok.kind == Token::Exponent) {
                QString lit = tok.kind == Token::Digit ? QString(tok.ch)
                            : tok.kind == Token::Point ? QStringLiteral(".")
                            : tok.kind == Token::Thousands ? QStringLiteral(",")
                            : tok.kind == Token::Percent ? QStringLiteral("%")
                            : tok.kind == Token::Slash ? QStringLiteral("/")
                            : QStringLiteral("E") + tok.text;
                tok = Token();
                tok.text = lit;
            }
            out.push_back(tok);
        }
        // Date sections leave hasDigits, the scale and the placeholder lists untouched;
        // formatSection sends them to formatDate.
        t = out;
        return;
    }
    for (const Token& tok : t)
        s.hasDigits = s.hasDigits || tok.kind == Token::Digit;
    // Commas: between integer placeholders they group thousands; right after the last integer
    // placeholder they scale by 1000 (kept as Thousands with count 1 = scale); else literal.
    int firstDigit = -1, intEnd = int(t.size());
    // intEnd is the index of the first Point, Exponent or Slash, or the token count when there is
    // none. It bounds the integer part for the comma rules below.
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Digit && firstDigit < 0)
            firstDigit = i;
        if (t[i].kind == Token::Point || t[i].kind == Token::Exponent || t[i].kind == Token::Slash) {
            intEnd = i;
            break;
        }
    }
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Thousands)
            continue;
        bool digitAfter = false;
        for (int k = i + 1; k < intEnd; ++k)
            digitAfter = digitAfter || t[k].kind == Token::Digit;
        // Traced examples: in "#,##0" the comma has a digit after it inside the integer part, so
        // it groups. In "0," nothing follows, so it scales, and "0,," scales twice. In ",0" the
        // comma comes before the first digit, so it is a literal. In "0.0," the comma lies past
        // intEnd, so it scales.
        if (firstDigit < 0 || i < firstDigit) {
            t[i].kind = Token::Literal;
            t[i].text = QStringLiteral(",");
        } else if (i < intEnd && digitAfter) {
            t[i].count = 0;  // grouping
        } else {
            t[i].count = 1;  // scaling
        }
    }
    // A slash is a fraction bar only between placeholders.
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Slash)
            continue;
        // A count above 0 means a fixed denominator such as "/8" was parsed; that counts as the
        // placeholder after the slash. A slash with no placeholder on one side becomes literal
        // text and keeps its fixed digits, so "/16" prints "/16".
        bool before = false, after = t[i].count > 0;
        for (int k = 0; k < i; ++k)
            before = before || t[k].kind == Token::Digit;
        for (int k = i + 1; k < t.size(); ++k)
            after = after || t[k].kind == Token::Digit;
        if (!before || !after) {
            const int fixed = t[i].count;
            t[i].kind = Token::Literal;
            t[i].text = QStringLiteral("/") + (fixed > 0 ? QString::number(fixed) : QString());
        }
    }
    // The scale multiplies up: "0%" gives ×100, "0%%" gives ×10000, and each scaling comma divides
    // by 1000. Only the first Exponent, Slash and Point positions are recorded.
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Percent)
            s.scale *= 100;
        else if (t[i].kind == Token::Thousands && t[i].count == 1)
            s.scale /= 1000;
        else if (t[i].kind == Token::Thousands)
            s.group = true;
        else if (t[i].kind == Token::Exponent && s.exponentAt < 0)
            s.exponentAt = i;
        else if (t[i].kind == Token::Slash && s.slashAt < 0)
            s.slashAt = i;
        else if (t[i].kind == Token::Point && s.pointAt < 0)
            s.pointAt = i;
    }
    // Placeholders after the exponent go to expP, those after the point to fracP, and the rest to
    // intP. For example, "#,##0.00E+00" gives intP "###0", fracP "00" and expP "00".
    const int mantissaEnd = s.exponentAt >= 0 ? s.exponentAt : int(t.size());
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Digit)
            continue;
        if (i >= mantissaEnd)
            s.expP << t[i].ch;
        else if (s.pointAt >= 0 && i > s.pointAt)
            s.fracP << t[i].ch;
        else
            s.intP << t[i].ch;
    }
}

// Scans left to right, and each branch consumes its own characters. The vector starts with one
// section, so an empty code or a leading ';' still has a section to fill.
QVector<Section> parseCode(const QString& code)
{
    QVector<Section> sections(1);
    const int n = int(code.size());
    for (int i = 0; i < n;) {
        Section& s = sections.last();
        const QChar c = code.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char(';')) {
            sections.push_back(Section());
            ++i;
        } else if (c == QLatin1Char('"')) {
            // If the quote is unterminated, the rest of the code is taken as literal text and
            // scanning ends.
            const qsizetype end = code.indexOf(QLatin1Char('"'), i + 1);
            addLiteral(s, code.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? n : int(end) + 1;
        } else if (c == QLatin1Char('\\')) {
            // A trailing backslash adds nothing; i then passes n and the loop stops.
            if (i + 1 < n)
                addLiteral(s, code.mid(i + 1, 1));
            i += 2;
        } else if (c == QLatin1Char('_')) {
            // For example, "_)" adds one space and skips the ')'.
            addLiteral(s, QStringLiteral(" "));  // space as wide as the next character
            i += 2;
        } else if (c == QLatin1Char('*')) {
            // Both the '*' and its fill character are dropped from the output.
            i += 2;  // fill character: repeats to the column width, nothing in copied text
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = code.indexOf(QLatin1Char(']'), i + 1);
            // If the '[' is unterminated, the rest of the code goes to parseBracket and scanning
            // ends.
            parseBracket(s, code.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? n : int(end) + 1;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            addToken(s, Token::Digit, 0, c);
            ++i;
        } else if (c == QLatin1Char('.')) {
            addToken(s, Token::Point);
            ++i;
        } else if (c == QLatin1Char(',')) {
            addToken(s, Token::Thousands);
            ++i;
        } else if (c == QLatin1Char('%')) {
            addToken(s, Token::Percent);
            ++i;
        } else if (lc == QLatin1Char('e') && i + 1 < n
                   && (code.at(i + 1) == QLatin1Char('+') || code.at(i + 1) == QLatin1Char('-'))) {
            addToken(s, Token::Exponent, 0, QChar(), code.mid(i + 1, 1));
            i += 2;
        } else if (c == QLatin1Char('/')) {
            // A '/' followed by a digit from 1 to 9 reads a fixed denominator. Accumulation stops
            // once the value reaches 100000, and any digits left are parsed on later passes. "/?"
            // and "/0" give count 0.
            int k = i + 1, fixed = 0;
            if (k < n && code.at(k) >= QLatin1Char('1') && code.at(k) <= QLatin1Char('9')) {
                while (k < n && code.at(k).isDigit() && fixed < 100000)
                    fixed = fixed * 10 + code.at(k++).digitValue();
            }
            addToken(s, Token::Slash, fixed);
            i = k;
        } else if (c == QLatin1Char('@')) {
            addToken(s, Token::Text);
            ++i;
        } else if (code.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            addToken(s, Token::General);
            i += 7;
        } else if (code.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            // The count tells AM/PM (5) from A/P (3). The original text is kept so formatDate can
            // copy its letter case.
            addToken(s, Token::AmPm, 5, QChar(), code.mid(i, 5));
            i += 5;
        } else if (code.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            addToken(s, Token::AmPm, 3, QChar(), code.mid(i, 3));
            i += 3;
        } else if (lc == QLatin1Char('y') || lc == QLatin1Char('e') || lc == QLatin1Char('b')) {
            const int r = runLength(code, i, lc);
            addToken(s, Token::Year, lc == QLatin1Char('e') ? 4 : r);
            i += r;
        } else if (lc == QLatin1Char('m') || lc == QLatin1Char('d') || lc == QLatin1Char('h') || lc == QLatin1Char('s')) {
            // Every 'm' run starts as Month; resolveSection later turns some of them into Minute.
            const int r = runLength(code, i, lc);
            addToken(s, lc == QLatin1Char('m') ? Token::Month : lc == QLatin1Char('d') ? Token::Day
                        : lc == QLatin1Char('h') ? Token::Hour : Token::Second, r);
            i += r;
        } else if (lc == QLatin1Char('g')) {
            i += runLength(code, i, lc);  // era names: none in this calendar
        } else {
            addLiteral(s, QString(c));
            ++i;
        }
    }
    // Resolution waits until parsing ends because the meaning of a comma or slash depends on the
    // whole section.
    for (Section& s : sections)
        resolveSection(s);
    return sections;
}

// Integer placeholder p of nP filled from the right; the leftmost takes any further digits.
// Called per placeholder, so literals between placeholders stay in place ("(###) ###-####").
void appendIntegerPlaceholder(QString& out, const QVector<QChar>& placeholders, int p, const QString& digits, bool group)
{
    const int nP = int(placeholders.size());
    const int len = int(digits.size());
    auto put = [&](QChar ch, int pos) {
        out += ch;
        if (group && pos > 0 && pos % 3 == 0)
            out += QLatin1Char(',');
    };
    // k is this placeholder's digit position counted from the right, with units at 0. Traced for
    // 12345 under "#,##0" (intP "###0"): p = 0 first prints the overflow '1' at pos 4, then '2' at
    // pos 3 followed by a comma. The later placeholders print 3, 4 and 5, giving "12,345".
    const int k = nP - 1 - p;
    // The leftmost placeholder prints any digits beyond the placeholder count, so 12345 under "0"
    // prints "12345".
    if (p == 0) {
        for (int pos = len - 1; pos >= nP; --pos)
            put(digits.at(len - 1 - pos), pos);
    }
    // When the number has no digit here, '0' prints a zero, '?' a space and '#' nothing. For
    // example, 5 under "00" gives "05" and under "?0" gives " 5".
    if (k < len)
        put(digits.at(len - 1 - k), k);
    else if (placeholders.at(p) == QLatin1Char('0'))
        put(QLatin1Char('0'), k);
    else if (placeholders.at(p) == QLatin1Char('?'))
        out += QLatin1Char(' ');
}

// Fills all placeholders in one go; the fraction path uses this for the whole part and the
// numerator.
QString fillInteger(const QVector<QChar>& placeholders, const QString& digits, bool group)
{
    QString out;
    for (int p = 0; p < placeholders.size(); ++p)
        appendIntegerPlaceholder(out, placeholders, p, digits, group);
    return out;
}

// Fraction digits: trailing zeros vanish under '#' and turn to spaces under '?'.
QString fillFraction(const QVector<QChar>& placeholders, QString digits)
{
    int keep = int(digits.size());
    while (keep > 0 && digits.at(keep - 1) == QLatin1Char('0') && placeholders.at(keep - 1) != QLatin1Char('0')) {
        digits[keep - 1] = placeholders.at(keep - 1) == QLatin1Char('?') ? QLatin1Char(' ') : QChar();
        --keep;
    }
    QString out;
    for (QChar c : digits)
        if (!c.isNull())
            out += c;
    return out;
}

// Starts from the nearest integer over 1 and tries denominators 2 to maxDen. A candidate replaces
// the best only if its error drops by more than 1e-12, so the smaller denominator wins ties, and
// the loop stops once the error is exactly 0. Traced: 0.75 with maxDen 9 gives 3/4 at q = 4.
void bestFraction(double x, int maxDen, qint64& num, qint64& den)
{
    num = qint64(std::llround(x));
    den = 1;
    double bestErr = std::fabs(x - double(num));
    for (int q = 2; q <= maxDen && bestErr > 0; ++q) {
        const qint64 p = qint64(std::llround(x * q));
        const double err = std::fabs(x - double(p) / q);
        if (err < bestErr - 1e-12) {
            bestErr = err;
            num = p;
            den = q;
        }
    }
}

} // namespace

// Maps a built-in format id to its code string; ids not handled here return an empty string.
QString BuiltinNumberFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"$\"#,##0_);(\"$\"#,##0)");
    case 6: return QStringLiteral("\"$\"#,##0_);[Red](\"$\"#,##0)");
    case 7: return QStringLiteral("\"$\"#,##0.00_);(\"$\"#,##0.00)");
    case 8: return QStringLiteral("\"$\"#,##0.00_);[Red](\"$\"#,##0.00)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/??");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 41: return QStringLiteral("_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)");
    case 42: return QStringLiteral("_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)");
    case 43: return QStringLiteral("_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)");
    case 44: return QStringLiteral("_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default:
        break;
    }
    // Ids reserved for East Asian date and time formats: the nearest US forms.
    if ((id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return QStringLiteral("m/d/yyyy");
    if (id >= 32 && id <= 35)
        return QStringLiteral("h:mm:ss");
    return {};
}

// Writes the integer and fraction digits of |value|, rounded half up at decimals, which is clamped
// to 0–30. The sign is dropped, so callers add it. Because only 15 significant digits are kept,
// 0.1 + 0.2 comes out as exactly "0" and "3" at one decimal.
void RoundDecimal(double value, int decimals, QString& intDigits, QString& fracDigits)
{
    value = std::fabs(value);
    decimals = qBound(0, decimals, 30);
    // d.dddddddddddddde±XX: the 15 significant digits a spreadsheet keeps.
    char buf[40];
    // Precision 14 after the point gives 15 significant digits. The last byte of buf is reserved
    // for the terminator.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 14);
    *r.ptr = '\0';
    char digits[16];
    int nd = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && nd < 15)
            digits[nd++] = *p;
    // point is the number of digits before the decimal point. Traced: 1234.5 gives digits
    // "123450000000000", exp 3 and point 4, so ip is "1234" and fp starts with "5".
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    const int point = exp + 1;  // digits before the decimal point
    // Integer and fraction digits, rounded half up at `decimals`.
    std::string ip, fp;
    // A value below 1 gets leading fraction zeros. These are capped at decimals + 1, so a value
    // too small for decimals rounds on a zero and gives no carry: 0.000001 at 2 decimals gives
    // "000…", cut to "00".
    if (point <= 0) {
        ip = "0";
        fp.assign(size_t(qMin(-point, decimals + 1)), '0');
        fp.append(digits, size_t(nd));
    } else if (point >= nd) {
        ip.assign(digits, size_t(nd));
        ip.append(size_t(point - nd), '0');
    } else {
        ip.assign(digits, size_t(point));
        fp.assign(digits + point, size_t(nd - point));
    }
    bool carry = false;
    // The digit just past decimals decides the rounding. fp is then cut or padded to exactly
    // decimals digits.
    if (int(fp.size()) > decimals) {
        carry = fp[size_t(decimals)] >= '5';
        fp.resize(size_t(decimals));
    }
    fp.append(size_t(decimals) - fp.size(), '0');
    // Adds the carry to a digit string from the right; true when it runs out the left end.
    const auto addCarry = [](std::string& d, bool c) {
        for (int i = int(d.size()) - 1; c && i >= 0; --i) {
            c = d[size_t(i)] == '9';
            d[size_t(i)] = c ? '0' : char(d[size_t(i)] + 1);
        }
        return c;
    };
    // The carry runs through the fraction and then the integer; if it runs off the left end, a '1'
    // is prepended. Traced: 9.96 at 1 decimal gives fp "9" turning to "0" and ip "9" turning to
    // "0", so the result is "10" and "0".
    if (addCarry(ip, addCarry(fp, carry)))
        ip.insert(ip.begin(), '1');
    // Leading zeros are stripped but at least one digit is kept, so values below 1 give the
    // integer part "0".
    size_t lead = 0;
    while (lead + 1 < ip.size() && ip[lead] == '0')
        ++lead;
    intDigits = QString::fromLatin1(ip.data() + lead, qsizetype(ip.size() - lead));
    fracDigits = QString::fromLatin1(fp.data(), qsizetype(fp.size()));
}

// Writes about 10 significant digits in fixed notation for decimal exponents -4 to 10. Otherwise
// it writes six significant digits in E notation with trailing zeros dropped.
QString FormatGeneral(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return QStringLiteral("#NUM!");
    const bool neg = value < 0;
    const double a = std::fabs(value);
    const QString sign = neg ? QStringLiteral("-") : QString();
    const int e = int(std::floor(std::log10(a)));
    // Traced: 123.456 gives e = 2, intLen 3 and 7 decimals, so the result is "123.456" once
    // trailing zeros are chopped. 0.000123 gives e = -4 and 9 decimals, so the result is
    // "0.000123".
    if (e >= -4 && e < 11) {
        const int intLen = e >= 0 ? e + 1 : 1;
        QString ip, fp;
        RoundDecimal(a, qMax(0, 10 - intLen), ip, fp);
        while (fp.endsWith(QLatin1Char('0')))
            fp.chop(1);
        // Rounding can add a digit; an integer part longer than 11 digits falls through to E
        // notation.
        if (ip.size() <= 11)
            return sign + ip + (fp.isEmpty() ? QString() : QStringLiteral(".") + fp);
    }
    char buf[40];
    // Traced: 1234567890123 gives "1.23457E+12", and 1e-5 gives "1.00000E-05", which is trimmed to
    // "1E-05".
    std::snprintf(buf, sizeof buf, "%.5E", a);
    QString s = QString::fromLatin1(buf);
    const qsizetype ePos = s.indexOf(QLatin1Char('E'));
    QString mant = s.left(ePos);
    while (mant.endsWith(QLatin1Char('0')))
        mant.chop(1);
    if (mant.endsWith(QLatin1Char('.')))
        mant.chop(1);
    return sign + mant + s.mid(ePos);
}

// Converts a whole-day serial to year, month, day and weekday. It returns false for negative
// serials or serials above the system's upper bound, and callers then show General.
bool SerialToDate(qint64 serial, bool date1904, SerialDate& out)
{
    if (serial < 0)
        return false;
    QDate d;
    if (date1904) {
        if (serial > 2957003)
            return false;
        d = QDate(1904, 1, 1).addDays(serial);
        // The weekday indexes kDayNames: in the 1904 system, serial 0 gives (0 + 5) % 7 = 5, which
        // is Friday.
        out.weekday = int((serial + 5) % 7);
    } else {
        if (serial > 2958465)
            return false;
        // In the 1900 system, serial 1 gives (1 + 6) % 7 = 0, which is Sunday.
        out.weekday = int((serial + 6) % 7);
        // Serial 0 is shown as day 0 of January 1900.
        if (serial == 0) {
            out.year = 1900, out.month = 1, out.day = 0;
            return true;
        }
        if (serial == 60) {  // the leap day 1900 never had, kept for compatibility
            out.year = 1900, out.month = 2, out.day = 29;
            return true;
        }
        // Below 60, days are counted from 1899-12-31, so serial 1 is 1900-01-01. From 61 on, they
        // are counted from 1899-12-30 to absorb serial 60, so serial 61 is 1900-03-01.
        d = serial < 60 ? QDate(1899, 12, 31).addDays(serial) : QDate(1899, 12, 30).addDays(serial);
    }
    out.year = d.year();
    out.month = d.month();
    out.day = d.day();
    return true;
}

NumberFormat::NumberFormat(const QString& code)
{
    // Returns before parsing, so m_general keeps its initial value and m_sections stays empty;
    // only a parsed code clears m_general.
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return;
    m_sections = parseCode(code);
    m_general = false;
}

const NumberFormat::Section* NumberFormat::pickSection(double value, bool& withMinus) const
{
    withMinus = false;
    bool conditional = false;
    for (const Section& s : m_sections)
        conditional = conditional || s.cond != Section::None;
    // With any conditional section, the first section in order whose condition holds is taken, and
    // a section without a condition always holds. The pure text section is skipped. If nothing
    // matches, nullptr makes formatNumber fall back to General.
    if (conditional) {
        auto holds = [&](const Section& s) {
            switch (s.cond) {
            case Section::Lt: return value < s.condValue;
            case Section::Le: return value <= s.condValue;
            case Section::Gt: return value > s.condValue;
            case Section::Ge: return value >= s.condValue;
            case Section::Eq: return value == s.condValue;
            case Section::Ne: return value != s.condValue;
            case Section::None: return true;
            }
            return true;
        };
        for (const Section& s : m_sections) {
            if (s.hasText && !s.hasDigits && !s.hasGeneral && !s.isDate)
                continue;  // the text section
            if (holds(s)) {
                // A section conditioned on "<" or "<=" a value of at most 0 is treated as showing
                // negatives itself, so it gets no minus. With "[>100]0;0", -3 takes the second
                // section with withMinus set and prints "-3".
                const bool negativeSection = (s.cond == Section::Lt || s.cond == Section::Le) && s.condValue <= 0;
                withMinus = value < 0 && !negativeSection;
                return &s;
            }
        }
        return nullptr;
    }
    // Counts numeric sections, leaving out a fourth section or a trailing '@' section. With one
    // section, every value uses it and negatives get a minus. With two, negatives take the second
    // section without a minus. With three, zero takes the third: 0 under "0;(0);\"-\"" prints "-".
    int numeric = int(m_sections.size());
    if (numeric == 4 || (numeric > 1 && m_sections.last().hasText))
        --numeric;
    if (numeric <= 1 || (numeric == 2 && value >= 0) || (numeric >= 3 && value > 0)) {
        withMinus = value < 0;
        return &m_sections.at(0);
    }
    if (value < 0)
        return &m_sections.at(1);
    return &m_sections.at(numeric >= 3 ? 2 : 0);
}

QString NumberFormat::formatNumber(double value, bool date1904) const
{
    // A General code, or a value no section accepts, is shown in General form.
    if (m_general)
        return FormatGeneral(value);
    bool withMinus = false;
    const Section* s = pickSection(value, withMinus);
    if (!s)
        return FormatGeneral(value);
    return formatSection(*s, value, date1904, withMinus);
}

QString NumberFormat::formatSection(const Section& s, double value, bool date1904, bool withMinus) const
{
    // Date sections cannot show negative values, so these fall back to General.
    if (s.isDate) {
        if (value < 0)
            return FormatGeneral(value);
        return formatDate(s, value, date1904);
    }
    const double a = std::fabs(value);
    // This branch handles sections with no digit placeholders. A lone '@' shows the number as
    // General; otherwise literals, General and '%' are emitted, so "\"zero\"" prints "zero". A
    // minus is added only when a General token is present.
    if (!s.hasDigits) {
        // Literals only, or General, or a lone text placeholder (numbers then show as General).
        if (s.hasText && !s.hasGeneral)
            return FormatGeneral(value);
        QString out;
        for (const Token& t : s.tokens) {
            if (t.kind == Token::Literal)
                out += t.text;
            else if (t.kind == Token::General)
                out += FormatGeneral(a);
            else if (t.kind == Token::Percent)
                out += QLatin1Char('%');
        }
        return (withMinus && s.hasGeneral ? QStringLiteral("-") : QString()) + out;
    }
    // Digit sections are formatted from the absolute value; the sign is added here only when
    // pickSection asked for it.
    const QString body = formatDigits(s, a);
    return withMinus ? QStringLiteral("-") + body : body;
}

QString NumberFormat::formatDigits(const Section& s, double v) const
{
    const QVector<Token>& t = s.tokens;
    // The scale is applied first, so '%' and scaling commas affect both the fraction path and the
    // decimal path.
    v *= s.scale;
    const int exponentAt = s.exponentAt, slashAt = s.slashAt, pointAt = s.pointAt;
    const bool group = s.group;

    // Traced for 1.75 under "# ?/?": whole is 1, frac is 0.75 and maxDen is 9, so bestFraction
    // gives 3/4. The whole part prints at intEnd, then the literal space, then "3/4", giving "1
    // 3/4".
    if (slashAt >= 0) {
        // Fraction: [integer placeholders] literal numerator / denominator.
        int numStart = slashAt;
        // The numerator placeholders are the unbroken run of digits just before the slash;
        // placeholders earlier than that form the whole part. intEnd is the last whole-part
        // placeholder, where the whole number is printed.
        while (numStart > 0 && t[numStart - 1].kind == Token::Digit)
            --numStart;
        QVector<QChar> intP, numP, denP;
        int intEnd = -1;
        for (int i = 0; i < numStart; ++i)
            if (t[i].kind == Token::Digit) {
                intP << t[i].ch;
                intEnd = i;
            }
        for (int i = numStart; i < slashAt; ++i)
            numP << t[i].ch;
        for (int i = slashAt + 1; i < t.size(); ++i)
            if (t[i].kind == Token::Digit)
                denP << t[i].ch;
        double whole = 0, frac = v;
        // Without whole placeholders, the full value goes into the fraction, so 1.75 under "?/?"
        // gives 7/4.
        if (!intP.isEmpty()) {
            whole = std::floor(v);
            frac = v - whole;
        }
        qint64 num = 0, den = 1;
        // With a fixed denominator the numerator is rounded: 0.3 under "?/8" gives llround(2.4) =
        // 2, so "2/8". Otherwise the maximum denominator comes from the count of denominator
        // placeholders: one gives 9, two give 99, and five or more give 99999.
        if (t[slashAt].count > 0) {
            den = t[slashAt].count;
            num = qint64(std::llround(frac * double(den)));
        } else {
            int maxDen = 1;
            for (int k = 0; k < qMin(int(denP.size()), 5); ++k)
                maxDen *= 10;
            bestFraction(frac, qMax(1, maxDen - 1), num, den);
        }
        // A fraction that rounds to 1 moves into the whole part. For example, 0.97 under "# ?/?"
        // stays at 1/1 in bestFraction, so whole becomes 1 and num becomes 0.
        if (!intP.isEmpty() && num == den) {
            whole += 1;
            num = 0;
        }
        QString wholeDigits, unused;
        RoundDecimal(whole, 0, wholeDigits, unused);
        // A zero whole part is dropped when a fraction is shown, so 0.5 prints "1/2" instead of "0
        // 1/2".
        if (wholeDigits == QLatin1String("0") && num != 0)
            wholeDigits.clear();
        const QString intOut = fillInteger(intP, wholeDigits, group);
        QString out;
        for (int i = 0; i < t.size(); ++i) {
            const Token& tok = t[i];
            if (i == intEnd) {
                out += intOut;
            } else if (tok.kind == Token::Slash) {
                const QString n = fillInteger(numP, QString::number(num), false);
                QString d = QString::number(den);
                for (int k = int(d.size()); k < denP.size(); ++k)
                    d += denP.at(k) == QLatin1Char('?') ? QStringLiteral(" ") : QString();
                // With a whole part and a zero numerator, the fraction is replaced by spaces of
                // the same width, so whole numbers stay aligned with fractions.
                if (num == 0 && !intP.isEmpty())
                    out += QString(int(n.size() + 1 + d.size()), QLatin1Char(' '));
                else
                    out += n + QLatin1Char('/') + d;
            } else if (tok.kind == Token::Literal) {
                // The space between an absent whole part and the fraction goes with it.
                if (!(intEnd >= 0 && i > intEnd && i < numStart && intOut.isEmpty()))
                    out += tok.text;
            } else if (tok.kind == Token::Percent) {
                out += QLatin1Char('%');
            }
        }
        return out;
    }

    const int mantissaEnd = exponentAt >= 0 ? exponentAt : int(t.size());
    const QVector<QChar>& intP = s.intP;
    const QVector<QChar>& fracP = s.fracP;
    const QVector<QChar>& expP = s.expP;
    int exponent = 0;
    // Traced for 12345 under "0.00E+00": e = 4 and n = 1, so exponent is 4 and the output is
    // "1.23E+04". Engineering mode applies when the integer part starts with '#' and has more than
    // one placeholder: "##0.0E+0" gives exponent 3 and "12.3E+4". The double modulo keeps the
    // remainder non-negative, so e = -4 gives exponent -6.
    if (exponentAt >= 0 && v != 0) {
        const int e = int(std::floor(std::log10(v)));
        const int n = qMax(1, int(intP.size()));
        const bool engineering = !intP.isEmpty() && intP.first() == QLatin1Char('#') && n > 1;
        exponent = engineering ? e - (((e % n) + n) % n) : e - (n - 1);
        QString ip, fp;
        // A trial rounding catches a mantissa that gains a digit: 9.999 under "0.00E+00" rounds to
        // "10.00", so the exponent rises by 1 and the output is "1.00E+01".
        RoundDecimal(v / std::pow(10.0, exponent), int(fracP.size()), ip, fp);
        if (!engineering && ip.size() > n)
            exponent += 1;
        v = v / std::pow(10.0, exponent);
    }
    QString ip, fp;
    RoundDecimal(v, int(fracP.size()), ip, fp);
    // A zero integer part is cleared so '#' prints nothing, while '0' placeholders still pad it
    // with a zero.
    if (ip == QLatin1String("0"))
        ip.clear();
    int nextInt = 0;
    QString out;
    out.reserve(32);
    for (int i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        switch (tok.kind) {
        case Token::Digit:
            if (i >= mantissaEnd) {
                // Exponent digits are printed once, at the first digit after the Exponent token,
                // zero-padded to the number of '0' placeholders. With exponent 4, "E+00" gives
                // "04" and "E+0" gives "4".
                if (i == mantissaEnd + 1 || t[i - 1].kind != Token::Digit) {
                    QString ed = QString::number(std::abs(exponent));
                    int zeros = 0;
                    for (QChar c : expP)
                        zeros += c == QLatin1Char('0') ? 1 : 0;
                    while (ed.size() < zeros)
                        ed.prepend(QLatin1Char('0'));
                    out += ed;
                }
            } else if (pointAt >= 0 && i > pointAt) {
                // All fraction digits are emitted at the first placeholder after the point; later
                // fraction placeholders add nothing.
                if (t[i - 1].kind == Token::Point)
                    out += fillFraction(fracP, fp);
            } else if (nextInt < intP.size()) {
                // Integer placeholders are filled one at a time, so literals between them stay in
                // place.
                appendIntegerPlaceholder(out, intP, nextInt++, ip, group);
            }
            break;
        case Token::Point:
            out += QLatin1Char('.');
            break;
        case Token::Exponent:
            out += QLatin1Char('E');
            // A negative exponent always gets '-'. A '+' appears only when the code had "E+", so
            // "E-" shows no sign for positive exponents.
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (tok.text == QLatin1String("+"))
                out += QLatin1Char('+');
            // With no digit placeholder after the E, the exponent is printed without padding.
            if (i + 1 >= t.size() || t[i + 1].kind != Token::Digit)
                out += QString::number(std::abs(exponent));
            break;
        case Token::Percent:
            out += QLatin1Char('%');
            break;
        case Token::Literal:
            out += tok.text;
            break;
        case Token::General:
            // A General token here prints the scaled value, which is the mantissa once an exponent
            // is in use.
            out += FormatGeneral(v);
            break;
        default:
            break;
        }
    }
    return out;
}

QString NumberFormat::formatDate(const Section& s, double value, bool date1904) const
{
    int subDigits = 0;
    bool ampm = false;
    for (const Token& t : s.tokens) {
        if (t.kind == Token::SubSecond)
            subDigits = qMax(subDigits, t.count);
        ampm = ampm || t.kind == Token::AmPm;
    }
    qint64 scale = 1;
    for (int k = 0; k < subDigits; ++k)
        scale *= 10;
    // The value is rounded to the finest sub-second unit before it is split into days. Traced: 0.5
    // gives 43200 s, or 12:00:00. Rounding can roll into the next day: 0.9999999 with no
    // fractional seconds gives 86400 units, so day 1 at 00:00:00.
    const qint64 units = qint64(std::llround(value * 86400.0 * double(scale)));
    const qint64 perDay = 86400 * scale;
    const qint64 days = units / perDay;
    const qint64 secOfDay = (units % perDay) / scale;
    const qint64 sub = units % scale;
    const qint64 totalSeconds = units / scale;
    SerialDate d;
    if (!SerialToDate(days, date1904, d))
        return FormatGeneral(value);
    // Hour, minute and second are taken from the seconds within the day, so hour runs from 0 to
    // 23.
    const int hour = int(secOfDay / 3600), minute = int(secOfDay / 60 % 60), second = int(secOfDay % 60);
    QString out;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        // A count of 2 or less gives the year modulo 100 padded to two digits, so 5 prints "05";
        // larger counts print at least four digits.
        case Token::Year: appendPadded(out, t.count <= 2 ? d.year % 100 : d.year, t.count <= 2 ? 2 : 4); break;
        case Token::Month:
            // Month by count: 1 or 2 give the number (3 or 03), 3 the short name, 5 the initial,
            // and 4 or 6 and above the full name.
            if (t.count <= 2)
                appendPadded(out, d.month, t.count);
            else if (t.count == 3)
                out += QLatin1String(kMonthNames[d.month - 1]).left(3);
            else if (t.count == 5)
                out += QLatin1String(kMonthNames[d.month - 1]).left(1);
            else
                out += QLatin1String(kMonthNames[d.month - 1]);
            break;
        case Token::Day:
            // Day by count: 1 or 2 give the day of the month, "ddd" the weekday abbreviation, and
            // four or more the full weekday name.
            if (t.count <= 2)
                appendPadded(out, d.day, t.count);
            else if (t.count == 3)
                out += QLatin1String(kDayNames[d.weekday]).left(3);
            else
                out += QLatin1String(kDayNames[d.weekday]);
            break;
        case Token::Hour: {
            int h = hour;
            // AM/PM anywhere in the section switches to a 12-hour clock: hour 0 prints 12 and hour
            // 13 prints 1.
            if (ampm) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            appendPadded(out, h, qMin(t.count, 2));
            break;
        }
        case Token::Minute: appendPadded(out, minute, qMin(t.count, 2)); break;
        case Token::Second: appendPadded(out, second, qMin(t.count, 2)); break;
        case Token::SubSecond: {
            QString digits;
            // sub holds the fractional units at the finest precision, and a shorter token takes
            // the leading digits. With subDigits 2 and sub 7, digits is "07", so a ".0" token
            // prints ".0".
            appendPadded(digits, sub, subDigits);
            out += QLatin1Char('.') + digits.left(t.count);
            break;
        }
        case Token::AmPm: {
            // Hours of 12 and above are PM. The case follows the code's first letter, so "am/pm"
            // prints "pm".
            const bool pm = hour >= 12;
            QString text;
            if (t.count == 5)
                text = pm ? QStringLiteral("PM") : QStringLiteral("AM");
            else
                text = pm ? QStringLiteral("P") : QStringLiteral("A");
            out += t.text.at(0).isLower() ? text.toLower() : text;
            break;
        }
        // Elapsed fields use the total across days without wrapping, so 1.5 days under "[h]"
        // prints 36. The bracket's letter count sets the minimum width.
        case Token::ElapsedHour: appendPadded(out, totalSeconds / 3600, t.count); break;
        case Token::ElapsedMinute: appendPadded(out, totalSeconds / 60, t.count); break;
        case Token::ElapsedSecond: appendPadded(out, totalSeconds, t.count); break;
        default: break;
        }
    }
    return out;
}

// General formats return the text unchanged. Otherwise the fourth section is used if present, else
// the first section containing '@'; with neither, the text is returned as is. Only '@' and
// literals are emitted, so "_(@_)" gives a space, the text and another space.
QString NumberFormat::formatText(const QString& text) const
{
    if (m_general)
        return text;
    const Section* s = nullptr;
    if (m_sections.size() >= 4)
        s = &m_sections.at(3);
    else
        for (const Section& sec : m_sections)
            if (sec.hasText) {
                s = &sec;
                break;
            }
    if (!s)
        return text;
    QString out;
    for (const Token& t : s->tokens) {
        if (t.kind == Token::Text)
            out += text;
        else if (t.kind == Token::Literal)
            out += t.text;
    }
    return out;
}

} // namespace tw::xlsx
