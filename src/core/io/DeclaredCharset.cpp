// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeclaredCharset.h"

#include "TextFile.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace tw {

namespace {

// As far as a declaration is looked for: a page's head, not its whole text.
constexpr qsizetype kHeadBytes = 8192;

bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// The name after "charset" or "encoding" at from in a lower-cased head: spaces, "=", spaces,
// an optional quote, then the name.
QByteArray nameAfter(const QByteArray& head, qsizetype from, qsizetype to)
{
    qsizetype i = from;
    while (i < to && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    if (i >= to || head[i] != '=')
        return QByteArray();
    ++i;
    while (i < to
           && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n' || head[i] == '"'
               || head[i] == '\''))
        ++i;
    const qsizetype start = i;
    while (i < to && isNameByte(head[i]))
        ++i;
    return head.mid(start, i - start);
}

}  // namespace

QByteArray DeclaredCharset(const char* data, qsizetype size)
{
    const QByteArray head = QByteArray(data, std::min(size, kHeadBytes)).toLower();
    if (head.startsWith("<?xml")) {
        const qsizetype end = head.indexOf("?>");
        const qsizetype at = head.indexOf("encoding");
        if (end > 0 && at > 0 && at < end) {
            const QByteArray name = nameAfter(head, at + 8, end);
            if (!name.isEmpty())
                return name;
        }
    }
    // Every <meta> tag outside comments: <meta charset=...>, and the http-equiv form whose
    // content holds "charset=...".
    for (qsizetype i = 0; i < head.size();) {
        const qsizetype lt = head.indexOf('<', i);
        if (lt < 0)
            break;
        if (head.mid(lt, 4) == "<!--") {
            const qsizetype end = head.indexOf("-->", lt + 4);
            if (end < 0)
                break;
            i = end + 3;
            continue;
        }
        const qsizetype gt = head.indexOf('>', lt);
        const qsizetype tagEnd = gt < 0 ? head.size() : gt;
        if (head.mid(lt, 5) == "<meta" && lt + 5 < head.size() && !isNameByte(head[lt + 5])) {
            for (qsizetype at = head.indexOf("charset", lt); at >= 0 && at < tagEnd;
                 at = head.indexOf("charset", at + 7)) {
                const QByteArray name = nameAfter(head, at + 7, tagEnd);
                if (!name.isEmpty())
                    return name;
            }
        }
        if (gt < 0)
            break;
        i = gt + 1;
    }
    return QByteArray();
}

bool IsUtf8Charset(const QByteArray& charset)
{
    return charset.isEmpty() || charset == "utf-8" || charset == "utf8" || charset == "unicode-1-1-utf-8";
}

bool DecodeCharset(const QByteArray& charset, const char* data, qsizetype size, QString& out)
{
    if (IsUtf8Charset(charset) || charset.startsWith("utf-16") || charset.startsWith("utf-32") || charset == "unicode")
        return false;
    // Browsers read these labels as Windows-1252.
    static const char* const kWindows1252[] = {"windows-1252", "cp1252",   "iso-8859-1", "iso8859-1",  "latin1",
                                               "l1",           "us-ascii", "ascii",      "iso_8859-1", "x-cp1252"};
    for (const char* label : kWindows1252) {
        if (charset == label) {
            out = DecodeWindows1252(data, size);
            return true;
        }
    }
    const char* const wide = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
    // Names browsers know by another one than iconv.
    const QByteArray name = charset == "gb2312" || charset == "x-gbk" ? QByteArray("GBK") : charset;
    iconv_t cd = iconv_open(wide, name.constData());
    if (cd == iconv_t(-1))
        return false;
    // At most two code units a byte (and a replacement character for a byte that fits nothing).
    QString result(size * 2 + 2, Qt::Uninitialized);
    char* in = const_cast<char*>(data);
    size_t inLeft = size_t(size);
    char* to = reinterpret_cast<char*>(result.data());
    size_t toLeft = size_t(result.size()) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1))
            break;
        if ((errno == EILSEQ || errno == EINVAL) && toLeft >= 2) {
            // A byte the set has no character for, or a sequence cut off at the end.
            const char16_t replacement = 0xFFFD;
            std::memcpy(to, &replacement, 2);
            to += 2;
            toLeft -= 2;
            ++in;
            --inLeft;
            continue;
        }
        iconv_close(cd);
        return false;
    }
    iconv(cd, nullptr, nullptr, &to, &toLeft);  // the end of a stateful encoding
    iconv_close(cd);
    result.truncate(qsizetype((to - reinterpret_cast<char*>(result.data())) / 2));
    out = std::move(result);
    return true;
}

}  // namespace tw
