// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnitText.h"

#include "HtmlEntities.h"
#include "batch/BatchContext.h"
#include "io/FileBytes.h"

#include <QFileInfo>

#include <pugixml.hpp>

#include <cstring>

namespace tw {

// These are the helpers shared by readers of unit files. UnitWriter appends each unit to a
// caller's string followed by a line break and adds two to the caller's counter. readUnits and
// loadUnitXml both open a file through openUnitFile, then parse its bytes, and report any failure
// with reportUnreadable as one line naming the file. lineOfOffset turns a parser's byte offset
// into a line number for those messages. decodeCharacterReferences resolves numeric and named
// references in text, keeping anything it cannot resolve as written.
void UnitWriter::add(QStringView unit)
{
    if (unit.isEmpty())
        return;
    // A line break after white space does not end a sentence: the unit's trailing white space
    // (still counted) goes after its break.
    qsizetype end = unit.size();
    // end goes back over trailing white space. For "Hi. " end is 3, so the result is "Hi.\r\n ".
    while (end > 0 && unit.at(end - 1).isSpace())
        --end;
    m_res += unit.left(end);
    m_res += QLatin1String("\r\n");
    m_res += unit.mid(end);
    // Only the two break characters are added to the count; the unit's own length is not.
    m_usefullChars += 2;
}

void reportUnreadable(BatchContext& ctx, const QString& path, const QString& reason)
{
    ctx.reportError(QStringLiteral("Cannot read \"%1\": %2").arg(QFileInfo(path).fileName(), reason));
}

bool openUnitFile(const QString& path, FileBytes& bytes, BatchContext& ctx)
{
    QString error;
    if (bytes.open(path, &error))
        return true;
    reportUnreadable(ctx, path, error);
    return false;
}

void readUnits(const QString& path, QString& res, int& usefullChars, BatchContext& ctx, const UnitParser& parse)
{
    FileBytes bytes;
    if (!openUnitFile(path, bytes, ctx))
        return;
    QString text, error;
    int separators = 0;
    // The writer fills locals, so a parse that fails partway adds nothing to res or usefullChars.
    UnitWriter out(text, separators);
    if (!parse(QByteArrayView(bytes.data(), bytes.size()), out, &error)) {
        reportUnreadable(ctx, path, error);
        return;
    }
    res += text;
    usefullChars += separators;
}

bool parseUnitXml(QByteArray data, pugi::xml_document& doc, QString* error)
{
    // Entities declared in a DTD are never expanded (pugixml leaves them as written).
    const pugi::xml_parse_result r =
        doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    // The pugixml result converts to true on success. On failure its offset and description build
    // the message.
    if (r)
        return true;
    *error = QStringLiteral("line %1: malformed XML (%2)")
                 .arg(lineOfOffset(data.constData(), data.size(), qsizetype(r.offset)))
                 .arg(QString::fromUtf8(r.description()));
    return false;
}

bool loadUnitXml(const QString& path, pugi::xml_document& doc, BatchContext& ctx)
{
    FileBytes bytes;
    if (!openUnitFile(path, bytes, ctx))
        return false;
    QString error;
    // fromRawData wraps FileBytes' memory without copying. pugixml's load_buffer copies the
    // buffer, so doc does not depend on bytes after this returns.
    if (parseUnitXml(QByteArray::fromRawData(bytes.data(), bytes.size()), doc, &error))
        return true;
    reportUnreadable(ctx, path, error);
    return false;
}

int lineOfOffset(const char* data, qsizetype size, qsizetype offset)
{
    const char* end = data + std::min(std::max<qsizetype>(offset, 0), size);
    int line = 1;
    // After each newline found, p moves past it. The loop ends when memchr finds no more newlines
    // before end.
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++line;
    return line;
}

QString decodeCharacterReferences(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype semi = text.at(i) == u'&' ? text.indexOf(u';', i + 1) : -1;
        // A '&' with no ';' within 32 characters after it is copied as a plain character.
        if (semi < 0 || semi - i > 32) {
            out += text.at(i);
            continue;
        }
        const QStringView name = text.mid(i + 1, semi - i - 1);
        char32_t c = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // "#xE9" reads "E9" in base 16 and "#233" reads "233" in base 10; both give 233.
            const uint v = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                         : name.mid(1).toUInt(&ok, 10);
            // Zero, values above 0x10FFFF and surrogate code points leave c at 0, so the reference
            // stays as written.
            if (ok && v > 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF))
                c = v;
        } else if (name == u"nbsp") {
            c = 0xA0;
        } else {
            c = LookupHtmlEntity(name);
        }
        // When nothing is resolved, only the '&' is copied. Scanning resumes at the next
        // character, so the name is copied as plain text.
        if (!c) {
            out += text.at(i);
            continue;
        }
        // fromUcs4 yields one or two UTF-16 units. Setting i to semi makes the loop's ++i step
        // past the ';'.
        out += QStringView(QChar::fromUcs4(c));
        i = semi;
    }
    return out;
}

}  // namespace tw
