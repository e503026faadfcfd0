// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFileReader.h"

#include "LargeBuffer.h"
#include "TextFile.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace tw {

namespace {

// Counts the well-formed multi-byte UTF-8 sequences and the ill-formed ones (each maximal
// ill-formed part once).
struct Utf8Tally {
    qsizetype multiByte = 0;
    qsizetype invalid = 0;
};

// The length of the well-formed sequence at u[0] (1 for ASCII), 0 when it is ill-formed or
// cut off at size; *got is the number of bytes after the first that belong to it either way.
int sequenceAt(const unsigned char* u, qsizetype size, int* got)
{
    const unsigned char b = u[0];
    *got = 0;
    if (b < 0x80)
        return 1;
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    }
    int n = 0;
    while (n < need && 1 + n < size) {
        const unsigned char c = u[1 + n];
        if (n == 0 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
            break;
        ++n;
    }
    *got = n;
    return need > 0 && n == need ? need + 1 : 0;
}

void tallyUtf8(const unsigned char* u, qsizetype size, Utf8Tally& t)
{
    for (qsizetype i = 0; i < size;) {
        if (u[i] < 0x80) {
            ++i;
            continue;
        }
        int got = 0;
        if (sequenceAt(u + i, size - i, &got))
            ++t.multiByte;
        else
            ++t.invalid;
        i += 1 + got;
    }
}

// Where UTF-8 bytes [0, size) may be cut so that decoding the two parts apart gives what
// decoding them together gives: after an ASCII byte or after a well-formed sequence, where
// every decoder starts afresh. 0 when there is no such place.
qsizetype cleanCut(const unsigned char* u, qsizetype size)
{
    for (qsizetype i = size; i > 0 && i > size - 4096; --i) {
        const unsigned char b = u[i - 1];
        if (b < 0x80)
            return i;
        if (b >= 0xC0)
            continue;
        // A continuation byte: the end of a sequence that starts up to three bytes before.
        for (qsizetype k = 1; k <= 3 && i - 1 - k >= 0; ++k) {
            const unsigned char lead = u[i - 1 - k];
            if (lead < 0x80 || lead > 0xBF) {
                int got = 0;
                if (sequenceAt(u + i - 1 - k, size - (i - 1 - k), &got) == k + 1)
                    return i;
                break;
            }
        }
    }
    return 0;
}

const char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void decodeWindows1252(const char* data, qsizetype size, char16_t* out)
{
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b);
    }
}

TextFileReader::TextFileReader(qsizetype chunkBytes) : m_chunk(std::max<qsizetype>(chunkBytes, 16))
{ }

TextFileReader::~TextFileReader() = default;

