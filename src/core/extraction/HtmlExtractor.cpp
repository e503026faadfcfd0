// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlExtractor.h"

#include "HtmlEntities.h"
#include "SoftHyphens.h"
#include "batch/BatchContext.h"
#include "io/DeclaredCharset.h"
#include "io/FileBytes.h"
#include "io/LargeBuffer.h"
#include "io/TextFile.h"

#include <new>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tw {

namespace {

// The markup is read either as UTF-16 code units or, straight from an HTML file, as UTF-8 bytes
// decoded where they are written. Every character the scan looks at ("<", ">", "&", ";", line
// breaks, tag names) is ASCII; in UTF-8 those bytes never occur inside a multi-byte sequence.
using Byte = unsigned char;

// The scan compares tag names with the lower-cased input; only ASCII letters and the dotted
// capital I (whose lower case is a plain i) can lower-case into the names looked for.
inline char16_t lowerForTagName(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    return c == 0x0130 ? u'i' : c;
}

// The position after lit (lower-case ASCII, len characters) when the input at i equals it after
// lower-casing, else -1.
qsizetype matchLower(const char16_t* s, qsizetype i, qsizetype n, const char* lit, qsizetype len)
{
    if (n - i < len)
        return -1;
    for (qsizetype k = 0; k < len; ++k)
        if (lowerForTagName(s[i + k]) != char16_t(lit[k]))
            return -1;
    return i + len;
}

qsizetype matchLower(const Byte* s, qsizetype i, qsizetype n, const char* lit, qsizetype len)
{
    for (qsizetype k = 0; k < len; ++k) {
        if (i >= n)
            return -1;
        if (s[i] == 0xC4 && i + 1 < n && s[i + 1] == 0xB0) {  // the dotted capital I
            if (lit[k] != 'i')
                return -1;
            i += 2;
        } else if (lowerForTagName(s[i++]) != char16_t(lit[k])) {
            return -1;
        }
    }
    return i;
}

// True when the len characters ending at i (inclusive) equal lit after lower-casing.
bool matchLowerBefore(const char16_t* s, qsizetype i, const char* lit, qsizetype len)
{
    if (i + 1 < len)
        return false;
    for (qsizetype k = 0; k < len; ++k)
        if (lowerForTagName(s[i + 1 - len + k]) != char16_t(lit[k]))
            return false;
    return true;
}

bool matchLowerBefore(const Byte* s, qsizetype i, const char* lit, qsizetype len)
{
    for (qsizetype k = len - 1; k >= 0; --k) {
        if (i < 0)
            return false;
        if (s[i] == 0xB0 && i > 0 && s[i - 1] == 0xC4) {
            if (lit[k] != 'i')
                return false;
            i -= 2;
        } else if (lowerForTagName(s[i--]) != char16_t(lit[k])) {
            return false;
        }
    }
    return true;
}

template <typename Unit, size_t N>
inline bool startsWithAt(const Unit* s, qsizetype i, qsizetype n, const char (&lit)[N])
{
    return matchLower(s, i, n, lit, qsizetype(N) - 1) >= 0;
}

template <typename Unit, size_t N> inline bool endsWithAt(const Unit* s, qsizetype i, const char (&lit)[N])
{
    return matchLowerBefore(s, i, lit, qsizetype(N) - 1);
}

// Control characters by character type: the C0 and C1 ranges and DEL.
inline bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

inline bool isTagNameEnd(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'/' || c == u'>';
}

// True when a tag named lit (lower case) starts at i: "<" + name + white space, "/" or ">".
template <typename Unit, size_t N> inline bool tagAt(const Unit* s, qsizetype i, qsizetype n, const char (&lit)[N])
{
    const qsizetype end = matchLower(s, i, n, lit, qsizetype(N) - 1);
    return end >= 0 && end < n && isTagNameEnd(s[end]);
}

// The length of the well-formed UTF-8 sequence at i and its code point; 0 for an ill-formed one
// or a noncharacter (the file then goes to the text file decoder, which judges it as a whole).
int decodeUtf8(const Byte* s, qsizetype i, qsizetype n, char32_t& cp)
{
    const Byte b = s[i];
    int need;
    Byte lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (n - i <= need || s[i + 1] < lo || s[i + 1] > hi)
        return 0;
    for (int k = 1; k <= need; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if ((cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE)
        return 0;
    return need + 1;
}

// Moves i past the character at i; false when it is not well-formed.
inline bool stepOver(const Byte* s, qsizetype& i, qsizetype n)
{
    if (s[i] < 0x80) {
        ++i;
        return true;
    }
    char32_t cp;
    const int len = decodeUtf8(s, i, n, cp);
    i += len;
    return len > 0;
}

bool isValidUtf8(const Byte* s, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to;)
        if (!stepOver(s, i, to))
            return false;
    return true;
}

template <typename Unit> qsizetype findCommentEnd(const Unit* s, qsizetype from, qsizetype n)
{
    for (qsizetype j = from; j + 2 < n; ++j)
        if (s[j] == u'-' && s[j + 1] == u'-' && s[j + 2] == u'>')
            return j;
    return -1;
}

// Writes into a QString through a raw pointer, then trims it to size.
class Writer {
public:
    explicit Writer(qsizetype capacity)
        : m_text(UninitializedText(capacity)), m_begin(reinterpret_cast<char16_t*>(m_text.data())), m_out(m_begin)
    { }
    void put(char16_t c) { *m_out++ = c; }
    void putBreak()
    {
        *m_out++ = u'\r';
        *m_out++ = u'\n';
    }
    bool endsWithBreak() const { return m_out - m_begin >= 2 && m_out[-2] == u'\r' && m_out[-1] == u'\n'; }
    char16_t* position() { return m_out; }
    void advanceTo(char16_t* p) { m_out = p; }
    QString take()
    {
        m_text.truncate(m_out - m_begin);
        return std::move(m_text);
    }

private:
    QString m_text;
    char16_t* m_begin;
    char16_t* m_out;
};

// Runs of characters that change nothing. skipRun: inside tags and scripts everything but "<"
// and ">" is dropped. copyRun: in running text everything but those, line breaks and (with
// Convert) "&" and ";" is copied; visible tells whether a character other than a control was.
// Both return false on ill-formed UTF-8.
bool skipRun(const char16_t* s, qsizetype& i, qsizetype n)
{
    while (i < n && s[i] != u'<' && s[i] != u'>')
        ++i;
    return true;
}

template <bool Convert> bool copyRun(const char16_t* s, qsizetype& i, qsizetype n, char16_t*& o, bool& visible)
{
    for (char16_t c;
         i < n && (c = s[i]) != u'<' && c != u'>' && c != u'\r' && c != u'\n' && (!Convert || (c != u'&' && c != u';'));
         ++i) {
        *o++ = c;
        visible = visible || !isControl(c);
    }
    return true;
}

bool skipRun(const Byte* s, qsizetype& i, qsizetype n)
{
    while (i < n) {
#ifdef __SSE2__
        // Sixteen bytes at a time while none of them is "<", ">" or part of a multi-byte sequence.
        while (n - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i tag =
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
            const int mask = _mm_movemask_epi8(_mm_or_si128(tag, v));
            if (mask) {
                i += qCountTrailingZeroBits(uint(mask));
                break;
            }
            i += 16;
        }
        if (i >= n)
            break;
#endif
        if (s[i] == '<' || s[i] == '>')
            break;
        if (!stepOver(s, i, n))
            return false;
    }
    return true;
}

template <bool Convert> bool copyRun(const Byte* s, qsizetype& i, qsizetype n, char16_t*& o, bool& visible)
{
    char32_t cp;
    while (i < n) {
#ifdef __SSE2__
        // Sixteen printable ASCII characters at a time, none of them one the scan stops at; the
        // output has room for sixteen more than it needs.
        while (n - i >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // Below 0x20 as signed bytes: the C0 controls (line breaks included) and every byte
            // of a multi-byte sequence.
            __m128i stop = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
            stop = _mm_or_si128(
                stop, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('>'))));
            if (Convert)
                stop = _mm_or_si128(
                    stop, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8(';'))));
            const int mask = _mm_movemask_epi8(stop);
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            const int plain = mask ? int(qCountTrailingZeroBits(uint(mask))) : 16;
            o += plain;
            i += plain;
            visible = visible || plain > 0;
            if (mask)
                break;
        }
        if (i >= n)
            break;
