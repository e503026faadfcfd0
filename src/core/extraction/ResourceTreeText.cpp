// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResourceTreeText.h"

#include "UnitText.h"
#include "io/FileBytes.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

// Set before the rapidjson headers are included, since they read it when included.
#define RAPIDJSON_HAS_STDSTRING 0
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <yaml.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace tw {

namespace {

// The events of either parser, turned into the strings that count. Keys, and whatever is
// written inside a complex YAML key, are passed over.
class TreeWalker {
public:
    TreeWalker(UnitWriter& out, bool chromeMessages) : m_out(out), m_chrome(chromeMessages) { }

    // A container met where a mapping expects a key is a complex key: it and all nested in it only
    // raise m_inKey and are never pushed. For messages.json, an array directly inside the
    // top-level container spoils the expected shape.
    void start(bool mapping)
    {
        if (m_inKey || (!m_levels.empty() && m_levels.back().mapping && m_levels.back().expectKey)) {
            ++m_inKey;
            return;
        }
        if (m_chrome && m_levels.size() == 1 && !mapping)
            m_chromeShape = false;
        m_levels.push_back({mapping, true, false});
    }
    void end()
    {
        // Closing the outermost container of a complex key completes that key, so the mapping now
        // expects its value.
        if (m_inKey) {
            if (--m_inKey == 0)
                valueDone(true);
            return;
        }
        // For messages.json, a member object of the top level that held no string under the key
        // message spoils the shape.
        if (m_chrome && m_levels.size() == 2 && !m_levels.back().hadMessage)
            m_chromeShape = false;
        m_levels.pop_back();
        valueDone(false);
    }
    void scalar(QString value, bool isString)
    {
        if (m_inKey)
            return;
        // In a mapping that expects a key, the scalar is that key: remembered for the message
        // check, never counted.
        if (!m_levels.empty() && m_levels.back().mapping && m_levels.back().expectKey) {
            m_key = std::move(value);
            m_levels.back().expectKey = false;
            return;
        }
        if (m_chrome && m_levels.size() == 1)
            m_chromeShape = false;  // a top-level value that is not an object
        if (isString) {
            // A string is a message only inside a member object of the top level, right after the
            // key message: in {"hi":{"message":"Hello"}} that is Hello.
            const bool message =
                m_chrome && m_levels.size() == 2 && m_levels.back().mapping && m_key == QLatin1String("message");
            if (message) {
                m_levels.back().hadMessage = true;
                m_messages << value;
            }
            // For messages.json strings wait until finish knows the shape; other files add each
            // string at once.
            if (m_chrome)
                m_all << value;
            else
                m_out.add(value);
        }
        valueDone(false);
    }
    // An alias stands for its anchor, counted where it was written.
    void alias() { scalar(QString(), false); }

    // If messages.json kept its shape, only messages count:
    // {"hi":{"message":"Hello","description":"greeting"}} yields Hello alone; otherwise every
    // string counts. For other files both lists are empty.
    void finish()
    {
        for (const QString& value : m_chromeShape ? m_messages : m_all)
            m_out.add(value);
    }

private:
    struct Level {
        bool mapping;
        bool expectKey;
        bool hadMessage;
    };
    // Within a mapping keys and values alternate: after a key its value is expected, after a value
    // the next key; sequences have no keys and are left alone.
    void valueDone(bool wasKey)
    {
        if (!m_levels.empty() && m_levels.back().mapping)
            m_levels.back().expectKey = !wasKey;
    }

    UnitWriter& m_out;
    bool m_chrome;
    bool m_chromeShape = true;
    std::vector<Level> m_levels;
    // Depth of containers inside a complex key; while above zero every event is passed over.
    int m_inKey = 0;
    QString m_key;
    // A file named messages.json: its values kept until its shape is known.
    QStringList m_messages, m_all;
};

struct JsonHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonHandler> {
    explicit JsonHandler(TreeWalker& w) : walker(w) { }
    // Reached for null, booleans and numbers: each fills a value slot without being counted.
    bool Default()
    {
        walker.scalar(QString(), false);
        return true;
    }
    bool String(const char* s, rapidjson::SizeType n, bool)
    {
        walker.scalar(QString::fromUtf8(s, qsizetype(n)), true);
        return true;
    }
    // Keys go through scalar like strings; since the mapping expects a key just then, they are
    // stored, not counted.
    bool Key(const char* s, rapidjson::SizeType n, bool)
    {
        walker.scalar(QString::fromUtf8(s, qsizetype(n)), true);
        return true;
    }
    bool StartObject()
    {
        walker.start(true);
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        walker.end();
        return true;
    }
    bool StartArray()
    {
        walker.start(false);
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        walker.end();
        return true;
    }
    TreeWalker& walker;
};

// UTF-16 and UTF-32 text (with its byte-order mark) as UTF-8; UTF-8's mark dropped.
QByteArrayView asUtf8(QByteArrayView data, QByteArray& converted)
{
    // With a UTF-16 mark the text is re-encoded into converted and the returned view points into
    // it, so converted must outlive the view.
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.sliced(3);
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16);  // takes the byte order from the mark, and drops it
        converted = QString(decoder(data)).toUtf8();
        return converted;
    }
    return data;
}

