// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSource.h"

#include "office/OfficePieces.h"

namespace tw {

namespace {

const char* const kSourceExtensions[] = {".PAS", ".DPR", ".DPK", ".DFM", ".XFM",
                                         ".C",   ".CPP", ".PHP", ".JAVA", ".JS"};
constexpr int kPascalExtensions = 5;  // the first five use the Pascal delimiters

struct Delimiter {
    QStringView open;
    QStringView close;  // empty: the end of the line closes
    bool isString;
};

const Delimiter kPascal[] = {
    {u"'", u"'", true}, {u"{", u"}", false}, {u"(*", u"*)", false}, {u"//", u"", false}};
const Delimiter kC[] = {{u"\"", u"\"", true}, {u"//", u"", false}, {u"/*", u"*/", false}};

// The end of a line comment: a carriage return, or a line feed alone (files written here end
// their lines with a line feed only).
qsizetype findLineEnd(QStringView s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (s[i] == u'\r' || s[i] == u'\n')
            return i;
    return -1;
}

template <size_t N>
void scan(QString& res, QStringView s, const Delimiter (&delims)[N], bool pascal, int& usefullChars,
          const SourceTextOptions& options)
{
    const qsizetype n = s.size();
    // Next occurrence of each opening from the current position on; -1 none, -2 not looked up.
    // Cached so that a delimiter absent from the rest of the text is not searched for again.
    qsizetype next[N];
    for (qsizetype& p : next)
        p = -2;
    qsizetype pos = 0;
    while (pos < n) {
        int best = -1;
        for (size_t k = 0; k < N; ++k) {
            if (next[k] == -2 || (next[k] >= 0 && next[k] < pos)) {
                next[k] = s.indexOf(delims[k].open, pos);
                // Pascal: an opening that is the very last thing in the text does not count.
                if (pascal && next[k] >= 0 && next[k] + delims[k].open.size() == n)
                    next[k] = -1;
            }
            if (next[k] >= 0 && (best < 0 || next[k] < next[best]))
                best = int(k);
        }
        if (best < 0)
            break;
        const Delimiter& d = delims[best];
        pos = next[best] + d.open.size();
        QStringView piece;
        const qsizetype close = d.close.isEmpty() ? findLineEnd(s, pos) : s.indexOf(d.close, pos);
        if (close >= 0) {
            piece = s.mid(pos, close - pos);
            pos = close + (d.close.isEmpty() ? 1 : d.close.size());
            // Pascal line comments take the character after the carriage return along.
            if (pascal && d.close.isEmpty() && s[close] == u'\r')
                ++pos;
        } else if (pascal || d.close.isEmpty()) {
            // Unterminated in Pascal, or a line comment on the last line: the rest is the piece.
            piece = s.mid(pos);
            pos = n;
        } else {
            break;  // an unterminated C string or block comment yields nothing
        }
        if (d.isString ? options.strings : options.comments) {
            res += piece;
            AppendSeparator(res, usefullChars);
        }
    }
}

} // namespace

int IsProgramSourceExtension(const QString& ext)
{
    const QString upper = ext.toUpper();
    for (int i = 0; i < int(std::size(kSourceExtensions)); ++i)
        if (upper == QLatin1String(kSourceExtensions[i]))
            return i + 1;
    return 0;
}

QStringList ProgramSourceExtensions()
{
    QStringList out;
    for (const char* e : kSourceExtensions)
        out << QLatin1String(e);
    return out;
}

void ExtractTextFromProgramSource(QString& res, QStringView s, const QString& ext, int& usefullChars,
                                  const SourceTextOptions& options)
{
    if (s.isEmpty())
        return;
    const int position = IsProgramSourceExtension(ext);
    if (position >= 1 && position <= kPascalExtensions)
        scan(res, s, kPascal, true, usefullChars, options);
    else
        scan(res, s, kC, false, usefullChars, options);
}

} // namespace tw
