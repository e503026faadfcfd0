// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlEvents.h"

#include "io/TextFile.h"

#include <QIODevice>

#include <expat.h>

#include <cstring>
#include <vector>

namespace tw {

namespace {

// Wraps an expat parser so that its callbacks reach an XmlEventHandler. Element names arrive split
// into namespace URI and local name, attributes as an array ended by a default XmlAttribute, and
// text as views. The separator byte \x01 cannot occur in a well-formed XML name or URI. Private
// holds the parser, an attribute buffer reused by every start tag, and the stop state. stop()
// halts parsing with its first reason kept as the error, finish() halts it as a success, and
// failed() turns that state and expat's error into the result. Both parse overloads push bytes in
// pieces, ending with a final call that marks the end of the document.
constexpr char kNamespaceSeparator = '\x01';

// "uri\x01local" or "local".
void splitName(const char* full, std::string_view& ns, std::string_view& name)
{
    // With namespace processing, expat gives "uri\x01local" for a name in a namespace and the bare
    // local name otherwise.
    const char* sep = std::strchr(full, kNamespaceSeparator);
    if (!sep) {
        ns = {};
        name = full;
        return;
    }
    ns = std::string_view(full, size_t(sep - full));
    name = sep + 1;
}

bool sameAsciiCaseless(const char* a, const char* b)
{
    // OR-ing with 0x20 makes an ASCII letter compare equal in either case. Both strings must also
    // end at the same point.
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20))
            return false;
    return *a == *b;
}

}  // namespace

struct XmlEventReader::Private {
    XmlEventHandler& handler;
    XML_Parser parser = nullptr;
    std::vector<XmlAttribute> attributes;
    QString stopReason;
    QString unknownEncoding;
    bool finished = false;

    explicit Private(XmlEventHandler& h) : handler(h) { }

    static void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** atts)
    {
        auto* d = static_cast<Private*>(user);
        // The buffer is reused, so the pointer handed to startElement is valid only during that
        // call.
        d->attributes.clear();
        // expat gives name and value pairs in one array ended by a null pointer.
        for (const XML_Char** a = atts; *a; a += 2) {
            XmlAttribute attribute;
            splitName(a[0], attribute.ns, attribute.name);
            attribute.value = a[1];
            d->attributes.push_back(attribute);
        }
        d->attributes.push_back(XmlAttribute());
        std::string_view ns, local;
        splitName(name, ns, local);
        d->handler.startElement(ns, local, d->attributes.data());
    }
    static void XMLCALL onEnd(void* user, const XML_Char* name)
    {
        auto* d = static_cast<Private*>(user);
        std::string_view ns, local;
        splitName(name, ns, local);
        d->handler.endElement(ns, local);
    }
    static void XMLCALL onText(void* user, const XML_Char* s, int len)
    {
        static_cast<Private*>(user)->handler.text(std::string_view(s, size_t(len)));
    }
    // Windows tools write documents declared as windows-1252, which expat does not know.
    static int XMLCALL onUnknownEncoding(void* user, const XML_Char* name, XML_Encoding* info)
    {
        auto* d = static_cast<Private*>(user);
        if (!sameAsciiCaseless(name, "windows-1252") && !sameAsciiCaseless(name, "cp1252")) {
            d->unknownEncoding = QString::fromUtf8(name);
            return XML_STATUS_ERROR;
        }
        // Every byte maps to one UTF-16 unit when its decoding is a single unit, and to -1
        // otherwise, which expat treats as invalid. Byte 0 is mapped to 0 directly.
        for (int i = 0; i < 256; ++i) {
            const char byte = char(i);
            const QString decoded = i == 0 ? QString(QChar(0)) : DecodeWindows1252(&byte, 1);
            info->map[i] = decoded.size() == 1 ? decoded.at(0).unicode() : -1;
        }
        info->data = nullptr;
        // Since every byte is mapped in the table, no conversion callback is needed.
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }
};

