// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helper: zip packages written byte by byte, for what libzip will not write: headers that
// lie about sizes, and zip bombs (deflate data made by hand).

#include "common/ZipParts.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace tw::test {

using ZipEntries = twtest::Parts;

inline QByteArray makeZip(const ZipEntries& entries) { return twtest::zipParts(entries); }

// Writes raw deflate data by hand (least significant bit first, Huffman codes reversed).
class DeflateBits {
public:
    void bits(quint32 value, int n)
    {
        m_buf |= quint64(value) << m_count;
        m_count += n;
        while (m_count >= 8) {
            m_out.append(char(m_buf & 0xFF));
            m_buf >>= 8;
            m_count -= 8;
        }
    }
    void code(quint32 c, int n)
    {
        quint32 reversed = 0;
        for (int i = 0; i < n; ++i)
            reversed |= ((c >> i) & 1u) << (n - 1 - i);
        bits(reversed, n);
    }
    void fixedBlockStart(bool final)
    {
        bits(final ? 1 : 0, 1);
        bits(1, 2);  // fixed Huffman codes
    }
    void literal(quint8 byte) { byte < 144 ? code(0x30u + byte, 8) : code(0x190u + (byte - 144u), 9); }
    void match258()  // length 258 (code 285), distance 1 (code 0)
    {
        code(0xC5, 8);
        code(0, 5);
    }
    QByteArray finish()
    {
        code(0, 7);  // end of block
        if (m_count)
            bits(0, 8 - m_count);
        return m_out;
    }

private:
    QByteArray m_out;
    quint64 m_buf = 0;
    int m_count = 0;
};

inline quint32 zipCrc32(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A zip entry as it is stored: data already compressed (method 8) or stored (method 0), and
// the CRC and uncompressed size its headers claim.
struct RawZipEntry {
    QByteArray name, data;
    quint16 method;
    quint32 crc, size;
};

inline QByteArray makeRawZip(const QVector<RawZipEntry>& all)
{
    auto le16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto le32 = [&](QByteArray& b, quint32 v) { le16(b, quint16(v & 0xFFFF)); le16(b, quint16(v >> 16)); };
    QByteArray zip, central;
    for (const RawZipEntry& e : all) {
        const quint32 offset = quint32(zip.size());
        for (QByteArray* b : {&zip, &central}) {
            const bool isCentral = b == &central;
            le32(*b, isCentral ? 0x02014b50u : 0x04034b50u);
            if (isCentral)
                le16(*b, 20);  // made by
            le16(*b, 20);      // needed to extract
            le16(*b, 0);       // flags
            le16(*b, e.method);
            le16(*b, 0);       // time
            le16(*b, 0x21);    // date
            le32(*b, e.crc);
            le32(*b, quint32(e.data.size()));
            le32(*b, e.size);
            le16(*b, quint16(e.name.size()));
            le16(*b, 0);  // extra
            if (isCentral) {
                le16(*b, 0);  // comment
                le16(*b, 0);  // disk
                le16(*b, 0);  // internal attributes
                le32(*b, 0);  // external attributes
                le32(*b, offset);
            }
            b->append(e.name);
        }
        zip.append(e.data);
    }
    const quint32 centralOffset = quint32(zip.size());
    zip.append(central);
    le32(zip, 0x06054b50u);
    le16(zip, 0);
    le16(zip, 0);
    le16(zip, quint16(all.size()));
    le16(zip, quint16(all.size()));
    le32(zip, quint32(central.size()));
    le32(zip, centralOffset);
    le16(zip, 0);
    return zip;
}

inline QVector<RawZipEntry> storedEntries(const ZipEntries& entries)
{
    QVector<RawZipEntry> raw;
    for (const auto& e : entries)
        raw.push_back({e.first.toUtf8(), e.second, 0, zipCrc32(e.second), quint32(e.second.size())});
    return raw;
}

// Entries stored as they are, plus `name` deflated from `content` but with headers that
// claim claimedSize bytes.
inline QByteArray makeZipClaimingSize(const ZipEntries& entries, const QString& name, const QByteArray& content,
                                      quint32 claimedSize)
{
    DeflateBits d;
    d.fixedBlockStart(true);
    for (char c : content)
        d.literal(quint8(c));
    QVector<RawZipEntry> raw = storedEntries(entries);
    raw.push_back({name.toUtf8(), d.finish(), 8, zipCrc32(content), claimedSize});
    return makeRawZip(raw);
}

// Entries stored as they are, plus `name` inflating to inflatedSize zero bytes from a few
// megabytes (a zip bomb), its headers stating claimedSize (0: the true size). Its CRC is not
// computed: a reader must stop long before checking it.
inline QByteArray makeZipBomb(const ZipEntries& entries, const QString& name, quint32 inflatedSize, quint32 claimedSize = 0)
{
    DeflateBits d;
    d.fixedBlockStart(true);
    d.literal(0);
    quint32 produced = 1;
    for (; produced + 258 <= inflatedSize; produced += 258)
        d.match258();
    for (; produced < inflatedSize; ++produced)
        d.literal(0);
    QVector<RawZipEntry> raw = storedEntries(entries);
    raw.push_back({name.toUtf8(), d.finish(), 8, 0, claimedSize ? claimedSize : inflatedSize});
    return makeRawZip(raw);
}

} // namespace tw::test