bool TextFileReader::open(const QString& fileName, QString* error)
{
    auto f = std::make_unique<QFile>(fileName);
    // Unbuffered: the pieces are read straight into our own buffer.
    if (!f->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("Cannot open file %1: %2").arg(fileName, f->errorString());
        return false;
    }
    if (f->size() > kMaxTextFileBytes) {
        if (error)
            *error = fileTooLargeText();
        return false;
    }
    m_fileName = fileName;
    m_device = std::move(f);
    if (!start()) {
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

void TextFileReader::open(const char* data, qsizetype size)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(QByteArray::fromRawData(data, size));
    b->open(QIODevice::ReadOnly);
    m_fileName.clear();
    m_device = std::move(b);
    start();
}

bool TextFileReader::start()
{
    m_size = m_device->size();
    m_encoding = Encoding::Utf8;
    m_start = 0;
    m_decided = false;
    char head[3];
    if (m_size >= 3 && m_device->read(head, 3) == 3) {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(head);
        if (u[0] == 0xFF && u[1] == 0xFE) {
            m_encoding = Encoding::Utf16LE;
            m_start = 2;
        } else if (u[0] == 0xFE && u[1] == 0xFF) {
            m_encoding = Encoding::Utf16BE;
            m_start = 2;
        } else if (u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
            m_start = 3;
        }
    }
    return rewind();
}

bool TextFileReader::rewind()
{
    m_rawLength = 0;
    m_pendingPos = m_pendingLength = 0;
    m_ended = false;
    m_position = m_start;
    if (!m_device->seek(m_start)) {
        m_error = QStringLiteral("Cannot read file %1: %2").arg(m_fileName, m_device->errorString());
        return false;
    }
    return true;
}

qsizetype TextFileReader::maxUnits() const
{
    const qint64 bytes = m_size - m_start;
    return qsizetype(m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE ? bytes / 2 : bytes);
}

qsizetype TextFileReader::failed(const QString& why)
{
    m_error = QStringLiteral("Cannot read file %1: %2").arg(m_fileName, why);
    m_ended = true;
    return kFailed;
}

qsizetype TextFileReader::fill(qsizetype want)
{
    if (m_raw.size() < m_rawLength + want)
        m_raw.resize(m_rawLength + want);
    qsizetype total = 0;
    while (total < want) {
        const qint64 got = m_device->read(m_raw.data() + m_rawLength, want - total);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        m_rawLength += got;
        total += got;
    }
    return total;
}

qsizetype TextFileReader::read(char16_t* out, qsizetype room)
{
    if (room <= 0)
        return 0;
    if (m_pendingLength > m_pendingPos)
        return takePending(out, room);
    if (m_ended)
        return 0;
    switch (m_encoding) {
    case Encoding::Utf8: return readUtf8(out, room);
    case Encoding::Windows1252: return readWindows1252(out, room);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: return readUtf16(out, room);
    }
    return 0;
}

qsizetype TextFileReader::readUtf8(char16_t* out, qsizetype room)
{
    if (m_pendingLength > m_pendingPos)
        return takePending(out, room);
    // A UTF-8 byte gives at most one code unit: room bytes can be decoded straight into out.
    const qsizetype take = std::min(room, m_chunk);
    if (m_rawLength < take && fill(take - m_rawLength) < 0)
        return failed(m_device->errorString());
    qsizetype cut = std::min(m_rawLength, take);
    while (!(m_device->atEnd() && cut == m_rawLength)) {
        // Only up to a place where a decoder starts afresh; where there is none (a long run
        // of invalid bytes), read on until there is.
        const qsizetype clean = cleanCut(reinterpret_cast<const unsigned char*>(m_raw.constData()), cut);
        if (clean > 0) {
            cut = clean;
            break;
        }
        if (fill(m_chunk) < 0)
            return failed(m_device->errorString());
        cut = m_rawLength;
    }
    char16_t* to = out;
    if (cut > room) {
        m_pending.resize(size_t(cut));
        to = m_pending.data();
    }
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QChar* end = dec.appendToBuffer(reinterpret_cast<QChar*>(to), QByteArrayView(m_raw.constData(), cut));
    if (dec.hasError() && !m_decided) {
        // A UTF-8 text with a stray byte or two stays UTF-8 (the decoder has put U+FFFD for
        // them): read as Windows-1252 every accented, Cyrillic or CJK word would be garbled.
        // Legacy 8-bit text almost never forms valid multi-byte sequences by chance, so it
        // still goes to Windows-1252 when the invalid bytes outnumber the valid sequences.
        if (!keepsUtf8()) {
            m_encoding = Encoding::Windows1252;
            if (!rewind())
                return failed(m_device->errorString());
            return kRestart;
        }
        m_decided = true;
    }
    std::memmove(m_raw.data(), m_raw.constData() + cut, size_t(m_rawLength - cut));
    m_rawLength -= cut;
    m_position += cut;
    if (m_device->atEnd() && m_rawLength == 0)
        m_ended = true;
    const qsizetype units = end - reinterpret_cast<QChar*>(to);
    if (to == out)
        return units;
    m_pendingPos = 0;
    m_pendingLength = units;
    return takePending(out, room);
}

qsizetype TextFileReader::takePending(char16_t* out, qsizetype room)
{
    const qsizetype n = std::min(room, m_pendingLength - m_pendingPos);
    std::memcpy(out, m_pending.data() + m_pendingPos, size_t(n) * 2);
    m_pendingPos += n;
    return n;
}

bool TextFileReader::keepsUtf8()
{
    const qint64 resume = m_device->pos();
    Utf8Tally t;
    QByteArray buf(m_chunk, Qt::Uninitialized);
    qsizetype have = 0;
    bool ok = m_device->seek(m_start);
    while (ok) {
        const qint64 got = m_device->read(buf.data() + have, buf.size() - have);
        if (got < 0) {
            ok = false;
            break;
        }
        have += got;
        const unsigned char* u = reinterpret_cast<const unsigned char*>(buf.constData());
        if (got == 0) {
            tallyUtf8(u, have, t);
            break;
        }
        const qsizetype cut = cleanCut(u, have);
        if (cut == 0) {
            // No place to cut in a long run of invalid bytes: read on.
            if (have == buf.size())
                buf.resize(buf.size() * 2);
            continue;
        }
        tallyUtf8(u, cut, t);
        std::memmove(buf.data(), buf.constData() + cut, size_t(have - cut));
        have -= cut;
    }
    ok = m_device->seek(resume) && ok;
    // Unreadable: keep what the decoder made of it; the next read reports the error.
    return !ok || !(t.multiByte == 0 || t.invalid > t.multiByte);
}

qsizetype TextFileReader::readWindows1252(char16_t* out, qsizetype room)
{
    const qsizetype take = std::min(room, m_chunk);
    if (m_rawLength < take && fill(take - m_rawLength) < 0)
        return failed(m_device->errorString());
    const qsizetype n = std::min(m_rawLength, take);
    decodeWindows1252(m_raw.constData(), n, out);
    std::memmove(m_raw.data(), m_raw.constData() + n, size_t(m_rawLength - n));
    m_rawLength -= n;
    m_position += n;
    if (m_rawLength == 0 && m_device->atEnd())
        m_ended = true;
    return n;
}

qsizetype TextFileReader::readUtf16(char16_t* out, qsizetype room)
{
    const qsizetype take = std::min(room * 2, m_chunk & ~qsizetype(1));
    if (m_rawLength < take && fill(take - m_rawLength) < 0)
        return failed(m_device->errorString());
    const qsizetype units = std::min(m_rawLength, take) / 2;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(m_raw.constData());
    if (m_encoding == Encoding::Utf16LE) {
        for (qsizetype i = 0; i < units; ++i)
            out[i] = char16_t(u[2 * i] | (u[2 * i + 1] << 8));
    } else {
        for (qsizetype i = 0; i < units; ++i)
            out[i] = char16_t((u[2 * i] << 8) | u[2 * i + 1]);
    }
    const qsizetype used = units * 2;
    std::memmove(m_raw.data(), m_raw.constData() + used, size_t(m_rawLength - used));
    m_rawLength -= used;
    m_position += used;
    // A trailing odd byte is ignored.
    if (m_rawLength < 2 && m_device->atEnd())
        m_ended = true;
    return units;
}

bool ReadAllText(TextFileReader& reader, QString& s, QString* error)
{
    // Room for the most the file can give, plus a little for the reader's last call; pages
    // that are never written cost nothing.
    const qsizetype room = reader.maxUnits() + 4;
    QString text = UninitializedText(room);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    for (;;) {
        const qsizetype n = reader.read(out + length, room - length);
        if (n == TextSource::kRestart) {
            length = 0;
            continue;
        }
        if (n == TextSource::kFailed) {
            if (error)
                *error = reader.error();
            return false;
        }
        if (n == 0)
            break;
        length += n;
    }
    text.truncate(length);
    s = std::move(text);
    return true;
}

}  // namespace tw
