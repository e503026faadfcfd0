// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File names that are not valid UTF-8: their bytes survive the trip through a QString, and the
// readers reach the file through a link with a plain name.
#include "io/NativePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

class TestNativePath : public QObject {
    Q_OBJECT
private slots:
    // Each row gives native file-name bytes, whether they count as raw (not valid UTF-8), and the
    // text displayPath should show.
    void roundTrip_data();
    void roundTrip();
    void readersOpenTheLink();
};

void TestNativePath::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QString>("shown");
    // Rows whose bytes are valid UTF-8 expect raw false, and show the same text that
    // QString::fromUtf8 gives.
    QTest::newRow("ASCII") << QByteArray("/tmp/a.txt") << false << "/tmp/a.txt";
    QTest::newRow("valid UTF-8") << QByteArray("/tmp/caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80.txt") << false
                                 << QString::fromUtf8("/tmp/caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80.txt");
    QTest::newRow("Latin-1 byte") << QByteArray("/tmp/caf\xe9.txt") << true << QString::fromUtf8("/tmp/caf\xef\xbf\xbd.txt");
    QTest::newRow("0xFF 0xFE") << QByteArray("\xff\xfe") << true << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("truncated sequence") << QByteArray("a\xe6\x97") << true << QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << true << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xa9") << true
                                       << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    QTest::newRow("valid then invalid") << QByteArray("\xc3\xa9\xe9\xc3\xa9") << true
                                        << QString::fromUtf8("\xc3\xa9\xef\xbf\xbd\xc3\xa9");
}

// Whatever the bytes, decoding and then encoding must give back the exact original bytes.
// hasRawBytes and displayPath are then checked on the decoded name.
void TestNativePath::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, raw);
    QFETCH(QString, shown);
    const QString name = tw::decodeNativeName(bytes);
    QCOMPARE(tw::encodeNativePath(name), bytes);
    QCOMPARE(tw::hasRawBytes(name), raw);
    QCOMPARE(tw::displayPath(name), shown);
}

// Creates a file whose name bytes are not valid UTF-8, then checks that the tw helpers still reach
// it by that name.
void TestNativePath::readersOpenTheLink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + "/r\xe9sum\xe9.txt";
    // Uses POSIX open on the raw byte path so the name is kept byte for byte. O_EXCL makes the
    // call fail if the name already exists; the temporary folder is fresh.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "bytes of the file", 17), ssize_t(17));
    ::close(fd);

    const QString name = tw::decodeNativeName(path);
    QVERIFY(!QFile::exists(name));  // Qt's own file functions cannot reach it
    struct stat st {};
    // statNative reaches the file through the decoded name. The 17-byte size proves it found the
    // file written above.
    QVERIFY(tw::statNative(name, &st));
    QCOMPARE(qint64(st.st_size), qint64(17));

    QString why;
    // Returns a path that QFile can open, or an empty string with the reason in why. The suffix of
    // the original name must be kept on the returned path.
    const QString link = tw::openablePath(name, &why);
    QVERIFY2(!link.isEmpty(), qPrintable(why));
    QVERIFY(link.endsWith(QLatin1String(".txt")));
    QFile f(link);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("bytes of the file"));
    // An ordinary name is used as it is.
    QCOMPARE(tw::openablePath(dir.path()), dir.path());
}

QTEST_GUILESS_MAIN(TestNativePath)
#include "tst_nativepath.moc"
