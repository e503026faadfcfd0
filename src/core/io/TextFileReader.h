// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file decoded piece by piece, with the rules of LoadWideStringFromFile (byte-order
// mark, UTF-8, the Windows-1252 fallback and its rule for mixed UTF-8), so that a large text can
// be counted without its whole UTF-16 copy in memory. The pieces put together are exactly the
// text that decoding the whole file gives.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

namespace tw {

// A text handed over in pieces.
class TextSource {
public:
    virtual ~TextSource() = default;
    // What read returns besides a count of code units.
    static constexpr qsizetype kRestart = -1;  // what was read so far is void: the text starts again
    static constexpr qsizetype kFailed = -2;   // the source cannot be read further (error() says why)
    // Puts the next code units of the text into out (room > 3) and returns how many; 0 once
    // the text has ended.
    virtual qsizetype read(char16_t* out, qsizetype room) = 0;
    // From the beginning of the text again.
    virtual bool rewind() = 0;
    // Progress, in the source's own units.
    virtual qint64 position() const = 0;
    virtual qint64 size() const = 0;
    virtual QString error() const { return QString(); }
};

class TextFileReader : public TextSource {
public:
    static constexpr qsizetype kDefaultChunkBytes = qsizetype(1) << 20;
    explicit TextFileReader(qsizetype chunkBytes = kDefaultChunkBytes);
    ~TextFileReader() override;

    // Opens a file (false with the message of LoadWideStringFromFile when it is missing,
    // unreadable or over the size limit) or bytes already in memory (not copied: they must
    // outlive the reader).
    bool open(const QString& fileName, QString* error);
    void open(const char* data, qsizetype size);

    qsizetype read(char16_t* out, qsizetype room) override;
    bool rewind() override;
    qint64 position() const override { return m_position; }
    qint64 size() const override { return m_size; }
    QString error() const override { return m_error; }

    // No more code units than this will be read (before a restart or after it).
    qsizetype maxUnits() const;

private:
    enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE };
    bool start();
    qsizetype fill(qsizetype want);  // m_raw gets up to want more bytes; -1 on a read error
    qsizetype readUtf8(char16_t* out, qsizetype room);
    qsizetype takePending(char16_t* out, qsizetype room);
    qsizetype readWindows1252(char16_t* out, qsizetype room);
    qsizetype readUtf16(char16_t* out, qsizetype room);
    bool keepsUtf8();  // the rule for UTF-8 with invalid bytes, over the whole file
    qsizetype failed(const QString& why);

    qsizetype m_chunk;
    std::unique_ptr<QIODevice> m_device;
    QString m_fileName;
    qint64 m_size = 0;
    qint64 m_start = 0;     // first byte after the byte-order mark
    qint64 m_position = 0;  // bytes taken from the device
    Encoding m_encoding = Encoding::Utf8;
    bool m_decided = false;  // UTF-8 with invalid bytes was kept as UTF-8
    bool m_ended = false;
    QByteArray m_raw;  // bytes read and not yet decoded: [0, m_rawLength)
    qsizetype m_rawLength = 0;
    std::vector<char16_t> m_pending;  // decoded and not yet taken: [m_pendingPos, m_pendingLength)
    qsizetype m_pendingPos = 0;
    qsizetype m_pendingLength = 0;
    QString m_error;
};

// Decodes everything a reader gives into one string (the reader must be open).
bool ReadAllText(TextFileReader& reader, QString& s, QString* error);

// Legacy 8-bit bytes (Windows-1252) into out, one unit a byte; a zero byte is U+0000, as in
// a UTF-8 text (the text goes on after it).
void decodeWindows1252(const char* data, qsizetype size, char16_t* out);

}  // namespace tw
