// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli as scripts call it: what it prints, in which form, and the exit status, each case
// a run of the real program in a folder of small files.
#include "CliRun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class CliScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cases_data();
    void cases();

private:
    QTemporaryDir m_dir;
};

namespace {

void write(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != ssize_t(content.size()))
        qFatal("cannot write %s", path.constData());
    ::close(fd);
}

}  // namespace

// A relative path of more than 4,096 bytes: 24 folders of 200 characters, then the file.
QByteArray deepPath()
{
    QByteArray deep = "deep";
    for (int i = 0; i < 24; ++i)
        deep += '/' + QByteArray(200, char('a' + i % 26));
    return deep + "/long.txt";
}

void CliScriptsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QByteArray d = QFile::encodeName(m_dir.path()) + '/';
    write(d + "a.txt", "The first file ends");
    write(d + "b.txt", "second begins here.");
    write(d + "bad.docx", "PK not a zip at all");
    write(d + "bad.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
    write(d + "empty.xml", "");
    write(d + "notes.xyz", "Unknown format words.");
    // Names that are not UTF-8 (Latin-1), reached through their folders.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("latin")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("latin2")));
    write(d + "latin/caf\xe9.txt", "Latin one name.");
    write(d
              + "latin2/d\xe9"
                "fect.docx",
          "PK not a zip either");
    // The deep file, made one folder at a time (no single call takes its path).
    const QString home = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QList<QByteArray> names = deepPath().split('/');
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        QVERIFY(::mkdir(names.at(i).constData(), 0700) == 0);
        QVERIFY(::chdir(names.at(i).constData()) == 0);
    }
    write(names.last(), "Deep down here.");
    QVERIFY(QDir::setCurrent(home));
    QVERIFY(deepPath().size() > 4096);
}

