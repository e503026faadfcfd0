// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole text files: UTF-16 LE with mark on write; marks, UTF-8 and Windows-1252 on read.
#include "io/TextFile.h"
#include "io/TextFileReader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void decoding_data();
    void decoding();
    void missingFileLeavesTextUntouched();
    void unwritableFileReportsAndKeepsOldContent();
    void piecesDecodeAsTheWhole();

private:
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.txt").arg(m_n++));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
    int m_n = 0;
};

void TextFileTest::roundTrip()
{
    const QString text = QStringLiteral("Größe \u4E2D\u6587 \U0001F600 \r\n tab\tend");
    const QString path = m_dir.filePath(QStringLiteral("round.txt"));
    QVERIFY(SaveWideStringToFile(text, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    QCOMPARE(raw.left(2), QByteArray("\xFF\xFE"));
    QCOMPARE(raw.size(), 2 + text.size() * 2);
    QString back;
    QVERIFY(LoadWideStringFromFile(path, back));
    QCOMPARE(back, text);
}

void TextFileTest::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf8 without mark") << QByteArray("Gr\xC3\xB6\xC3\x9F" "e") << QStringLiteral("Größe");
    QTest::newRow("utf8 with mark") << QByteArray("\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F" "e") << QStringLiteral("Größe");
    QTest::newRow("windows-1252") << QByteArray("Gr\xF6\xDF" "e \x80\x93") << QStringLiteral("Größe €\u201C");
    // A zero byte is a character as in UTF-8: the text goes on after it.
    QTest::newRow("1252 past a zero byte") << QByteArray("ab\xE9\0cd", 6) << QStringView(u"ab\u00E9\0cd", 6).toString();
    // A UTF-8 text with a stray byte keeps its words; the byte becomes U+FFFD.
    QTest::newRow("utf8 with one stray byte")
        << QByteArray("Gr\xC3\xB6\xC3\x9F" "e \xD0\x9C\xD0\xB8\xD1\x80 \x92 \xE6\x97\xA5\xE6\x9C\xAC")
        << QStringLiteral("Größe Мир \uFFFD 日本");
    // A cut sequence weighs as one fault against the valid ones; each of its bytes shows as U+FFFD.
    QTest::newRow("utf8 with a truncated sequence")
        << QByteArray("caf\xC3\xA9 \xE6\x97 x") << QStringLiteral("café \uFFFD\uFFFD x");
    // More invalid bytes than valid sequences: legacy text with a chance pair ("ß“" is DF 93).
    QTest::newRow("1252 with a chance UTF-8 pair") << QByteArray("Gru\xDF\x93 f\xFCr M\xFCller")
                                                 << QStringLiteral("Gruß\u201C für Müller");
    QTest::newRow("utf16 le") << QByteArray("\xFF\xFEH\0i\0", 6) << QStringLiteral("Hi");
    QTest::newRow("utf16 be") << QByteArray("\xFE\xFF\0H\0i", 6) << QStringLiteral("Hi");
    QTest::newRow("utf16 le odd byte ignored") << QByteArray("\xFF\xFEH\0i\0x", 7) << QStringLiteral("Hi");
    QTest::newRow("two bytes FF FE are not a mark") << QByteArray("\xFF\xFE") << QStringLiteral("ÿþ");
    QTest::newRow("EF BB then other") << QByteArray("\xEF\xBBx") << QStringLiteral("ï»x");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TextFileTest::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QString s = QStringLiteral("previous");
    QVERIFY(LoadWideStringFromFile(write(bytes), s));
    QCOMPARE(s, text);
}

void TextFileTest::missingFileLeavesTextUntouched()
{
    QString s = QStringLiteral("kept");
    QString error;
    QVERIFY(!LoadWideStringFromFile(m_dir.filePath(QStringLiteral("nope.txt")), s, &error));
    QCOMPARE(s, QStringLiteral("kept"));
    QVERIFY(error.contains(QStringLiteral("nope.txt")));
}

void TextFileTest::unwritableFileReportsAndKeepsOldContent()
{
    QString error;
    QVERIFY(!SaveWideStringToFile(QStringLiteral("x"), m_dir.filePath(QStringLiteral("no/such/dir/f.txt")), &error));
    QVERIFY(!error.isEmpty());
}

namespace {
// Decodes bytes with a reader of the given chunk, asking for room units at a time.
QString decodeInPieces(const QByteArray& bytes, qsizetype chunk, qsizetype room)
{
    TextFileReader reader(chunk);
    reader.open(bytes.constData(), bytes.size());
    QString out;
    std::vector<char16_t> buf(static_cast<size_t>(room));
    for (;;) {
        const qsizetype n = reader.read(buf.data(), room);
        if (n == TextSource::kRestart) {
            out.clear();
            continue;
        }
        if (n <= 0)
            break;
        out.append(reinterpret_cast<const QChar*>(buf.data()), n);
    }
    return out;
}
} // namespace

// A file read in pieces decodes exactly as the whole file, whatever the pieces cut: multi-byte
// sequences, invalid bytes, the choice between UTF-8 and Windows-1252, UTF-16 code units.
void TextFileTest::piecesDecodeAsTheWhole()
{
    const QByteArray parts[] = {"a", "b ", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xE6\x97", "\xF0\x9F",
                                "\x80", "\xC3", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\r\n", QByteArray("\0", 1)};
    QRandomGenerator rng(23);
    for (int k = 0; k < 400; ++k) {
        QByteArray bytes;
        if (k % 5 == 1)
            bytes = "\xEF\xBB\xBF";
        else if (k % 5 == 2)
            bytes = k % 2 ? "\xFF\xFE" : "\xFE\xFF";
        // Mostly valid text with a few faults, or mostly faults: both sides of the rule.
        const int faults = k % 3 == 0 ? 8 : 1;
        while (bytes.size() < 60 + rng.bounded(60)) {
            const int pick = rng.bounded(int(std::size(parts)));
            if (pick >= 5 && rng.bounded(10) >= faults)
                continue;
            bytes += parts[pick];
        }
        const QString whole = decodeInPieces(bytes, 1 << 20, 1 << 20);
        QCOMPARE(whole, DecodeTextBytes(bytes.constData(), bytes.size()));
        for (qsizetype chunk : {16, 17, 18, 19, 23, 31}) {
            for (qsizetype room : {4, 5, 7, 64}) {
                const QString got = decodeInPieces(bytes, chunk, room);
                if (got != whole)
                    QFAIL(qPrintable(QStringLiteral("%1 in chunks of %2, room %3").arg(QString::fromLatin1(bytes.toHex(' '))).arg(chunk).arg(room)));
            }
        }
    }
    // Through a file, and over the size limit.
    const QByteArray text = QByteArray("Gr\xC3\xB6\xC3\x9F" "e ").repeated(5000);
    TextFileReader reader(64);
    QString error;
    QVERIFY(reader.open(write(text), &error));
    QString s;
    QVERIFY(ReadAllText(reader, s, &error));
    QCOMPARE(s, QStringLiteral("Größe ").repeated(5000));
    QCOMPARE(reader.position(), reader.size());
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_textfile.moc"