#endif
        const Byte b = s[i];
        if (b < 0x80) {
            if (b == '<' || b == '>' || b == '\r' || b == '\n' || (Convert && (b == '&' || b == ';')))
                break;
            *o++ = b;
            visible = visible || !isControl(b);
            ++i;
            continue;
        }
        const int len = decodeUtf8(s, i, n, cp);
        if (!len)
            return false;
        i += len;
        if (cp > 0xFFFF) {
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
        } else {
            *o++ = char16_t(cp);
        }
        visible = visible || !isControl(char16_t(cp));
    }
    return true;
}

}  // namespace

namespace {

// The scan, after prefix. With Convert, entity decoding and folding are done on the output as
// it is written, which gives the same text as running them as passes of their own afterwards: a
// reference is decoded only when the text between the last "&" and a ";" is a table name (at
// most eight letters and digits, so the 20-character window never matters), and neither
// decoding nor the scan's own decisions depend on line breaks that folding removes. False (for
// UTF-8 input only) when the input is not well-formed UTF-8.
template <bool Convert, typename Unit> bool scan(const Unit* s, qsizetype n, QStringView prefix, QString& result)
{
    // The output never exceeds 1.5 times the input: a break of two characters is written for a
    // ">" only after at least one visible character, and "<br" adds two for at least four. A
    // UTF-8 sequence never gives more UTF-16 code units than it has bytes. Sixteen more for the
    // block copies.
    Writer out(prefix.size() + n + n / 2 + 4 + 16);
    for (QChar c : prefix)
        out.put(c.unicode());
    bool inTag = false;
    bool inScript = false;
    qsizetype tagStart = -1;    // the "<" of the tag being read
    bool pendingBreak = false;  // visible text was written since the last break
    int depth = 0;
    char16_t* amp = nullptr;  // Convert: the last "&" written that a ";" may still close

    auto putBreak = [&out]() {
        if (!Convert || !out.endsWithBreak())
            out.putBreak();
    };

    for (qsizetype i = 0; i < n; ++i) {
        if (inTag || inScript) {
            if (!skipRun(s, i, n))
                return false;
        } else {
            char16_t* o = out.position();
            bool visible = false;
            const bool ok = copyRun<Convert>(s, i, n, o, visible);
            out.advanceTo(o);
            if (!ok)
                return false;
            pendingBreak = pendingBreak || visible;
        }
        if (i >= n)
            break;
        const char16_t c = s[i];
        if (c == u'<') {
            if (n - i >= 4 && s[i + 1] == u'!' && s[i + 2] == u'-' && s[i + 3] == u'-') {
                const qsizetype end = findCommentEnd(s, i + 4, n);
                if constexpr (std::is_same_v<Unit, Byte>) {
                    if (!isValidUtf8(s, i + 4, end < 0 ? n : end))
                        return false;
                }
                if (end < 0)
                    break;  // an unterminated comment hides the rest of the page
                i = end + 2;
                continue;
            }
            inTag = true;
            tagStart = i;
            if (startsWithAt(s, i, n, "<br>") || startsWithAt(s, i, n, "<br/") || startsWithAt(s, i, n, "<br ")) {
                putBreak();
            } else if (tagAt(s, i, n, "<script") || tagAt(s, i, n, "<style")) {
                inScript = true;
                ++depth;
            }
        } else if (c == u'>') {
            // End tags may carry white space or attributes before their ">": "</script >".
            const bool endTag = inTag && (tagAt(s, tagStart, n, "</script") || tagAt(s, tagStart, n, "</style"));
            inTag = false;
            if (inScript
                && (endTag || endsWithAt(s, i, "/script>") || endsWithAt(s, i, " script>")
                    || endsWithAt(s, i, "/style>") || endsWithAt(s, i, " style>"))) {
                if (depth > 0)
                    --depth;
                inScript = depth > 0;
            }
            if (pendingBreak) {
                pendingBreak = false;
                putBreak();
            }
        } else if (c == u'\r' || c == u'\n') {
            // A line break in running text (the run above stopped at it).
            if (pendingBreak) {
                out.put(u' ');
                if (i + 1 < n && s[i + 1] == u'\n')
                    ++i;
            }
        } else if (c == u'&') {  // Convert only, in running text
            amp = out.position();
            out.put(c);
            pendingBreak = true;
        } else {  // ";", Convert only, in running text
            pendingBreak = true;
            if (amp) {
                const QStringView name(amp + 1, out.position() - amp - 1);
                const char16_t ch = name == u"nbsp" ? u' ' : LookupHtmlEntity(name);
                if (ch) {
                    out.advanceTo(amp);
                    out.put(ch);
                    amp = nullptr;
                    continue;
                }
            }
            amp = nullptr;  // a later ";" never closes an earlier "&"
            out.put(c);
        }
    }
    result = out.take();
    if (Convert)
        DropSoftHyphens(result, prefix.size());  // "&shy;" and U+00AD alike
    return true;
}

template <bool Convert> QString scanText(QStringView markup, QStringView prefix = {})
{
    QString text;
    scan<Convert>(markup.utf16(), markup.size(), prefix, text);
    return text;
}

// Entity decoding as a pass of its own, in place (the text only shrinks; reading stays ahead of
// writing).
void decodeInPlace(QString& text)
{
    const qsizetype n = text.size();
    char16_t* const s = reinterpret_cast<char16_t*>(text.data());
    constexpr qsizetype kWindow = 20;  // a ";" must follow within this many characters
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == u'&') {
            const qsizetype last = qMin(n - 1, i + kWindow);
            qsizetype semi = -1;
            for (qsizetype k = i + 1; k <= last; ++k) {
                if (s[k] == u';') {
                    semi = k;
                    break;
                }
            }
            if (semi > 0) {
                const QStringView name(s + i + 1, semi - i - 1);
                const char16_t ch = name == u"nbsp" ? u' ' : LookupHtmlEntity(name);
                if (ch) {
                    s[w++] = ch;
                    i = semi;
                    continue;
                }
            }
        }
        s[w++] = c;
    }
    text.truncate(w);
}

}  // namespace

