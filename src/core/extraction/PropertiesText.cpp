// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PropertiesText.h"

#include "UnitText.h"
#include "io/FileBytes.h"

#include <QStringDecoder>

#include <cctype>

namespace tw {

namespace {

// Space, tab and form feed: the blanks that lead a line and may sit around the separator; line
// breaks never get here because lines are split first.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f';
}

}  // namespace

bool GetPropertiesText(QStringView text, UnitWriter& out, QString* error)
{
    qsizetype pos = 0;
    int lineNumber = 0;
    // Yields the next physical line without its break; after a final break it yields one more,
    // empty line, which the blank-line test then skips.
    const auto nextLine = [&](QStringView& line) {
        if (pos > text.size())
            return false;
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        line = text.mid(pos, end - pos);
        // A carriage return and line feed pair counts as one break, a lone one of either as one:
        // for "a\r\nb" end is 1 and pos becomes 3.
        pos = end + (end + 1 < text.size() && text.at(end) == u'\r' && text.at(end + 1) == u'\n' ? 2 : 1);
        ++lineNumber;
        return true;
    };
    // Backslashes pair up as escapes, so only an odd trailing run continues the line: one or three
    // trailing backslashes go on, two are an escaped backslash.
    const auto endsContinued = [](QStringView line) {
        qsizetype slashes = 0;
        while (slashes < line.size() && line.at(line.size() - 1 - slashes) == u'\\')
            ++slashes;
        return slashes % 2 == 1;
    };
    QStringView line;
    while (nextLine(line)) {
        qsizetype i = 0;
        while (i < line.size() && isBlank(line.at(i)))
            ++i;
        // Blank lines and lines whose first non-blank is # or ! are comments; continuation lines
        // are read in the loop below, so they are never taken for comments.
        if (i == line.size() || line.at(i) == u'#' || line.at(i) == u'!')
            continue;
        // The logical line: a line ending in an odd number of backslashes goes on in the next,
        // whose leading blanks are dropped.
        QString logical = line.mid(i).toString();
        const int firstLine = lineNumber;
        while (endsContinued(logical)) {
            // Drops the continuing backslash; at the end of the text the logical line simply stops
            // there.
            logical.chop(1);
            QStringView more;
            if (!nextLine(more))
                break;
            qsizetype k = 0;
            while (k < more.size() && isBlank(more.at(k)))
                ++k;
            logical += more.mid(k);
        }
        // The key ends at the first unescaped '=', ':' or blank; then blanks, one '=' or ':', blanks.
        qsizetype k = 0;
        // A backslash skips the character after it, so an escaped = or : stays in the key.
        for (; k < logical.size(); ++k) {
            const QChar c = logical.at(k);
            if (c == u'\\')
                ++k;
            else if (c == u'=' || c == u':' || isBlank(c))
                break;
        }
        while (k < logical.size() && isBlank(logical.at(k)))
            ++k;
        // Only one separator is taken: in "k = = v" the value is "= v".
        if (k < logical.size() && (logical.at(k) == u'=' || logical.at(k) == u':'))
            ++k;
        while (k < logical.size() && isBlank(logical.at(k)))
            ++k;
        QString value;
        value.reserve(logical.size() - k);
        for (; k < logical.size(); ++k) {
            QChar c = logical.at(k);
            if (c != u'\\' || k + 1 == logical.size()) {
                value += c;
                continue;
            }
            c = logical.at(++k);
            switch (c.unicode()) {
            case u't': value += u'\t'; break;
            case u'n': value += u'\n'; break;
            case u'r': value += u'\r'; break;
            case u'f': value += u'\f'; break;
            case u'u': {
                bool ok = k + 4 < logical.size();
                for (qsizetype h = k + 1; ok && h <= k + 4; ++h)
                    ok = isxdigit(logical.at(h).unicode() < 128 ? logical.at(h).toLatin1() : 'g');
                const ushort code = ok ? logical.mid(k + 1, 4).toUShort(nullptr, 16) : 0;
                if (!ok) {
                    *error = QStringLiteral("line %1: malformed \\uXXXX escape").arg(firstLine);
                    return false;
                }
                value += QChar(code);
                k += 4;
                break;
            }
            // Any other escaped character stands for itself, so a backslash before =, :, # or
            // another backslash yields just that character.
            default: value += c;
            }
        }
        // One unit per logical line that is not a comment, even when its value is empty.
        out.add(value);
    }
    return true;
}

void PropertiesReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // A leading UTF-8 byte-order mark is dropped; if the rest is not valid UTF-8, the whole of it
    // is read again as Latin-1.
    readUnits(path, res, usefullChars, ctx, [](QByteArrayView data, UnitWriter& out, QString* error) {
        if (data.startsWith("\xEF\xBB\xBF"))
            data = data.sliced(3);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(data);
        if (utf8.hasError())
            text = QString::fromLatin1(data);
        return GetPropertiesText(text, out, error);
    });
}

}  // namespace tw
