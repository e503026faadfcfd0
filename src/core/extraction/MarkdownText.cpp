// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkdownText.h"

#include "UnitText.h"
#include "io/FileBytes.h"
#include "io/TextFile.h"

#include <md4c.h>

#include <new>

namespace tw {

namespace {

struct MarkdownWalk {
    UnitWriter& out;
    QByteArray unit;  // UTF-8 of the block being read
    QByteArray html;  // raw HTML of an HTML block
    bool inHtmlBlock = false;

    void flush()
    {
        if (inHtmlBlock) {
            unit += htmlBlockText();
            html.clear();
        }
        if (unit.endsWith('\n'))  // a code block's last line
            unit.chop(1);
        out.add(QString::fromUtf8(unit));
        unit.clear();
    }

    // An HTML block's text without its tags and comments, its white space made single spaces.
    QByteArray htmlBlockText() const
    {
        QByteArray text;
        for (qsizetype i = 0; i < html.size(); ++i) {
            if (html.at(i) == '<') {
                const bool comment = html.mid(i, 4) == "<!--";
                const qsizetype end = comment ? html.indexOf("-->", i + 4) : html.indexOf('>', i + 1);
                if (end < 0)
                    break;
                i = end + (comment ? 2 : 0);
                text += ' ';
                continue;
            }
            text += html.at(i);
        }
        return decodeCharacterReferences(QString::fromUtf8(text).simplified()).toUtf8();
    }

    static int enterBlock(MD_BLOCKTYPE type, void*, void* self)
    {
        auto* w = static_cast<MarkdownWalk*>(self);
        w->flush();
        w->inHtmlBlock = type == MD_BLOCK_HTML;
        return 0;
    }
    static int leaveBlock(MD_BLOCKTYPE, void*, void* self)
    {
        auto* w = static_cast<MarkdownWalk*>(self);
        w->flush();
        w->inHtmlBlock = false;
        return 0;
    }
    static int span(MD_SPANTYPE, void*, void*) { return 0; }
    static int text(MD_TEXTTYPE type, const MD_CHAR* s, MD_SIZE n, void* self)
    {
        auto* w = static_cast<MarkdownWalk*>(self);
        switch (type) {
        case MD_TEXT_HTML:
            if (w->inHtmlBlock)
                w->html.append(s, qsizetype(n));
            break;  // an inline tag: the text around it stays
        case MD_TEXT_ENTITY: w->unit += decodeCharacterReferences(QString::fromUtf8(s, qsizetype(n))).toUtf8(); break;
        case MD_TEXT_NULLCHAR: w->unit += "\xEF\xBF\xBD"; break;
        case MD_TEXT_BR: w->unit += '\n'; break;  // a line break of the text itself
        case MD_TEXT_SOFTBR: w->unit += ' '; break;
        default: w->unit.append(s, qsizetype(n));
        }
        return 0;
    }
};

// The front matter of static site generators: a first line of --- (YAML) or +++ (TOML) up to the
// next such line.
QByteArrayView withoutFrontMatter(QByteArrayView text)
{
    for (const char* fence : {"---", "+++"}) {
        if (!text.startsWith(fence))
            continue;
        qsizetype eol = 3;
        while (eol < text.size() && (text.at(eol) == ' ' || text.at(eol) == '\t' || text.at(eol) == '\r'))
            ++eol;
        if (eol < text.size() && text.at(eol) != '\n')
            return text;  // a rule with text after it, not a fence
        for (qsizetype line = eol + 1; line < text.size();) {
            qsizetype next = text.indexOf('\n', line);
            if (next < 0)
                next = text.size();
            const QByteArrayView l = text.sliced(line, next - line).trimmed();
            if (l == fence || (fence[0] == '-' && l == "..."))
                return text.sliced(std::min(next + 1, text.size()));
            line = next + 1;
        }
    }
    return text;
}

}  // namespace

bool GetMarkdownText(QByteArrayView utf8, UnitWriter& out, QString* error)
{
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8 = utf8.sliced(3);
    utf8 = withoutFrontMatter(utf8);
    if (utf8.size() > qsizetype(std::numeric_limits<MD_SIZE>::max()))
        throw std::bad_alloc();
    MarkdownWalk walk{out, {}, {}, false};
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = &MarkdownWalk::enterBlock;
    parser.leave_block = &MarkdownWalk::leaveBlock;
    parser.enter_span = &MarkdownWalk::span;
    parser.leave_span = &MarkdownWalk::span;
    parser.text = &MarkdownWalk::text;
    const int rc = md_parse(utf8.data(), MD_SIZE(utf8.size()), &parser, &walk);
    if (rc != 0) {
        *error = QStringLiteral("the Markdown parser failed (out of memory)");
        return false;
    }
    walk.flush();
    return true;
}

void MarkdownReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    readUnits(path, res, usefullChars, ctx, [](QByteArrayView data, UnitWriter& out, QString* error) {
        // Markdown is UTF-8; a file in UTF-16 or a legacy code page is decoded by the text rules first.
        QByteArray converted;
        if (!data.isValidUtf8() || data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
            converted = DecodeTextBytes(data.data(), data.size()).toUtf8();
            data = converted;
        }
        return GetMarkdownText(data, out, error);
    });
}

}  // namespace tw
