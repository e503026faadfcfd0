// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count over folders: files found with or without subfolders, totals of all.
#include "CliApp.h"
#include "io/NativePath.h"
#include "io/TextFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Counts folders in-process and reads the JSON result. The fixture tree under docs/ is built once
// in initTestCase and shared by every test.
class TestCountFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void folders_data();
    void folders();
    void missingPathsAreReported();
    void eachFileOnceAndNothingCounted_data();
    void eachFileOnceAndNothingCounted();
    void namesThatAreNotUtf8AreCounted();

private:
    // Always adds --quiet and --format json. json must not be null because it is always written. A
    // stdout that isn't a JSON object yields an empty object.
    int count(const QStringList& args, QJsonObject* json, QString* err = nullptr);
    QTemporaryDir m_dir;
};

// Builds docs/a.txt (5 words), docs/b.log (3 words plus one number) and docs/sub/c.ini (3 words).
// With the subfolder that is 11 words and 12 words-and-numbers; without it, 8 and 9.
void TestCountFolders::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    const QDir d(m_dir.path());
    QVERIFY(d.mkpath(QStringLiteral("docs/sub")));
    // A mixed folder: text in UTF-16, UTF-8 and Windows-1252, and a subfolder.
    QVERIFY(tw::SaveWideStringToFile(QStringLiteral("One two three. Four five."), d.filePath(QStringLiteral("docs/a.txt"))));
    // Raw bytes are written so the file holds exactly this UTF-8 encoding.
    QFile utf8(d.filePath(QStringLiteral("docs/b.log")));
    QVERIFY(utf8.open(QIODevice::WriteOnly));
    utf8.write("Caf\xc3\xa9 au lait 42.");
    utf8.close();
    QFile ansi(d.filePath(QStringLiteral("docs/sub/c.ini")));
    QVERIFY(ansi.open(QIODevice::WriteOnly));
    ansi.write("key=value \x93quoted\x94");
    ansi.close();
}

int TestCountFolders::count(const QStringList& args, QJsonObject* json, QString* errText)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = tw::cli::run(QStringList{QStringLiteral("tallywise-cli"), QStringLiteral("count"),
                                            QStringLiteral("--quiet"), QStringLiteral("--format"),
                                            QStringLiteral("json")} + args, o, e);
    o.flush();
    e.flush();
    *json = QJsonDocument::fromJson(out.toUtf8()).object();
    if (errText)
        *errText = err;
    return rc;
}

void TestCountFolders::folders_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("wordsNums");
    // Rows are expected in this order: the folder's own files first, then the subfolder's.
    QTest::newRow("with subfolders (default)") << QStringList{} << QStringList{"a.txt", "b.log", "c.ini"} << "11"
                                               << "12";
    QTest::newRow("--no-recursive") << QStringList{"--no-recursive"} << QStringList{"a.txt", "b.log"} << "8" << "9";
    // The stored setting set through --option has the same effect as --no-recursive.
    QTest::newRow("the stored option") << QStringList{"--option", "BoxAddFoldersWithSubfolders=false"}
                                       << QStringList{"a.txt", "b.log"} << "8" << "9";
}

void TestCountFolders::folders()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, names);
    QFETCH(QString, words);
    QFETCH(QString, wordsNums);
    QJsonObject json;
    QCOMPARE(count(options + QStringList{QDir(m_dir.path()).filePath(QStringLiteral("docs"))}, &json), 0);
    QStringList got;
    // Collects the "File name" of each row in output order.
    for (const QJsonValue& row : json.value(QStringLiteral("files")).toArray())
        got << row.toObject().value(QStringLiteral("File name")).toString();
    QCOMPARE(got, names);
    const QJsonObject totals = json.value(QStringLiteral("totals")).toObject();
    // The totals' file count must equal the number of rows.
    QCOMPARE(QString::number(totals.value(QStringLiteral("Files")).toInt()), QString::number(names.size()));
    QCOMPARE(QString::number(totals.value(QStringLiteral("Only words")).toInt()), words);
    QCOMPARE(QString::number(totals.value(QStringLiteral("Words & numbers")).toInt()), wordsNums);
}

void TestCountFolders::missingPathsAreReported()
{
    const QDir d(m_dir.path());
    QJsonObject json;
    QString err;
    // Mixes a folder, a path that does not exist and a file. The existing ones are still counted.
    const int rc = count({d.filePath(QStringLiteral("docs/sub")), d.filePath(QStringLiteral("nothing-here")),
                          d.filePath(QStringLiteral("docs/a.txt"))},
                         &json, &err);
    // Exit code 1 marks a missing path. The output is still produced.
    QCOMPARE(rc, 1);
    QVERIFY2(err.contains(QLatin1String("nothing-here: no such file")), qPrintable(err));
    const QJsonArray rows = json.value(QStringLiteral("files")).toArray();
    // The missing path has its own row, carrying an "error" key instead of counts.
    QCOMPARE(rows.size(), 3);  // the arguments' order: the folder's file, the missing path, then a.txt
    QCOMPARE(rows.at(0).toObject().value(QStringLiteral("File name")).toString(), QStringLiteral("c.ini"));
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("error")).toString(), QStringLiteral("no such file"));
    QCOMPARE(rows.at(2).toObject().value(QStringLiteral("File name")).toString(), QStringLiteral("a.txt"));
}