// A plain YAML scalar that the core schema resolves to null, a boolean or a number; YAML 1.1's
// yes/no/on/off are booleans too, as the common YAML libraries read them.
bool isNonString(const char* s, size_t n)
{
    static const char* const words[] = {"~",     "null",  "Null",  "NULL",  "true", "True", "TRUE", "false", "False",
                                        "FALSE", "yes",   "Yes",   "YES",   "no",   "No",   "NO",   "on",    "On",
                                        "ON",    "off",   "Off",   "OFF",   ".inf", ".Inf", ".INF", "-.inf", "-.Inf",
                                        "-.INF", "+.inf", "+.Inf", "+.INF", ".nan", ".NaN", ".NAN"};
    if (n == 0)
        return true;
    for (const char* w : words)
        if (std::strlen(w) == n && std::memcmp(w, s, n) == 0)
            return true;
    // Advances i over the characters that satisfy is and returns how many it passed.
    const auto digits = [s, n](size_t& i, int (*is)(int)) {
        const size_t from = i;
        while (i < n && is(uchar(s[i])))
            ++i;
        return i - from;
    };
    size_t i = 2;
    // With a 0o or 0x prefix every remaining character must be a digit of that base: 0x1F is a
    // number, 0x1G a string; a bare 0x is too short and fails the decimal test below on the x.
    if (n > 2 && s[0] == '0' && (s[1] == 'o' || s[1] == 'x'))
        return digits(
                   i, s[1] == 'x' ? isxdigit : [](int c) { return int(c >= '0' && c <= '7'); })
            == n - 2;
    // Decimal: optional sign, digits with an optional fraction, at least one digit in all, then an
    // optional exponent that needs digits: 1.5e3 and +.5 are numbers, 1e and a lone dot are
    // strings.
    i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    size_t mantissa = digits(i, isdigit);
    if (i < n && s[i] == '.') {
        ++i;
        mantissa += digits(i, isdigit);
    }
    if (mantissa == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+'))
            ++i;
        if (digits(i, isdigit) == 0)
            return false;
    }
    return i == n;
}

bool yamlScalarIsString(const yaml_event_t& e)
{
    // An explicit tag decides first: !!str and the non-specific ! make a string, other core-schema
    // tags a non-string, any other tag a string. Untagged quoted or block scalars are strings;
    // only plain ones go through isNonString, so count: 3 is not counted but count: "3" is.
    const char* tag = reinterpret_cast<const char*>(e.data.scalar.tag);
    if (tag) {
        const QLatin1String t(tag);
        if (t == QLatin1String("tag:yaml.org,2002:str") || t == QLatin1String("!"))
            return true;
        return !t.startsWith(QLatin1String("tag:yaml.org,2002:"));
    }
    if (e.data.scalar.style != YAML_PLAIN_SCALAR_STYLE)
        return true;
    return !isNonString(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
}

QString yamlError(const yaml_parser_t& p)
{
    QString what = QString::fromUtf8(p.problem ? p.problem : "not well-formed");
    if (p.context)
        what = QString::fromUtf8(p.context) + QLatin1Char(' ') + what;
    return QStringLiteral("line %1: malformed YAML (%2)").arg(p.problem_mark.line + 1).arg(what);
}

// Runs the YAML parser over the data, handing each event to onEvent until it returns false.
// False with error set when the document is not well-formed.
template <typename OnEvent> bool parseYaml(QByteArrayView data, QString* error, OnEvent onEvent)
{
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser))
        throw std::bad_alloc();
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(data.data()), size_t(data.size()));
    bool ok = true;
    for (bool more = true; more;) {
        yaml_event_t e;
        if (!yaml_parser_parse(&parser, &e)) {
            if (error)
                *error = yamlError(parser);
            ok = false;
            break;
        }
        // Each event is freed after its handler; the loop ends at the stream's end or when onEvent
        // returns false, which still returns true.
        more = e.type != YAML_STREAM_END_EVENT && onEvent(e);
        yaml_event_delete(&e);
    }
    yaml_parser_delete(&parser);
    return ok;
}

}  // namespace