XmlEventReader::XmlEventReader(XmlEventHandler& handler) : d(new Private(handler))
{
    // The separator turns on namespace processing, producing the "uri\x01local" names that
    // splitName takes apart.
    d->parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (!d->parser)
        throw std::bad_alloc();
    XML_SetUserData(d->parser, d);
    XML_SetElementHandler(d->parser, &Private::onStart, &Private::onEnd);
    XML_SetCharacterDataHandler(d->parser, &Private::onText);
    XML_SetUnknownEncodingHandler(d->parser, &Private::onUnknownEncoding, d);
}

XmlEventReader::~XmlEventReader()
{
    XML_ParserFree(d->parser);
    delete d;
}

qint64 XmlEventReader::line() const
{
    return qint64(XML_GetCurrentLineNumber(d->parser));
}

void XmlEventReader::stop(const QString& reason)
{
    d->finished = true;
    // Only the first reason is kept, prefixed with the line where stop was called.
    if (d->stopReason.isEmpty())
        d->stopReason = QStringLiteral("line %1: %2").arg(line()).arg(reason);
    // A non-resumable stop makes expat's parse call return an error, which failed() reads through
    // the recorded reason.
    XML_StopParser(d->parser, XML_FALSE);
}

void XmlEventReader::finish()
{
    d->finished = true;
    XML_StopParser(d->parser, XML_FALSE);
}

bool XmlEventReader::feed(const char* data, qsizetype size, bool last, QString* error)
{
    // After stop or finish, later input is ignored and reported as success. The outcome comes from
    // the call during which parsing stopped.
    if (d->finished)
        return true;
    if (XML_Parse(d->parser, data, int(size), last ? 1 : 0) != XML_STATUS_ERROR)
        return true;
    return failed(error);
}

bool XmlEventReader::failed(QString* error) const
{
    // A halt from finish() has no reason, so it counts as success even though expat reports an
    // error.
    if (d->finished && d->stopReason.isEmpty())
        return true;
    if (error) {
        const XML_Error code = XML_GetErrorCode(d->parser);
        // A stop reason is used first, then an encoding that the encoding handler rejected, then
        // expat's own message with its line.
        if (!d->stopReason.isEmpty())
            *error = d->stopReason;
        else if (code == XML_ERROR_UNKNOWN_ENCODING && !d->unknownEncoding.isEmpty())
            *error = QStringLiteral("unknown encoding \"%1\"").arg(d->unknownEncoding);
        else
            *error = QStringLiteral("line %1: %2")
                         .arg(XML_GetCurrentLineNumber(d->parser))
                         .arg(QString::fromUtf8(XML_ErrorString(code)));
    }
    return false;
}

bool XmlEventReader::parse(const QByteArray& data, QString* error)
{
    // expat takes at most INT_MAX bytes a call.
    constexpr qsizetype kStep = qsizetype(1) << 24;
    // Input is sent in 16 MiB steps marked as not final, then one empty call with last set ends
    // the document.
    for (qsizetype at = 0; at < data.size(); at += kStep)
        if (!feed(data.constData() + at, qMin(kStep, data.size() - at), false, error))
            return false;
    return feed(nullptr, 0, true, error);
}

bool XmlEventReader::parse(QIODevice& device, QString* error)
{
    // Pieces of this size keep the parser's own buffer small and the reads few.
    constexpr int kPiece = 1 << 18;
    for (;;) {
        // expat hands out its own buffer, so the device reads straight into it with no extra copy.
        void* buffer = XML_GetBuffer(d->parser, kPiece);
        if (!buffer)
            throw std::bad_alloc();
        const qint64 n = device.read(static_cast<char*>(buffer), kPiece);
        if (n < 0) {
            if (error)
                *error = device.errorString();
            return false;
        }
        // A short read is not taken as the end; only a read of 0 bytes marks the final buffer.
        if (XML_ParseBuffer(d->parser, int(n), n == 0 ? 1 : 0) == XML_STATUS_ERROR)
            return failed(error);
        // The loop ends at end of input, or after a handler called finish() or stop() during the
        // last buffer.
        if (n == 0 || d->finished)
            return true;
    }
}

}  // namespace tw
