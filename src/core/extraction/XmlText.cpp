// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlText.h"

#include "XmlEntities.h"
#include "io/DeclaredCharset.h"

#include "io/LargeBuffer.h"
#include "io/TextFile.h"

#include "settings/Options.h"
#include "batch/BatchContext.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <cstring>
#include <new>

namespace tw {

namespace {

class XmlWalker {
public:
    // expectedUnits: room to set aside in res (the walk grows it further when needed).
    XmlWalker(const XmlTextOptions& options, QString& res, int& usefullChars, qsizetype expectedUnits)
        : m_mode(options.mode), m_processListed(options.processListed), m_res(res), m_usefullChars(usefullChars),
          m_decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
    {
        m_used = res.size();
        reserve(expectedUnits);
        for (const QString& tag : options.tags) {
            const QString t = tag.trimmed();
            if (!t.isEmpty())
                m_tags.insert(t.toCaseFolded());
        }
    }

    // Trims res to what was written.
    ~XmlWalker() { m_res.truncate(m_used); }

    // The values of node, its descendants and its following siblings, in document order. Walked
    // without recursion, so that nesting depth costs no stack.
    void GetXMLContent(pugi::xml_node node)
    {
        const pugi::xml_node stop = node.parent();
        while (node) {
            visit(node);
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            while (node && !node.next_sibling()) {
                node = node.parent();
                if (node == stop)
                    return;
            }
            if (node)
                node = node.next_sibling();
        }
    }

private:
    bool skipped(const pugi::xml_node& node) const
    {
        const bool listed = !m_tags.isEmpty() && m_tags.contains(QString::fromUtf8(node.name()).toCaseFolded());
        return m_processListed ? !listed : listed;
    }

    // Values are decoded straight into res, which is sized ahead and trimmed at the end: no
    // string per value and no copying of a growing result.
    void reserve(qsizetype units)
    {
        if (m_res.size() - m_used >= units)
            return;
        const qsizetype size = m_used + qMax(units, m_res.size() / 2);
        m_res.resize(size);
        AdviseHugePages(m_res.data() + m_used, size_t(size - m_used) * sizeof(QChar));
    }

    void append(const char* utf8)
    {
        const qsizetype bytes = qsizetype(std::strlen(utf8));
        reserve(bytes + 2);  // UTF-8 never needs more code units than it has bytes
        QChar* out = m_decoder.appendToBuffer(m_res.data() + m_used, QByteArrayView(utf8, bytes));
        *out++ = QLatin1Char('\r');
        *out++ = QLatin1Char('\n');
        m_used = out - m_res.constData();
        m_usefullChars += 2;
    }

    void visit(const pugi::xml_node& node)
    {
        // Text, comments and processing instructions never contribute themselves.
        if (node.type() != pugi::node_element || skipped(node))
            return;
        if (m_mode != XmlValueMode::Nodes) {
            for (const pugi::xml_attribute& a : node.attributes())
                append(a.value());
        }
        if (m_mode != XmlValueMode::Attributes) {
            // An element's value: its only text or CDATA child, empty without children, and
            // none at all (nothing appended) for any other content.
            const pugi::xml_node first = node.first_child();
            if (!first)
                append("");
            else if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
                append(first.value());
        }
    }

    XmlValueMode m_mode;
    bool m_processListed;
    QSet<QString> m_tags;
    QString& m_res;
    int& m_usefullChars;
    QStringDecoder m_decoder;
    qsizetype m_used;  // code units of res written so far
};

// The parser reads UTF-8, UTF-16, UTF-32 and ISO-8859-1. Documents declared in another
// character set (windows-1252 as Windows tools write them, windows-1251, KOI8-R, Shift_JIS...)
// are re-encoded as UTF-8 first.
bool reencodeDeclared(QByteArray& data)
{
    if (!data.startsWith("<?xml"))
        return false;
    const QByteArray charset = DeclaredCharset(data.constData(), data.size());
    if (charset == "iso-8859-1" || charset == "latin1")
        return false;
    QString text;
    if (!DecodeCharset(charset, data.constData(), data.size(), text))
        return false;
    data = text.toUtf8();
    return true;
}

} // namespace

XmlTextOptions XmlTextOptions::fromOptions(const Options& o)
{
    XmlTextOptions x;
    if (o.checked(opt::RadioXMLAttributes))
        x.mode = XmlValueMode::Attributes;
    else if (o.checked(opt::RadioXMLBoth))
        x.mode = XmlValueMode::Both;
    x.tags = o.text(opt::MemoXMLTags).split(QLatin1Char('\n'));
    x.processListed = o.itemIndex(opt::RadioXMLTags) == 1;
    return x;
}

bool GetXmlText(QByteArray data, const XmlTextOptions& options, QString& res, int& usefullChars, QString* error)
{
    pugi::xml_document doc;
    // Comments and processing instructions are kept as nodes: an element holding one besides
    // its text has no single value.
    const unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    if (reencodeDeclared(data))
        encoding = pugi::encoding_utf8;
    // The parser knows the predefined entities only: the internal ones of the DTD are
    // replaced first (in the ASCII-compatible encodings, where "<!ENTITY" is found as bytes).
    if (data.contains("<!ENTITY"))
        ExpandDtdEntities(data);
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(data.data(), size_t(data.size()), flags, encoding);
    // After a parse error the tree holds what was read before it. The values take fewer UTF-16
    // code units than the document has bytes; pages set aside but not written cost nothing.
    XmlWalker(options, res, usefullChars, data.size()).GetXMLContent(doc.first_child());
    if (parsed)
        return true;
    if (error)
        *error = QStringLiteral("%1 at byte %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset);
    return false;
}

void GetXmlFileText(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    const QLatin1String cannotOpen("Cannot open XML document!");
    const QLatin1String cannotRead("Error reading XML document!");
    try {
        QFile f(path);
        QByteArray data;
        QString error;
        if (!f.open(QIODevice::ReadOnly)) {
            error = f.errorString();
        } else if (f.size() > kMaxTextFileBytes) {
            error = fileTooLargeText();
        } else {
            data = UninitializedBytes(f.size());
            const qint64 read = f.read(data.data(), data.size());
            if (read < 0)
                error = f.errorString();
            else
                data.truncate(read);
        }
        if (!error.isEmpty()) {
            ctx.reportError(cannotOpen, error);
            ctx.reportError(cannotRead, error);
            return;
        }
        QString text;
        int separators = 0;
        if (GetXmlText(std::move(data), XmlTextOptions::fromOptions(ctx.options), text, separators, &error)) {
            res += text;
            usefullChars += separators;
            return;
        }
        ctx.reportError(cannotOpen, error);
        // Automation shows no error, so a part of the document must not pass for all of it.
        if (!ctx.OleProcessing) {
            res += text;
            usefullChars += separators;
        }
        ctx.reportError(cannotRead, QStringLiteral("The document is damaged (%1); the text before the damage was read.").arg(error));
    } catch (const std::bad_alloc&) {
        ctx.reportError(cannotRead, QStringLiteral("Not enough memory"));
    }
}

} // namespace tw
