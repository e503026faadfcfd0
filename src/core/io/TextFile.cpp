#include "TextFile.h"

#include "FileBytes.h"
#include "LargeBuffer.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

namespace tw {

bool SaveWideStringToFile(const QString& s, const QString& fileName, QString* error)
{
    QSaveFile f(fileName);
    f.setDirectWriteFallback(true);  // folders we may write files in but not create files in
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot create file %1: %2").arg(fileName, f.errorString());
        return false;
    }
    static const char bom[2] = {'\xFF', '\xFE'};
    bool ok = f.write(bom, 2) == 2;
    if (ok) {
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            const qint64 bytes = qint64(s.size()) * 2;
            ok = f.write(reinterpret_cast<const char*>(s.utf16()), bytes) == bytes;
        } else {
            QByteArray le(s.size() * 2, Qt::Uninitialized);
            qToLittleEndian<char16_t>(s.utf16(), s.size(), le.data());
            ok = f.write(le) == le.size();
        }
    }
    if (ok)
        ok = f.commit();
    else
        f.cancelWriting();
    if (!ok && error)
        *error = QStringLiteral("Cannot write file %1: %2").arg(fileName, f.errorString());
    return ok;
}

QString DecodeWindows1252(const char* data, qsizetype size)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    qsizetype n = 0;
    while (n < size && data[n] != 0)
        ++n;
    QString out = UninitializedText(n);
    QChar* o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        o[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return out;
}

namespace {

// Counts the well-formed multi-byte UTF-8 sequences and the ill-formed ones (each maximal
// ill-formed part once, as the decoder puts one U+FFFD for it).
struct Utf8Tally {
    qsizetype multiByte = 0;
    qsizetype invalid = 0;
};

Utf8Tally tallyUtf8(const unsigned char* u, qsizetype size)
{
    Utf8Tally t;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = u[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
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
        int got = 0;
        while (got < need && i + 1 + got < size) {
            const unsigned char c = u[i + 1 + got];
            if (got == 0 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
                break;
            ++got;
        }
        if (need > 0 && got == need)
            ++t.multiByte;
        else
            ++t.invalid;
        i += 1 + got;
    }
    return t;
}

} // namespace

QString DecodeTextBytes(const char* data, qsizetype size)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(data);
    if (size >= 3 && u[0] == 0xFF && u[1] == 0xFE) {
        const qsizetype units = (size - 2) / 2;
        QString s = UninitializedText(units);
        qFromLittleEndian<char16_t>(data + 2, units, s.data());
        return s;
    }
    if (size >= 3 && u[0] == 0xFE && u[1] == 0xFF) {
        const qsizetype units = (size - 2) / 2;
        QString s = UninitializedText(units);
        qFromBigEndian<char16_t>(data + 2, units, s.data());
        return s;
    }
    if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    if (size <= 0)
        return QString();
    // UTF-8 never needs more UTF-16 code units than it has bytes.
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = UninitializedText(size);
    const QChar* end = dec.appendToBuffer(s.data(), QByteArrayView(data, size));
    if (dec.hasError()) {
        // A UTF-8 text with a stray byte or two stays UTF-8 (the decoder has put U+FFFD for
        // them): read as Windows-1252 every accented, Cyrillic or CJK word would be garbled.
        // Legacy 8-bit text almost never forms valid multi-byte sequences by chance, so it
        // still goes to Windows-1252 when the invalid bytes outnumber the valid sequences.
        const Utf8Tally t = tallyUtf8(reinterpret_cast<const unsigned char*>(data), size);
        if (t.multiByte == 0 || t.invalid > t.multiByte)
            return DecodeWindows1252(data, size);
    }
    s.truncate(end - s.constData());
    return s;
}

QString fileTooLargeText()
{
    return QStringLiteral("The file is too large to be read as text (over %1 MB).").arg(kMaxTextFileBytes >> 20);
}

bool LoadWideStringFromFile(const QString& fileName, QString& s, QString* error)
{
    FileBytes file;
    if (!file.open(fileName, error))
        return false;
    s = DecodeTextBytes(file.data(), file.size());
    return true;
}

} // namespace tw
