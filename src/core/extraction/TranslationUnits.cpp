// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TranslationUnits.h"

#include "TranslationParsers.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>

namespace tw {

const std::string_view* findAttribute(const XmlAttribute* attributes, std::string_view name)
{
    // The attribute list ends at the first entry with an empty name. The first attribute whose
    // name equals name is returned.
    for (const XmlAttribute* a = attributes; !a->name.empty(); ++a)
        if (a->name == name)
            return &a->value;
    return nullptr;
}

std::string_view attributeValue(const XmlAttribute* attributes, std::string_view name)
{
    const std::string_view* v = findAttribute(attributes, name);
    return v ? *v : std::string_view();
}

QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void TextCapture::character(char32_t c)
{
    // Nothing is added when no capture is open, inside an inline code, for code point 0, or above
    // U+10FFFF. Otherwise the character is appended as UTF-8, e.g. U+00E9 as two bytes.
    if (!m_into || m_codeDepth > 0 || c == 0 || c > 0x10FFFF)
        return;
    const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
    m_into->append(utf8.constData(), size_t(utf8.size()));
}

bool readTranslationUnits(QIODevice& device, TranslationFormat format, const TranslationUnitHandler& onUnit,
                          QString* error, const TmxLanguages& languages, TranslationParts parts)
{
    switch (format) {
    case TranslationFormat::Xliff: return readXliffUnits(device, onUnit, error);
    case TranslationFormat::Po: return readPoUnits(device, onUnit, error, parts);
    case TranslationFormat::Tmx: return readTmxUnits(device, onUnit, error, languages);
    case TranslationFormat::Ts: return readTsUnits(device, onUnit, error);
    }
    // Reached only for a value outside the four enumerators; error is then left unset.
    return false;
}

bool readTranslationUnits(const QString& path, TranslationFormat format, const TranslationUnitHandler& onUnit,
                          QString* error, const TmxLanguages& languages, TranslationParts parts)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // error may be null.
        if (error)
            *error = f.errorString();
        return false;
    }
    return readTranslationUnits(f, format, onUnit, error, languages, parts);
}

QList<TranslationUnit> loadTranslationUnits(const QString& path, TranslationFormat format, QString* error,
                                            const TmxLanguages& languages)
{
    QList<TranslationUnit> units;
    const auto keep = [&units](const TranslationUnit& u) {
        units.append(u);
        return true;
    };
    // Units read before a failure are discarded, so the caller gets either every unit or none.
    if (!readTranslationUnits(path, format, keep, error, languages))
        units.clear();
    return units;
}

bool looksLikeLinguistFile(const QByteArray& head)
{
    // The first element name after the prolog (declaration, comments, DOCTYPE), in UTF-8 or
    // (with its byte-order mark) UTF-16.
    QByteArray text = head;
    // A UTF-16 head, recognised by its byte-order mark, is converted to UTF-8 so that the scan
    // below works on bytes; a UTF-8 mark is skipped instead.
    const auto decode = [&head](QStringConverter::Encoding e) { return QString(QStringDecoder(e)(head)).toUtf8(); };
    if (head.startsWith("\xFF\xFE"))
        text = decode(QStringConverter::Utf16LE);
    else if (head.startsWith("\xFE\xFF"))
        text = decode(QStringConverter::Utf16BE);
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < text.size()) {
        const char c = text.at(at);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        // Any character other than white space before a '<' means the head is not an XML prolog or
        // root.
        if (c != '<')
            return false;
        const QByteArrayView rest = QByteArrayView(text).sliced(at);
        // An unterminated declaration or comment moves at to the end, so the loop ends and the
        // result is false.
        const auto skipTo = [&](const char* end) {
            const qsizetype e = text.indexOf(end, at);
            at = e < 0 ? text.size() : e + qsizetype(std::strlen(end));
        };
        if (rest.startsWith("<?"))
            skipTo("?>");
        else if (rest.startsWith("<!--"))
            skipTo("-->");
        else if (rest.startsWith("<!"))
            skipTo(">");  // a DOCTYPE with an internal subset is not a Linguist file
        else
            return rest.startsWith("<TS") && rest.size() > 3 && rest.at(3) != 0
                && std::strchr(" \t\r\n>/", rest.at(3)) != nullptr;
    }
    // The head holds only prolog items and white space, or nothing at all.
    return false;
}

}  // namespace tw