// Each row gives paths relative to docs/, the expected exit code, the row names in order and the
// totals' file count.
void TestCountFolders::eachFileOnceAndNothingCounted_data()
{
    QTest::addColumn<QStringList>("paths");  // in docs/
    QTest::addColumn<int>("rc");
    QTest::addColumn<QStringList>("names");  // File name of each entry
    QTest::addColumn<int>("files");          // the totals' file count
    // a.txt is named first and is found again inside ".". It is counted once, in its first
    // position.
    QTest::newRow("a file and its folder") << QStringList{"a.txt", "."} << 0
                                           << QStringList{"a.txt", "b.log", "c.ini"} << 3;
    // "./a.txt" names the same file as "a.txt", so there is one row.
    QTest::newRow("a file twice, once as ./") << QStringList{"a.txt", "./a.txt"} << 0 << QStringList{"a.txt"} << 1;
    // A missing path still gets a row, under its own name, but adds no file to the total. The exit
    // code is 1.
    QTest::newRow("nothing counted") << QStringList{"nothing-here"} << 1 << QStringList{"nothing-here"} << 0;
    // An empty folder gives no rows at all, and the exit code is still 1 because nothing was
    // counted.
    QTest::newRow("an empty folder") << QStringList{"empty"} << 1 << QStringList{} << 0;
}

void TestCountFolders::eachFileOnceAndNothingCounted()
{
    QFETCH(QStringList, paths);
    QFETCH(int, rc);
    QFETCH(QStringList, names);
    QFETCH(int, files);
    const QDir docs(QDir(m_dir.path()).filePath(QStringLiteral("docs")));
    // Creates m_dir/empty next to docs/. mkpath succeeds when the folder is already there, so
    // every row may call it.
    QVERIFY(docs.mkpath(QStringLiteral("../empty")));
    QStringList args;
    for (const QString& p : paths)
        args << (p == QLatin1String("empty") ? QDir(m_dir.path()).filePath(p) : docs.filePath(p));
    QJsonObject json;
    QCOMPARE(count(args, &json), rc);
    QStringList got;
    for (const QJsonValue& row : json.value(QStringLiteral("files")).toArray())
        got << row.toObject().value(QStringLiteral("File name")).toString();
    QCOMPARE(got, names);
    // Nothing counted is 0 files, not "N/A".
    const QJsonObject totals = json.value(QStringLiteral("totals")).toObject();
    // The -1 default makes a missing "Files" key fail, where a plain toInt() would read 0.
    QCOMPARE(totals.value(QStringLiteral("Files")).toInt(-1), files);
    // The total amount stays a JSON number even when no file was counted.
    QVERIFY(totals.value(QStringLiteral("Total amount")).isDouble());
}

// Builds folder and file names from raw bytes that are not valid UTF-8. It expects every file to
// be found and counted, including the one inside a subfolder with such a name.
void TestCountFolders::namesThatAreNotUtf8AreCounted()
{
    // Names in Latin-1 from an old archive: Qt's folder listing leaves them out.
    const QByteArray root = QFile::encodeName(m_dir.path()) + "/latin1";
    // POSIX calls take the raw bytes, so the names on disk are exactly these bytes.
    QCOMPARE(::mkdir(root.constData(), 0755), 0);
    QCOMPARE(::mkdir(QByteArray(root + "/d\xe9p\xf4t").constData(), 0755), 0);
    // O_EXCL makes the create fail if the file already exists. The lambda is true only when open,
    // the full write and close all succeed.
    const auto write = [](const QByteArray& path, const QByteArray& text) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size()) && ::close(fd) == 0;
    };
    QVERIFY(write(root + "/caf\xe9.txt", "one two three"));
    QVERIFY(write(root + "/d\xe9p\xf4t/notes.txt", "four five"));
    QVERIFY(write(root + "/plain.txt", "six"));

    QJsonObject json;
    QString err;
    // The folder is passed as the QString that tw::decodeNativeName gives for its bytes. No error
    // note may appear.
    QCOMPARE(count({tw::decodeNativeName(root)}, &json, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QStringList names;
    for (const QJsonValue& row : json.value(QStringLiteral("files")).toArray())
        names << row.toObject().value(QStringLiteral("File name")).toString();
    // The top folder's two files come first, then notes.txt from the subfolder.
    QCOMPARE(names, (QStringList{QString::fromUtf8("caf\xef\xbf\xbd.txt"), QStringLiteral("plain.txt"),
                                 QStringLiteral("notes.txt")}));
    // 3 + 2 + 1 words from the three files.
    QCOMPARE(json.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Only words")).toInt(), 6);

    // Named on the command line, the file keeps its bytes too.
    QCOMPARE(count({tw::decodeNativeName(root + "/caf\xe9.txt")}, &json, &err), 0);
    // Only "one two three" is counted this time.
    QCOMPARE(json.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Only words")).toInt(), 3);
}

QTEST_GUILESS_MAIN(TestCountFolders)
#include "tst_countfolders.moc"