void CliScriptsTest::cases_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");  // standard input
    QTest::addColumn<int>("rc");
    QTest::addColumn<QByteArray>("out");     // stdout holds this (empty: anything)
    QTest::addColumn<QByteArray>("err");     // stderr is exactly this ("*" + text: holds text)
    QTest::addColumn<QByteArray>("absent");  // neither stream holds this

    // Names that are not UTF-8 keep their bytes where a script matches rows to files.
    QTest::newRow("1 table bytes") << QStringList{"count", "latin"} << QByteArray() << 0 << QByteArray("\ncaf\xe9.txt ")
                                   << QByteArray() << QByteArray("\xef\xbf\xbd");
    QTest::newRow("1 csv bytes") << QStringList{"count", "--format", "csv", "latin"} << QByteArray() << 0
                                 << QByteArray("/latin/caf\xe9.txt,") << QByteArray() << QByteArray("\xef\xbf\xbd");
    QTest::newRow("1 json path_bytes") << QStringList{"count", "--format", "json", "latin"} << QByteArray() << 0
                                       << QByteArray("\"path_bytes\": \"") << QByteArray() << QByteArray("\xe9");
    QTest::newRow("1 message bytes") << QStringList{"count", "latin2"} << QByteArray() << 1 << QByteArray()
                                     << QByteArray("tallywise-cli: latin2/d\xe9"
                                                   "fect.docx: damaged: not a zip package\n"
                                                   "tallywise-cli count: no file was counted\n")
                                     << QByteArray();
    // Files exported one after another are separated by a line break.
    QTest::newRow("2 export") << QStringList{"export", "a.txt", "b.txt"} << QByteArray() << 0
                              << QByteArray("ends\nsecond") << QByteArray() << QByteArray("endssecond");
    // --version and --help only answer: nothing written, no note about folders.
    QTest::newRow("3 version") << QStringList{"--version"} << QByteArray() << 0 << QByteArray("tallywise-cli ")
                               << QByteArray() << QByteArray("note:");
    QTest::newRow("3 help") << QStringList{"count", "--help"} << QByteArray() << 0 << QByteArray("Exit status")
                            << QByteArray() << QByteArray("note:");
    // Typos: named as typed, the closest name suggested, one line.
    QTest::newRow("4 option") << QStringList{"count", "--formta", "json", "a.txt"} << QByteArray() << 2 << QByteArray()
                              << QByteArray("tallywise-cli count: unknown option '--formta'; did you mean --format?\n")
                              << QByteArray("Usage");
    QTest::newRow("4 command") << QStringList{"cout", "a.txt"} << QByteArray() << 2 << QByteArray()
                               << QByteArray("tallywise-cli: unknown command 'cout'; did you mean count? (see "
                                             "'tallywise-cli --help')\n")
                               << QByteArray("Usage");
    QTest::newRow("4 program option") << QStringList{"--versio"} << QByteArray() << 2 << QByteArray()
                                      << QByteArray("tallywise-cli: unknown option '--versio'; did you mean --version? "
                                                    "(see 'tallywise-cli --help')\n")
                                      << QByteArray("Usage");
    QTest::newRow("4 export option") << QStringList{"export", "--withot-numbers", "a.txt"} << QByteArray() << 2
                                     << QByteArray()
                                     << QByteArray("tallywise-cli export: unknown option '--withot-numbers'; did you "
                                                   "mean --without-numbers?\n")
                                     << QByteArray();
    QTest::newRow("4 nothing close") << QStringList{"count", "--zzzzzz", "a.txt"} << QByteArray() << 2 << QByteArray()
                                     << QByteArray("tallywise-cli count: unknown option '--zzzzzz'\n") << QByteArray();
    // Exit status: a skipped file is no failure; a missing template is not a usage error.
    QTest::newRow("5 skipped") << QStringList{"count", "a.txt", "notes.xyz"} << QByteArray() << 0 << QByteArray()
                               << QByteArray("*notes.xyz: unknown format, skipped") << QByteArray();
    QTest::newRow("5 help agrees") << QStringList{"help", "count"} << QByteArray() << 0
                                   << QByteArray("is no failure by itself") << QByteArray()
                                   << QByteArray("or was skipped");
    QTest::newRow("5 delete missing") << QStringList{"templates", "delete", "No such template"} << QByteArray() << 1
                                      << QByteArray() << QByteArray("*no template file 'No such template'")
                                      << QByteArray();
    QTest::newRow("5 show missing") << QStringList{"templates", "show", "No such template"} << QByteArray() << 1
                                    << QByteArray() << QByteArray("*no template 'No such template'") << QByteArray();
    // Paths in messages as given, found in a folder too.
    QTest::newRow("6 relative") << QStringList{"count", "sub/missing.txt"} << QByteArray() << 1 << QByteArray()
                                << QByteArray("tallywise-cli: sub/missing.txt: no such file\n"
                                              "tallywise-cli count: no file was counted\n")
                                << QByteArray();
    QTest::newRow("6 in a folder") << QStringList{"count", "--quiet", "."} << QByteArray() << 1 << QByteArray()
                                   << QByteArray("*tallywise-cli: ./bad.docx: damaged: not a zip package\n")
                                   << QByteArray("(/");
    // Standard input follows --unknown-as.
    QTest::newRow("7 stdin html") << QStringList{"count", "--format", "json", "--unknown-as", "html", "-"}
                                  << QByteArray("<p>Hello <b>world</b></p>") << 0 << QByteArray("\"Characters\": 10,")
                                  << QByteArray() << QByteArray();
    QTest::newRow("7 stdin text") << QStringList{"count", "--format", "json", "-"}
                                  << QByteArray("<p>Hello <b>world</b></p>") << 0 << QByteArray("\"Characters\": 24,")
                                  << QByteArray() << QByteArray();
    // Failures in the user's words, one line each; the library's words go to the log.
    QTest::newRow("8 not a zip") << QStringList{"count", "bad.docx"} << QByteArray() << 1 << QByteArray()
                                 << QByteArray("tallywise-cli: bad.docx: damaged: not a zip package\n"
                                               "tallywise-cli count: no file was counted\n")
                                 << QByteArray("Zip");
    QTest::newRow("8 broken zip") << QStringList{"count", "bad.xlsx"} << QByteArray() << 1 << QByteArray()
                                  << QByteArray("*tallywise-cli: bad.xlsx: damaged") << QByteArray("zip archive");
    QTest::newRow("8 empty xml") << QStringList{"count", "empty.xml"} << QByteArray() << 1 << QByteArray()
                                 << QByteArray("tallywise-cli: empty.xml: damaged: the document is empty\n"
                                               "tallywise-cli count: no file was counted\n")
                                 << QByteArray();
    // A path longer than the system takes in one call is read relative to its folders.
    QTest::newRow("9 long path") << QStringList{"count", "--format", "csv", QString::fromLatin1(deepPath())}
                                 << QByteArray() << 0 << QByteArray("3,3,0.00%,") << QByteArray() << QByteArray();
}

void CliScriptsTest::cases()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, rc);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, absent);
    QProcess cli;
    cli.setWorkingDirectory(m_dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A home that cannot be made: only a run that needs the user's folders would say so.
    if (QString::fromUtf8(QTest::currentDataTag()).startsWith(QLatin1Char('3')))
        env.insert(QStringLiteral("TALLYWISE_HOME"), m_dir.filePath(QStringLiteral("a.txt/home")));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TW_CLI_PATH), args);
    QVERIFY(cli.waitForStarted());
    cli.write(input);
    cli.closeWriteChannel();
    QVERIFY(cli.waitForFinished(60000));
    const QByteArray gotOut = cli.readAllStandardOutput();
    const QByteArray gotErr = cli.readAllStandardError();
    QVERIFY2(cli.exitCode() == rc, gotErr.constData());
    if (!out.isEmpty())
        QVERIFY2(gotOut.contains(out), gotOut.constData());
    if (err.startsWith('*'))
        QVERIFY2(gotErr.contains(err.mid(1)), gotErr.constData());
    else if (!err.isEmpty())
        QCOMPARE(gotErr, err);
    if (!absent.isEmpty())
        QVERIFY2(!gotOut.contains(absent) && !gotErr.contains(absent), QByteArray(gotOut + gotErr).constData());
}

QTEST_MAIN(CliScriptsTest)
#include "tst_cli_scripts.moc"
