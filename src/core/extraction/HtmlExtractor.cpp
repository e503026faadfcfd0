#include "HtmlExtractor.h"

#include "HtmlEntities.h"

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

qsizetype findCommentEnd(const char16_t* s, qsizetype from, qsizetype n)
{
    for (qsizetype j = from; j + 2 < n; ++j)
        if (s[j] == u'-' && s[j + 1] == u'-' && s[j + 2] == u'>')
            return j;
    return -1;
}

// Keeps text pointing at a buffer written through a raw pointer, then trims it to size.
class Writer {
public:
    explicit Writer(qsizetype capacity) : m_text(capacity, Qt::Uninitialized), m_out(reinterpret_cast<char16_t*>(m_text.data())) {}
    void put(char16_t c) { *m_out++ = c; }
    void putBreak()
    {
        *m_out++ = u'\r';
        *m_out++ = u'\n';
    }
    bool endsWithBreak() const
    {
        const char16_t* begin = reinterpret_cast<const char16_t*>(m_text.constData());
        return m_out - begin >= 2 && m_out[-2] == u'\r' && m_out[-1] == u'\n';
    }
    QString take()
    {
        m_text.truncate(m_out - reinterpret_cast<const char16_t*>(m_text.constData()));
        return std::move(m_text);
    }

private:
    QString m_text;
    char16_t* m_out;
};

} // namespace

QString StripHtmlMarkup(QStringView markup)
{
    const char16_t* s = markup.utf16();
    const qsizetype n = markup.size();
    // The output never exceeds 1.5 times the input: a break of two characters is written for a
    // ">" only after at least one visible character, and "<br" adds two for at least four.
    Writer out(n + n / 2 + 4);
    bool inTag = false;
    bool inScript = false;
    bool pendingBreak = false;  // visible text was written since the last break
    int depth = 0;

    for (qsizetype i = 0; i < n; ++i) {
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
            if (startsWithAt(s, i, n, "<br>") || startsWithAt(s, i, n, "<br/") || startsWithAt(s, i, n, "<br ")) {
                out.putBreak();
            } else if (startsWithAt(s, i, n, "<script>") || startsWithAt(s, i, n, "<script ")
                       || startsWithAt(s, i, n, "<style>") || startsWithAt(s, i, n, "<style ")) {
                inScript = true;
                ++depth;
            }
        } else if (c == u'>') {
            inTag = false;
            if (inScript
                && (endsWithAt(s, i, "/script>") || endsWithAt(s, i, " script>") || endsWithAt(s, i, "/style>")
                    || endsWithAt(s, i, " style>"))) {
                if (depth > 0)
                    --depth;
                inScript = depth > 0;
            }
            if (pendingBreak) {
                pendingBreak = false;
                out.putBreak();
            }
        } else if (!inTag && !inScript) {
            if (c == u'\r' || c == u'\n') {
                if (pendingBreak) {
                    out.put(u' ');
                    if (i + 1 < n && s[i + 1] == u'\n')
                        ++i;
                }
            } else {
                out.put(c);
                if (!pendingBreak && !isControl(c))
                    pendingBreak = true;
            }
        }
    }
    return out.take();
}

namespace {

// Decodes entities and folds runs of "\r\n" into one in the same pass. The reference window is
// measured on the unfolded text, as decoding comes before folding.
QString decode(QStringView text, bool fold)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    Writer out(n);
    constexpr qsizetype kWindow = 20;  // a ";" must follow within this many characters
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == u'&') {
            const qsizetype last = qMin(n - 1, i + kWindow);
            qsizetype semi = -1;
            for (qsizetype j = i + 1; j <= last; ++j) {
                if (s[j] == u';') {
                    semi = j;
                    break;
                }
            }
            if (semi > 0) {
                const QStringView name(s + i + 1, semi - i - 1);
                if (name == u"nbsp") {
                    out.put(u' ');
                    i = semi;
                    continue;
                }
                if (const char16_t ch = LookupHtmlEntity(name)) {
                    out.put(ch);
                    i = semi;
                    continue;
                }
            }
            out.put(c);
        } else if (fold && c == u'\r' && i + 1 < n && s[i + 1] == u'\n') {
            if (!out.endsWithBreak())
                out.putBreak();
            ++i;
        } else {
            out.put(c);
        }
    }
    return out.take();
}

} // namespace

QString DecodeHtmlEntities(QStringView text)
{
    return decode(text, false);
}

QString HtmlToPlainText(QString markup)
{
    QString stripped = StripHtmlMarkup(markup);
    markup = QString();  // free the markup before the next pass
    return decode(stripped, true);
}

} // namespace tw
