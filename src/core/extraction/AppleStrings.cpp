// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppleStrings.h"

#include "FileText.h"
#include "UnitText.h"
#include "io/FileBytes.h"
#include "io/TextFile.h"

#include <QStringDecoder>

#include <pugixml.hpp>
// Defined before the rapidjson include so that its headers see it: with 0, rapidjson declares no
// std::string overloads and values are read through GetString and GetStringLength.
#define RAPIDJSON_HAS_STDSTRING 0
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>

namespace tw {

namespace {

// The .strings syntax, that of old-style property lists: "quoted" or bare words, = and ;,
// /* */ and // comments.
class StringsScanner {
public:
    // Keeps a view, not a copy: the text must outlive the scanner, which GetAppleStringsText
    // ensures by scanning within the one call.
    explicit StringsScanner(QStringView text) : m_text(text) { }

    // Each entry is key, '=', value, ';' with space or comments anywhere between them; only the
    // value is passed to out, so `"greeting" = "Hallo";` adds "Hallo". Running out of text before
    // a key is the normal end, while running out after one is an error.
    bool run(UnitWriter& out, QString* error)
    {
        for (;;) {
            QString key, value;
            if (!skipSpace())
                return true;
            if (!token(key, error))
                return false;
            if (!expect(u'=', error) || !token(value, error))
                return false;
            if (!expect(u';', error))
                return false;
            out.add(value);
        }
    }

private:
    bool fail(QString* error, const QString& what)
    {
        const QStringView before = m_text.left(m_pos);
        *error = QStringLiteral("line %1: %2").arg(before.count(u'\n') + 1).arg(what);
        return false;
    }
    // False at the end of the text.
    bool skipSpace()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            // U+FEFF counts as space, so a byte-order mark left in the decoded text is not taken
            // for the start of a key.
            if (c.isSpace() || c == u'\xFEFF') {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == u"/*") {
                const qsizetype end = m_text.indexOf(u"*/", m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else if (m_text.mid(m_pos, 2) == u"//") {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                return true;
            }
        }
        return false;
    }
    bool expect(QChar c, QString* error)
    {
        // The short-circuit keeps at() from being called at the end of the text.
        if (!skipSpace() || m_text.at(m_pos) != c)
            return fail(error, QStringLiteral("'%1' expected").arg(c));
        ++m_pos;
        return true;
    }
    bool token(QString& out, QString* error)
    {
        if (!skipSpace())
            return fail(error, QStringLiteral("unexpected end of the file"));
        // A bare word is letters, digits and _$+/:.- only; it takes no escapes and may not be
        // empty.
        if (m_text.at(m_pos) != u'"') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size()
                   && (m_text.at(m_pos).isLetterOrNumber() || QStringView(u"_$+/:.-").contains(m_text.at(m_pos))))
                ++m_pos;
            // Nothing consumed, e.g. a '=' or ';' where a key or value should be.
            if (m_pos == start)
                return fail(error, QStringLiteral("a quoted string expected"));
            out = m_text.mid(start, m_pos - start).toString();
            return true;
        }
        // The opening quote's place is kept so that an unclosed string or bad escape is reported
        // at the line where the string starts, not at the end of the file.
        const qsizetype open = m_pos++;
        for (; m_pos < m_text.size(); ++m_pos) {
            const QChar c = m_text.at(m_pos);
            if (c == u'"') {
                ++m_pos;
                return true;
            }
            // A backslash that is the text's last character is kept literally, and the missing
            // closing quote is reported below.
            if (c != u'\\' || m_pos + 1 >= m_text.size()) {
                out += c;
                continue;
            }
            const QChar e = m_text.at(++m_pos);
            switch (e.unicode()) {
            case u'n': out += u'\n'; break;
            case u't': out += u'\t'; break;
            case u'r': out += u'\r'; break;
            case u'U':
            case u'u': {
                bool ok = false;
                // Exactly four hex digits give one UTF-16 code unit; `\U00e9` gives é. The second
                // test also rejects an escape whose digits reach the end of the text, where no
                // closing quote could follow.
                const ushort code = m_text.mid(m_pos + 1, 4).toUShort(&ok, 16);
                if (!ok || m_pos + 4 >= m_text.size()) {
                    m_pos = open;
                    return fail(error, QStringLiteral("malformed \\U escape"));
                }
                out += QChar(code);
                // Moves onto the last digit; the loop's increment steps past it.
                m_pos += 4;
                break;
            }
            default: out += e;
            }
        }
        m_pos = open;
        return fail(error, QStringLiteral("a string is not closed"));
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// .strings files are UTF-16 (with or without a byte-order mark) or UTF-8.
QString decodeStrings(const char* data, qsizetype size)
{
    // UTF-16 without a byte-order mark is guessed from a zero among the first two bytes: "\0k"
    // starts big-endian text, "k\0" little-endian. Data led by FF, FE or EF, the first bytes of
    // the usual marks, is left to DecodeTextBytes, as is anything without a zero there.
    if (size >= 2 && !(uchar(data[0]) == 0xFF || uchar(data[0]) == 0xFE || uchar(data[0]) == 0xEF)
        && (data[0] == 0 || data[1] == 0)) {
        QStringDecoder decoder(data[0] == 0 ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        return decoder(QByteArrayView(data, size));
    }
    return DecodeTextBytes(data, size);
}

// Remembers the last <key> seen at this level and counts each <string> unless that key names a
// format type; nested <dict> and <array> are walked with their own key, so a <string> before any
// <key> is counted.
void stringsdictValues(const pugi::xml_node& dict, UnitWriter& out)
{
    const char* key = "";
    for (pugi::xml_node n : dict.children()) {
        if (std::strcmp(n.name(), "key") == 0) {
            key = n.text().get();
        } else if (std::strcmp(n.name(), "string") == 0) {
            if (std::strcmp(key, "NSStringFormatSpecTypeKey") != 0
                && std::strcmp(key, "NSStringFormatValueTypeKey") != 0)
                out.add(QString::fromUtf8(n.text().get()));
        } else if (std::strcmp(n.name(), "dict") == 0 || std::strcmp(n.name(), "array") == 0) {
            stringsdictValues(n, out);
        }
    }
}

// Descends through objects only (arrays and scalars end the walk), so every stringUnit nested
// under variations or substitutions is found; a stringUnit's "value" is counted and its other
// members are not searched.
void stringUnitValues(const rapidjson::Value& v, UnitWriter& out)
{
    if (!v.IsObject())
        return;
    for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
        if (std::strcmp(m->name.GetString(), "stringUnit") == 0 && m->value.IsObject()) {
            const auto value = m->value.FindMember("value");
            if (value != m->value.MemberEnd() && value->value.IsString())
                out.add(QString::fromUtf8(value->value.GetString(), qsizetype(value->value.GetStringLength())));
        } else {
            stringUnitValues(m->value, out);
        }
    }
}

}  // namespace

bool GetAppleStringsText(QStringView text, UnitWriter& out, QString* error)
{
    return StringsScanner(text).run(out, error);
}

bool GetStringCatalogText(QByteArrayView json, UnitWriter& out, QString* error)
{
    rapidjson::Document doc;
    // Iterative parsing keeps deep nesting from exhausting the call stack, and encoding validation
    // rejects bytes that are not valid UTF-8.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(json.data(), size_t(json.size()));
    if (doc.HasParseError()) {
        *error = QStringLiteral("line %1: malformed JSON (%2)")
                     .arg(lineOfOffset(json.data(), json.size(), qsizetype(doc.GetErrorOffset())))
                     .arg(QString::fromUtf8(rapidjson::GetParseError_En(doc.GetParseError())));
        return false;
    }
    // FindMember is only called on an object; the default iterators are never compared, since the
    // test below checks IsObject first.
    const auto strings = doc.IsObject() ? doc.FindMember("strings") : rapidjson::Value::MemberIterator();
    const auto source = doc.IsObject() ? doc.FindMember("sourceLanguage") : rapidjson::Value::MemberIterator();
    if (!doc.IsObject() || strings == doc.MemberEnd() || !strings->value.IsObject() || source == doc.MemberEnd()
        || !source->value.IsString()) {
        *error = QStringLiteral("not a string catalog (no \"sourceLanguage\" and \"strings\")");
        return false;
    }
    for (auto s = strings->value.MemberBegin(); s != strings->value.MemberEnd(); ++s) {
        const rapidjson::Value& entry = s->value;
        if (!entry.IsObject())
            continue;
        const auto translate = entry.FindMember("shouldTranslate");
        // Only an explicit false skips the string; a missing or true shouldTranslate counts it.
        if (translate != entry.MemberEnd() && translate->value.IsFalse())
            continue;
        const auto localizations = entry.FindMember("localizations");
        const rapidjson::Value* own = nullptr;
        if (localizations != entry.MemberEnd() && localizations->value.IsObject()) {
            // Looks up the localisation named by sourceLanguage, e.g. "en".
            const auto it = localizations->value.FindMember(source->value);
            if (it != localizations->value.MemberEnd())
                own = &it->value;
        }
        // Without a source-language entry the key itself is counted: a key "Hello %@" with no "en"
        // localisation adds "Hello %@".
        if (own)
            stringUnitValues(*own, out);
        else
            out.add(QString::fromUtf8(s->name.GetString(), qsizetype(s->name.GetStringLength())));
    }
    return true;
}

void AppleStringsReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    const QString ext = upperExtension(path);
    readUnits(path, res, usefullChars, ctx, [&ext](QByteArrayView data, UnitWriter& out, QString* error) {
        // A string catalog is parsed as raw JSON bytes, a .stringsdict as XML, and every other
        // extension as .strings text after decoding.
        if (ext == QLatin1String(".XCSTRINGS"))
            return GetStringCatalogText(data, out, error);
        if (ext != QLatin1String(".STRINGSDICT"))
            return GetAppleStringsText(decodeStrings(data.data(), data.size()), out, error);
        pugi::xml_document doc;
        if (!parseUnitXml(data.toByteArray(), doc, error))
            return false;
        // child() on a missing element gives a null node, so one test covers a missing <plist> as
        // well as a missing <dict>.
        const pugi::xml_node dict = doc.child("plist").child("dict");
        if (!dict) {
            *error = QStringLiteral("not a property list (no <plist><dict>)");
            return false;
        }
        stringsdictValues(dict, out);
        return true;
    });
}

}  // namespace tw
