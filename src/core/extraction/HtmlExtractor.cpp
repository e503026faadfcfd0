#include "HtmlExtractor.h"

#include "HtmlEntities.h"
#include "SoftHyphens.h"
#include "batch/BatchContext.h"
#include "io/LargeBuffer.h"
#include "io/TextFile.h"

#include <new>


namespace tw {

namespace {

// The scan compares tag names with the lower-cased input; only ASCII letters and the dotted
// capital I (whose lower case is a plain i) can lower-case into the names looked for.
inline char16_t lowerForTagName(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    return c == 0x0130 ? u'i' : c;
}

// True when the n characters at p equal the lower-case ASCII text lit after lower-casing.
inline bool matchesLower(const char16_t* p, const char* lit, qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k)
        if (lowerForTagName(p[k]) != char16_t(lit[k]))
            return false;
    return true;
}

template <size_t N>
inline bool startsWithAt(const char16_t* s, qsizetype i, qsizetype n, const char (&lit)[N])
{
    constexpr qsizetype len = qsizetype(N) - 1;
    return n - i >= len && matchesLower(s + i, lit, len);
}

template <size_t N>
inline bool endsWithAt(const char16_t* s, qsizetype i, const char (&lit)[N])
{
    constexpr qsizetype len = qsizetype(N) - 1;
    return i + 1 >= len && matchesLower(s + i + 1 - len, lit, len);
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
template <size_t N>
inline bool tagAt(const char16_t* s, qsizetype i, qsizetype n, const char (&lit)[N])
{
    constexpr qsizetype len = qsizetype(N) - 1;
    return n - i > len && matchesLower(s + i, lit, len) && isTagNameEnd(s[i + len]);
}

qsizetype findCommentEnd(const char16_t* s, qsizetype from, qsizetype n)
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
    {
    }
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

} // namespace

namespace {

// The scan. With Convert, entity decoding and folding are done on the output as it is written,
// which gives the same text as running them as passes of their own afterwards: a reference is
// decoded only when the text between the last "&" and a ";" is a table name (at most eight
// letters and digits, so the 20-character window never matters), and neither decoding nor the
// scan's own decisions depend on line breaks that folding removes.
template <bool Convert>
QString scan(QStringView markup)
{
    const char16_t* s = markup.utf16();
    const qsizetype n = markup.size();
    // The output never exceeds 1.5 times the input: a break of two characters is written for a
    // ">" only after at least one visible character, and "<br" adds two for at least four.
    Writer out(n + n / 2 + 4);
    bool inTag = false;
    bool inScript = false;
    qsizetype tagStart = -1;  // the "<" of the tag being read
    bool pendingBreak = false;  // visible text was written since the last break
    int depth = 0;
    char16_t* amp = nullptr;  // Convert: the last "&" written that a ";" may still close

    auto putBreak = [&out]() {
        if (!Convert || !out.endsWithBreak())
            out.putBreak();
    };

    for (qsizetype i = 0; i < n; ++i) {
        // Runs of characters that change nothing: inside tags and scripts everything but "<" and
        // ">" is dropped; in running text everything but those and line breaks is copied.
        if (inTag || inScript) {
            while (i < n && s[i] != u'<' && s[i] != u'>')
                ++i;
        } else {
            char16_t* o = out.position();
            bool visible = false;
            for (char16_t c; i < n && (c = s[i]) != u'<' && c != u'>' && c != u'\r' && c != u'\n'
                             && (!Convert || (c != u'&' && c != u';'));
                 ++i) {
                *o++ = c;
                visible = visible || !isControl(c);
            }
            out.advanceTo(o);
            pendingBreak = pendingBreak || visible;
        }
        if (i >= n)
            break;
        const char16_t c = s[i];
        if (c == u'<') {
            if (n - i >= 4 && s[i + 1] == u'!' && s[i + 2] == u'-' && s[i + 3] == u'-') {
                const qsizetype end = findCommentEnd(s, i + 4, n);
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
                && (endTag || endsWithAt(s, i, "/script>") || endsWithAt(s, i, " script>") || endsWithAt(s, i, "/style>")
                    || endsWithAt(s, i, " style>"))) {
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
    return out.take();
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

} // namespace

QString StripHtmlMarkup(QStringView markup)
{
    return scan<false>(markup);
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
    QString text = scan<true>(markup);
    DropSoftHyphens(text);  // "&shy;" and U+00AD alike
    return text;
}

void HtmlReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    try {
        QString markup;
        QString error;
        if (!LoadWideStringFromFile(path, markup, &error)) {
            res.clear();
            ctx.failSilently(QStringLiteral("Failed to open HTML file. ") + error);
            return;
        }
        // The separator goes in front of the text, which is then moved (not copied) into an
        // empty res.
        QString text = HtmlToPlainText(std::move(markup));
        text.prepend(QStringView(u"\0 ", 2));
        usefullChars += 2;
        res += text;
    } catch (const std::bad_alloc&) {
        res.clear();
        ctx.failSilently(notEnoughMemoryReason());
    }
}

} // namespace tw
