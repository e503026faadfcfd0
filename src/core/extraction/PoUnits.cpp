// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// gettext PO and POT files, read line by line in pieces. The header entry gives the charset of
// the entries after it; escapes are decoded before the bytes are.
#include "TranslationParsers.h"

#include <QIODevice>
#include <QStringDecoder>

#include <cctype>
#include <cstring>

namespace tw {

namespace {

// One entry's strings as raw bytes, still in the file's charset and with escapes already decoded.
// They are only decoded to text in flush.
struct Entry {
    std::string context, id, plural;
    std::vector<std::string> forms;  // msgstr, or msgstr[0], msgstr[1]...
    bool hasContext = false, hasId = false, fuzzy = false, obsolete = false;
    qint64 line = 0;

    // Only a keyword starts an entry; comments and flags alone do not.
    bool started() const { return hasContext || hasId || !forms.empty(); }
    void clear()
    {
        context.clear();
        id.clear();
        plural.clear();
        forms.clear();
        hasContext = hasId = fuzzy = obsolete = false;
        line = 0;
    }
};

bool isBlank(std::string_view s)
{
    for (char c : s)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// Only spaces and tabs are removed; a trailing "\r" is stripped by line() before this is called.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The value of "charset=" in the header's Content-Type line.
QByteArray headerCharset(const std::string& header)
{
    // Takes the first "charset=" anywhere in the header string. The value runs up to a newline,
    // ';' or space, so "text/plain; charset=ISO-8859-1\n" gives "ISO-8859-1".
    const size_t at = header.find("charset=");
    if (at == std::string::npos)
        return {};
    size_t end = at + 8;
    while (end < header.size() && header[end] != '\n' && header[end] != ';' && header[end] != ' ')
        ++end;
    return QByteArray(header.data() + at + 8, qsizetype(end - at - 8));
}

// Line-fed state machine. m_entry gathers the current entry and m_field points at the string that
// continuation lines append to. flush turns a finished entry into a unit and passes it to the
// handler, except for a leading header entry, which only sets the decoder. Call line() for each
// line, then end() once.
class PoParser {
public:
    PoParser(const TranslationUnitHandler& onUnit, TranslationParts parts) : m_onUnit(onUnit), m_parts(parts) { }

    // One line without its line end; false on a syntax error (error() says where).
    bool line(std::string_view s)
    {
        // Every line passed in is counted, so error messages can give line numbers.
        ++m_line;
        if (!s.empty() && s.back() == '\r')
            s.remove_suffix(1);
        if (isBlank(s))
            return flush();
        bool obsolete = false;
        // After "#~", obsolete lines are parsed like normal ones. Previous-string lines ("#~|")
        // and "#~ #" comments are skipped.
        if (s.size() >= 2 && s[0] == '#' && s[1] == '~') {
            s.remove_prefix(2);
            s = trimmed(s);
            if (s.empty() || s[0] == '|' || s[0] == '#')
                return true;  // the previous strings of an obsolete entry
            obsolete = true;
        } else if (!s.empty() && s[0] == '#') {
            // A comment starts the next entry.
            if (!m_entry.forms.empty() && !flush())
                return false;
            if (s.size() >= 2 && s[1] == ',')
                readFlags(s.substr(2));
            return true;
        }
        s = trimmed(s);
        // s cannot be empty here, because blank lines have already returned through flush.
        if (s[0] == '"') {
            if (!m_field)
                return fail(QStringLiteral("a string without a keyword"));
            return readString(s, *m_field);
        }
        size_t keywordEnd = 0;
        while (keywordEnd < s.size() && s[keywordEnd] != ' ' && s[keywordEnd] != '\t' && s[keywordEnd] != '"')
            ++keywordEnd;
        const std::string_view keyword = s.substr(0, keywordEnd);
        const std::string_view rest = trimmed(s.substr(keywordEnd));
        if (keyword == "msgctxt" || keyword == "msgid") {
            // A msgid after a msgstr, or a msgctxt after a msgid, starts a new entry even without
            // a blank line in between.
            if ((!m_entry.forms.empty() || (keyword == "msgctxt" && m_entry.hasId)) && !flush())
                return false;
            if (!m_entry.started())
                m_entry.line = m_line;
            // Obsolete is sticky: one "#~" keyword line marks the whole entry.
            m_entry.obsolete = m_entry.obsolete || obsolete;
            if (keyword == "msgctxt") {
                m_entry.hasContext = true;
                m_field = &m_entry.context;
            } else {
                if (m_entry.hasId)
                    return fail(QStringLiteral("a second msgid in one entry"));
                m_entry.hasId = true;
                m_field = &m_entry.id;
            }
        } else if (keyword == "msgid_plural") {
            if (!m_entry.hasId || !m_entry.forms.empty())
                return fail(QStringLiteral("msgid_plural without msgid"));
            m_field = &m_entry.plural;
        } else if (keyword.substr(0, 6) == "msgstr") {
            if (!m_entry.hasId)
                return fail(QStringLiteral("msgstr without msgid"));
            m_entry.forms.emplace_back();
            m_field = &m_entry.forms.back();
        } else {
            return fail(QStringLiteral("unknown keyword \"%1\"").arg(fromUtf8(keyword)));
        }
        // A keyword's first string must be on its own line; later strings come as continuation
        // lines.
        if (rest.empty() || rest[0] != '"')
            return fail(QStringLiteral("a keyword without its string"));
        return readString(rest, *m_field);
    }

    bool end() { return flush(); }
    bool stopped() const { return m_stopped; }
    const QString& error() const { return m_error; }

private:
    // Uses m_line as it stands. Some callers first set it to the entry's start, so the message
    // points there.
    bool fail(const QString& reason)
    {
        m_error = QStringLiteral("line %1: %2").arg(m_line).arg(reason);
        return false;
    }

    // Splits the flags on commas and trims each one, so "#, fuzzy, c-format" sets fuzzy.
    void readFlags(std::string_view flags)
    {
        while (!flags.empty()) {
            const size_t comma = flags.find(',');
            if (trimmed(flags.substr(0, comma)) == "fuzzy")
                m_entry.fuzzy = true;
            if (comma == std::string_view::npos)
                break;
            flags.remove_prefix(comma + 1);
        }
    }

    // A quoted string with its C escapes, appended to into.
    bool readString(std::string_view s, std::string& into)
    {
        // Starts after the opening quote; every caller has checked that s[0] is '"'.
        size_t i = 1;
        for (;;) {
            // A plain scan: find_first_of would search its set once for every byte.
            size_t stop = i;
            while (stop < s.size() && s[stop] != '"' && s[stop] != '\\')
                ++stop;
            // The line ended before a closing quote.
            if (stop == s.size())
                return fail(QStringLiteral("a string without its closing quote"));
            // Copies the plain run before the quote or backslash in one append.
            into.append(s.data() + i, stop - i);
            i = stop + 1;
            if (s[stop] == '"')
                break;
            if (i >= s.size())
                return fail(QStringLiteral("a string without its closing quote"));
            const char c = s[i++];
            switch (c) {
            case 'n': into += '\n'; break;
            case 't': into += '\t'; break;
            case 'r': into += '\r'; break;
            case 'a': into += '\a'; break;
            case 'b': into += '\b'; break;
            case 'f': into += '\f'; break;
            case 'v': into += '\v'; break;
            // Takes up to two hex digits. "\xFF" gives byte 255 ('F' | 0x20 is 'f', so 15 * 16 +
            // 15), "\x4g" gives byte 4 followed by 'g', and "\x" with no digit gives a zero byte.
            case 'x': {
                int value = 0, digits = 0;
                for (; i < s.size() && digits < 2 && std::isxdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
                    value = value * 16
                        + (std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : (s[i] | 0x20) - 'a' + 10);
                into += char(value);
                break;
            }
            default:
                // Takes up to three octal digits, the first already read, so "\101" gives 65.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int digits = 1; i < s.size() && digits < 3 && s[i] >= '0' && s[i] <= '7'; ++i, ++digits)
                        value = value * 8 + (s[i] - '0');
                    into += char(value);
                } else {
                    into += c;  // \" \\ and, leniently, any other character
                }
            }
        }
        // Only spaces and tabs may follow the closing quote.
        if (!isBlank(s.substr(i)))
            return fail(QStringLiteral("text after the closing quote"));
        return true;
    }

    // Without a decoder (no header, or a UTF-8 or ASCII charset), the bytes are read as UTF-8. The
    // Stateless flag makes each string decode on its own.
    QString decode(const std::string& s)
    {
        if (!m_decoder.isValid())
            return fromUtf8(s);
        return m_decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
    }

    // Ends the current entry. Called for a blank line, a new entry, a comment after msgstr, and
    // end(). It checks the entry, then either reads it as the header or passes it on as a unit.
    bool flush()
    {
        m_field = nullptr;
        // Once the handler has asked to stop, any later entries are dropped without checks.
        if (!m_entry.started() || m_stopped) {
            m_entry.clear();
            return true;
        }
        if (!m_entry.hasId)
            return fail(QStringLiteral("msgctxt without msgid"));
        if (m_entry.forms.empty()) {
            // The error points at the line where the entry began, not at the current line.
            m_line = m_entry.line;
            return fail(QStringLiteral("msgid without msgstr"));
        }
        // Only the very first entry can be the header, since m_first is cleared by any entry. It
        // needs an empty msgid, no msgctxt and no "#~"; it is consumed here and never passed on.
        if (m_first && m_entry.id.empty() && !m_entry.hasContext && !m_entry.obsolete) {
            m_first = false;
            const QByteArray charset = headerCharset(m_entry.forms.front()).trimmed();
            // A template's placeholder "CHARSET" and the common names need no decoder.
            if (!charset.isEmpty() && charset.compare("CHARSET", Qt::CaseInsensitive) != 0
                && charset.compare("UTF-8", Qt::CaseInsensitive) != 0
                && charset.compare("UTF8", Qt::CaseInsensitive) != 0
                && charset.compare("ASCII", Qt::CaseInsensitive) != 0) {
                m_decoder = QStringDecoder(charset.constData(), QStringConverter::Flag::Stateless);
                if (!m_decoder.isValid()) {
                    m_line = m_entry.line;
                    return fail(QStringLiteral("unknown encoding \"%1\"").arg(QString::fromLatin1(charset)));
                }
            }
            m_entry.clear();
            return true;
        }
        m_first = false;
        // One unit object is reused for all entries. The fields of parts that were not asked for
        // are never assigned here.
        TranslationUnit& u = m_unit;
        u.id = decode(m_entry.context);
        if (m_parts != TranslationParts::Target) {
            u.source = decode(m_entry.id);
            u.sourcePlural = decode(m_entry.plural);
        }
        u.targetPlurals.clear();
        // empty becomes true if any form is empty, including one plural form among several.
        bool empty = false;
        for (size_t i = 0; i < m_entry.forms.size(); ++i) {
            empty = empty || m_entry.forms[i].empty();
            if (m_parts == TranslationParts::Source)
                continue;
            if (i == 0)
                u.target = decode(m_entry.forms[i]);
            else
                u.targetPlurals << decode(m_entry.forms[i]);
        }
        // hasTarget is false only for a single empty msgstr. msgstr "" gives hasTarget false and
        // toTranslate true, while plural forms with an empty one keep hasTarget true.
        u.hasTarget = !(empty && m_entry.forms.size() == 1);
        u.state = m_entry.fuzzy ? QStringLiteral("fuzzy") : QString();
        u.obsolete = m_entry.obsolete;
        u.toTranslate = empty || m_entry.fuzzy;
        u.line = m_entry.line;
        m_entry.clear();
        // The handler returns false to stop. The parse then ends early but still counts as a
        // success.
        if (!m_onUnit(u))
            m_stopped = true;
        return true;
    }

    const TranslationUnitHandler& m_onUnit;
    TranslationParts m_parts;
    Entry m_entry;
    TranslationUnit m_unit;
    std::string* m_field = nullptr;  // where a continuation string goes
    QStringDecoder m_decoder;
    qint64 m_line = 0;
    bool m_first = true, m_stopped = false;
    QString m_error;
};

// Parses each complete line in data and sets used to the offset just after the last newline
// consumed. The unterminated tail is left for the caller to carry into the next read.
bool parseLines(PoParser& parser, const char* data, qsizetype size, qsizetype& used)
{
    qsizetype at = 0;
    while (at < size && !parser.stopped()) {
        const void* nl = std::memchr(data + at, '\n', size_t(size - at));
        if (!nl)
            break;
        const qsizetype end = static_cast<const char*>(nl) - data;
        if (!parser.line(std::string_view(data + at, size_t(end - at))))
            return false;
        at = end + 1;
    }
    used = at;
    return true;
}

}  // namespace

bool readPoUnits(QIODevice& device, const TranslationUnitHandler& onUnit, QString* error, TranslationParts parts)
{
    PoParser parser(onUnit, parts);
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // peek reads the first bytes without consuming them, so a file without a byte-order mark is
    // still read from its start.
    QByteArray head = device.peek(3);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        // gettext writes no UTF-16, but editors do: read such a file whole.
        const QByteArray all = device.readAll();
        QStringDecoder decoder(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QByteArray utf8 = QString(decoder(all)).toUtf8();
        // The added newline makes parseLines see the last line even when the file does not end
        // with one.
        utf8.append('\n');
        qsizetype used = 0;
        if (!parseLines(parser, utf8.constData(), utf8.size(), used) || !parser.end())
            return failed(parser.error());
        return true;
    }
    if (head.startsWith("\xEF\xBB\xBF"))
        device.skip(3);
    // Reads in pieces of 262144 bytes.
    constexpr qsizetype kPiece = qsizetype(1) << 18;
    QByteArray buffer;
    qsizetype kept = 0;
    for (;;) {
        // The buffer grows only when the carried tail plus a piece no longer fits. A line longer
        // than a piece therefore grows it by one piece per read; a kept tail of 262000 bytes makes
        // it 524144.
        if (buffer.size() < kept + kPiece)
            buffer.resize(kept + kPiece);
        const qint64 n = device.read(buffer.data() + kept, kPiece);
        if (n < 0)
            return failed(device.errorString());
        // End of input: the carried tail, if any, is the last line, and end() flushes the final
        // entry.
        if (n == 0) {
            // The last line may lack its line end.
            if (kept > 0 && !parser.stopped() && !parser.line(std::string_view(buffer.constData(), size_t(kept))))
                return failed(parser.error());
            if (!parser.end())
                return failed(parser.error());
            return true;
        }
        const qsizetype filled = kept + qsizetype(n);
        qsizetype used = 0;
        if (!parseLines(parser, buffer.constData(), filled, used))
            return failed(parser.error());
        if (parser.stopped())
            return true;
        kept = filled - used;
        // Moves the unfinished line to the front so that the next read continues it.
        std::memmove(buffer.data(), buffer.constData() + used, size_t(kept));
    }
}

}  // namespace tw
