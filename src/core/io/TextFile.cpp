// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"

#include "LargeBuffer.h"
#include "TextFileReader.h"

#include <QFile>
#include <QSaveFile>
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
    // FF FE is the UTF-16 LE byte-order mark; TextFileReader::start sees it, picks Utf16LE and
    // skips these two bytes.
    static const char bom[2] = {'\xFF', '\xFE'};
    bool ok = f.write(bom, 2) == 2;
    if (ok) {
        // On little-endian machines the code units already are UTF-16 LE and go out as they are;
        // elsewhere they are swapped into a copy first.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            const qint64 bytes = qint64(s.size()) * 2;
            ok = f.write(reinterpret_cast<const char*>(s.utf16()), bytes) == bytes;
        } else {
            QByteArray le(s.size() * 2, Qt::Uninitialized);
            qToLittleEndian<char16_t>(s.utf16(), s.size(), le.data());
            ok = f.write(le) == le.size();
        }
    }
    // Only commit replaces the target; after a failed write, cancelWriting keeps the previous
    // file.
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
    // Exactly one unit per byte, so the string is sized to the input.
    QString out = UninitializedText(size);
    decodeWindows1252(data, size, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QString DecodeTextBytes(const char* data, qsizetype size)
{
    // The bytes are not copied but outlive the reader, which ends with this call; a failed read
    // leaves s, and so the result, empty.
    TextFileReader reader;
    reader.open(data, size);
    QString s;
    ReadAllText(reader, s, nullptr);
    return s;
}

QString fileTooLargeText()
{
    // The shift turns bytes into megabytes: 1 << 30 gives 1024.
    return QStringLiteral("The file is too large to be read as text (over %1 MB).").arg(kMaxTextFileBytes >> 20);
}

bool LoadWideStringFromFile(const QString& fileName, QString& s, QString* error)
{
    // Read in pieces: a large text takes its decoded size in memory and little more.
    TextFileReader reader;
    return reader.open(fileName, error) && ReadAllText(reader, s, error);
}

} // namespace tw