QString StripHtmlMarkup(QStringView markup)
{
    return scanText<false>(markup);
}

QString DecodeHtmlEntities(QStringView text)
{
    QString result = text.toString();
    decodeInPlace(result);
    return result;
}

QString FoldLineBreaks(QString text)
{
    const QLatin1String twice("\r\n\r\n");
    do
        text.replace(twice, QLatin1String("\r\n"));
    while (text.contains(twice));
    return text;
}

QString HtmlToPlainText(QString markup)
{
    return scanText<true>(markup);
}

QString HtmlFileText(const char* data, qsizetype size)
{
    const QStringView separator(u"\0 ", 2);
    const Byte* bytes = reinterpret_cast<const Byte*>(data);
    const bool utf16 = size >= 3 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
    const bool bom = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const qsizetype skip = bom ? 3 : 0;
    // A second byte-order mark is left to the text file decoder, as is everything but UTF-8.
    const bool twoBoms = bom && size >= 6 && bytes[3] == 0xEF && bytes[4] == 0xBB && bytes[5] == 0xBF;
    QString text;
    if (!utf16 && !twoBoms && scan<true>(bytes + skip, size - skip, separator, text))
        return text;
    // Not UTF-8 and no byte-order mark: an 8-bit page read by the character set it declares.
    if (!utf16 && !bom) {
        QString decoded;
        if (DecodeCharset(DeclaredCharset(data, size), data, size, decoded))
            return scanText<true>(decoded, separator);
    }
    return scanText<true>(DecodeTextBytes(data, size), separator);
}

void HtmlReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    try {
        FileBytes file;
        QString error;
        if (!file.open(path, &error)) {
            res.clear();
            ctx.failSilently(QStringLiteral("Failed to open HTML file. ") + error);
            return;
        }
        // Moved (not copied) into an empty res.
        res += HtmlFileText(file.data(), file.size());
        usefullChars += 2;
    } catch (const std::bad_alloc&) {
        res.clear();
        ctx.failSilently(notEnoughMemoryReason());
    }
}

}  // namespace tw