bool GetJsonText(QByteArrayView data, bool chromeMessages, UnitWriter& out, QString* error)
{
    QByteArray converted;
    data = asUtf8(data, converted);
    TreeWalker walker(out, chromeMessages);
    JsonHandler handler(walker);
    rapidjson::MemoryStream stream(data.data(), size_t(data.size()));
    rapidjson::Reader reader;
    // Iterative parsing keeps deep nesting off the call stack; invalid UTF-8 is an error; comments
    // and trailing commas are accepted.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag
        | rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, handler);
    // An empty or blank document has no text rather than an error. Other files added their strings
    // while parsing, so those met before a failure stay written; messages.json strings are written
    // only by finish.
    if (result.IsError()
        && !(result.Code() == rapidjson::kParseErrorDocumentEmpty && QByteArrayView(data).trimmed().isEmpty())) {
        *error = QStringLiteral("line %1: malformed JSON (%2)")
                     .arg(lineOfOffset(data.data(), data.size(), qsizetype(result.Offset())))
                     .arg(QString::fromUtf8(rapidjson::GetParseError_En(result.Code())));
        return false;
    }
    walker.finish();
    return true;
}

bool GetYamlText(QByteArrayView data, UnitWriter& out, QString* error)
{
    TreeWalker walker(out, false);
    const bool ok = parseYaml(data, error, [&walker](const yaml_event_t& e) {
        switch (e.type) {
        case YAML_MAPPING_START_EVENT: walker.start(true); break;
        case YAML_SEQUENCE_START_EVENT: walker.start(false); break;
        case YAML_MAPPING_END_EVENT:
        case YAML_SEQUENCE_END_EVENT: walker.end(); break;
        case YAML_ALIAS_EVENT: walker.alias(); break;
        case YAML_SCALAR_EVENT:
            walker.scalar(
                QString::fromUtf8(reinterpret_cast<const char*>(e.data.scalar.value), qsizetype(e.data.scalar.length)),
                yamlScalarIsString(e));
            break;
        default: break;
        }
        return true;
    });
    walker.finish();
    return ok;
}

// Only the first non-blank byte of the first 4096 is looked at: a start of [, ", -, a digit, t, f
// or n means no resource; an object, an empty or unreadable file, or any other start means one.
bool isJsonResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;  // its reader says why
    QByteArray converted;
    const QByteArray head = f.read(4096);
    const QByteArrayView text = asUtf8(head, converted).trimmed();
    // Only a document that is well begun as something else (a list, a string, a number) is not a
    // resource; anything else is, and its reader reports the damage.
    return text.isEmpty() || !QByteArrayView("[\"-0123456789tfn").contains(text.front());
}

bool isYamlResource(const QString& path)
{
    FileBytes bytes;
    if (!bytes.open(path, nullptr))
        return true;
    bool mapping = true;  // empty, or damaged before its first node
    // Stream and document starts are passed over; the first node decides: a mapping stops the
    // parse with mapping left true, a sequence, scalar or alias makes it false. An empty stream or
    // an error before any node leaves it true.
    parseYaml(QByteArrayView(bytes.data(), bytes.size()), nullptr, [&mapping](const yaml_event_t& e) {
        if (e.type == YAML_SEQUENCE_START_EVENT || e.type == YAML_SCALAR_EVENT || e.type == YAML_ALIAS_EVENT) {
            mapping = false;
            return false;
        }
        return e.type != YAML_MAPPING_START_EVENT;
    });
    return mapping;
}

void JsonResourceReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    // Only a file named messages.json, in any letter case, is read in the messages mode.
    const bool chrome = QFileInfo(path).fileName().compare(QLatin1String("messages.json"), Qt::CaseInsensitive) == 0;
    readUnits(path, res, usefullChars, ctx, [chrome](QByteArrayView data, UnitWriter& out, QString* error) {
        return GetJsonText(data, chrome, out, error);
    });
}

void YamlResourceReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    readUnits(path, res, usefullChars, ctx, GetYamlText);
}

}  // namespace tw
