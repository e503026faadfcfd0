// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count -j N: files read on several threads give the output of one after
// another (rows, totals, frequency lists, messages); Ctrl+C keeps the rows done and exits 130.
#include "CliApp.h"
#include "io/TextFile.h"
#include "testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

// Runs the count command in process with one job and with four over a folder of copied test
// documents and generated texts, and checks that the return code, JSON rows, messages and both
// list files come out identical. It then starts the built program as a child, sends SIGINT while a
// large last file is being read, and checks the kept rows, the totals and exit code 130.
// initTestCase builds the shared folder and script once. count() is the single in-process entry,
// and each call writes its lists under its own tag.
struct Output {
    // Stays -1 until count() stores the run's return code.
    int rc = -1;
    QString out;
    QString err;
    // Contents of the list files the run wrote, or empty when a file could not be opened.
    QByteArray words;
    QByteArray sentences;
};

// Gives an empty array rather than failing when the file cannot be opened, so an unwritten list
// simply compares as empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestCountParallel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameOutputWithOneOrManyJobs_data();
    void sameOutputWithOneOrManyJobs();
    void interruptKeepsTheRowsDone_data();
    void interruptKeepsTheRowsDone();

private:
    Output count(int jobs, const QStringList& options, const QString& tag);
    // Holds every file the test makes, and is deleted with the test object.
    QTemporaryDir m_dir;
    QString m_mixed;
    QString m_script;
};

void TestCountParallel::initTestCase()
{
    // Number formatting through the default QLocale then does not depend on the machine running
    // the test.
    QLocale::setDefault(QLocale::c());
    const QDir d(m_dir.path());
    m_mixed = d.filePath(QStringLiteral("mixed"));
    // mkpath also creates mixed and sub on the way to sub/deeper.
    QVERIFY(QDir().mkpath(m_mixed + QStringLiteral("/sub/deeper")));
    // Every document the test data holds, in whatever formats are read (legacy binary formats
    // left out: they need LibreOffice, whose start would dominate the run).
    const QStringList legacy = {"doc", "dot", "xls", "xlt", "xlsb", "ppt", "pot", "pps", "rtf", "wri", "wps",
                                "pub", "sdw", "vor"};
    QDirIterator it(QStringLiteral(TW_TEST_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
    int copied = 0;
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Files over 4 MiB are skipped along with the legacy formats.
        if (legacy.contains(fi.suffix().toLower()) || fi.size() > 4 * 1024 * 1024)
            continue;
        // Everything lands flat in mixed, so the running number keeps apart same-named files from
        // different data folders, e.g. the first copy becomes data0-<name>.
        const QString target = QDir(m_mixed).filePath(QStringLiteral("data%1-").arg(copied++) + fi.fileName());
        QVERIFY(QFile::copy(fi.filePath(), target));
    }
    // Generated texts: shared words and sentences in different cases and encodings, sizes from
    // empty to large (so threads finish out of list order), braces for the custom blocks.
    const QStringList vocabulary = {"Alpha", "beta", "{GAMMA", "delta}", "alpha", "Beta", "épsilon", "zeta", "42",
                                    "theta", "{iota}", "kappa", "naïve", "3.5"};
    // Fixed seed, so the generated files are the same on every test run.
    QRandomGenerator rng(7);
    for (int f = 0; f < 40; ++f) {
        QString text;
        // f == 3 gives an empty file; f of 1, 10, 19, 28 and 37 multiply the 0..29 draw by 300,
        // for up to 1 + 29 * 300 = 8701 sentences; the rest get 1 to 30.
        const int sentences = f == 3 ? 0 : 1 + int(rng.bounded(30)) * (f % 9 == 1 ? 300 : 1);
        for (int s = 0; s < sentences; ++s) {
            // w counts down from a 0..6 draw to 0, so each sentence has 1 to 7 words.
            for (int w = int(rng.bounded(7)); w >= 0; --w)
                text += vocabulary.at(int(rng.bounded(vocabulary.size()))) + QLatin1Char(' ');
            // Sentence 0 and every fourth after it end in '?' and a line break; the others end in
            // '. '.
            text += s % 4 ? QStringLiteral(". ") : QStringLiteral("?\n");
        }
        // Multiples of 5 go to sub/, the remaining multiples of 7 (7, 14, 21, 28) go to
        // sub/deeper/, and t00 lands in sub/ since 0 % 5 == 0.
        const QString folder = f % 5 == 0 ? QStringLiteral("sub/") : f % 7 == 0 ? QStringLiteral("sub/deeper/") : QString();
        // Zero-padded to two digits: f = 1 stays at the top and, with f % 3 == 1, becomes the
        // t01.log that count() names again.
        const QString path = QDir(m_mixed).filePath(folder + QStringLiteral("t%1").arg(f, 2, 10, QLatin1Char('0')));
        switch (f % 3) {
        case 0: QVERIFY(tw::SaveWideStringToFile(text, path + QStringLiteral(".txt"))); break;
        case 1: QVERIFY(writeFile(path + QStringLiteral(".log"), text.toUtf8())); break;
        case 2: QVERIFY(writeFile(path + QStringLiteral(".ini"), text.toLatin1())); break;
        }
    }
    // A suffix with no known reader, which the --unknown-as row turns into text.
    QVERIFY(writeFile(QDir(m_mixed).filePath(QStringLiteral("unknown.zzq")), "Odd format. Still text."));
    m_script = d.filePath(QStringLiteral("blocks.tas"));
    QVERIFY(writeFile(m_script, "[begin]\naction:1\nremovespaces:1\nlinebreaks:0\nstart:{\nend:}\n[end]\n"
                                "[begin]\naction:0\nremovespaces:0\nlinebreaks:1\nstart:a\n[end]\n"));
}

Output TestCountParallel::count(int jobs, const QStringList& options, const QString& tag)
{
    Output r;
    // The lists go beside mixed, not into it, so a later run over mixed never counts them.
    const QString words = QDir(m_dir.path()).filePath(tag + QStringLiteral("-words.txt"));
    const QString sentences = QDir(m_dir.path()).filePath(tag + QStringLiteral("-sentences.txt"));
    QTextStream o(&r.out), e(&r.err);
    // The paths are the folder, a missing file and t01.log a second time, so every run has one
    // error row and one duplicate to drop.
    r.rc = tw::cli::run(QStringList{"tallywise-cli", "count", "--quiet", "--force", "--format", "json", "-j",
                                    QString::number(jobs), "--words", words, "--sentences", sentences}
                            + options
                            + QStringList{m_mixed, QDir(m_dir.path()).filePath(QStringLiteral("not-there.txt")),
                                          QDir(m_mixed).filePath(QStringLiteral("t01.log"))},
                        o, e);
    // QTextStream buffers its output, so flushing puts all text into out and err before they are
    // compared.
    o.flush();
    e.flush();
    // Read right after the run, so each Output holds its own run's lists.
    r.words = readAll(words);
    r.sentences = readAll(sentences);
    return r;
}

void TestCountParallel::sameOutputWithOneOrManyJobs_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("defaults") << QStringList{};
    QTest::newRow("case sensitive, unknown formats as text") << QStringList{"--case-sensitive", "--unknown-as", "text"};
    QTest::newRow("custom blocks") << QStringList{"--blocks-start", "{", "--blocks-end", "}"};
    QTest::newRow("blocks removed line by line") << QStringList{"--blocks-remove", "--line-by-line",
                                                               "--remove-trailing-spaces"};
    QTest::newRow("script") << QStringList{"--script", m_script};
}

void TestCountParallel::sameOutputWithOneOrManyJobs()
{
    QFETCH(QStringList, options);
    // Same options with one thread and then four; only the first run's content is checked, and the
    // second must reproduce it exactly.
    const Output one = count(1, options, QStringLiteral("one"));
    const Output many = count(4, options, QStringLiteral("many"));
    QCOMPARE(one.rc, 1);  // the missing path
    QVERIFY2(one.err.contains(QLatin1String("not-there.txt: no such file")), qPrintable(one.err));
    const QJsonObject json = QJsonDocument::fromJson(one.out.toUtf8()).object();
    const QJsonArray rows = json.value(QStringLiteral("files")).toArray();
    // The 40 generated texts alone already give this many rows.
    QVERIFY(rows.size() >= 40);
    // Every path given is there, those not counted with their reason; the missing one is last.
    QCOMPARE(rows.last().toObject().value(QStringLiteral("error")).toString(), QStringLiteral("no such file"));
    QJsonArray counted;
    for (const QJsonValue& row : rows)
        if (!row.toObject().contains(QStringLiteral("error")))
            counted << row;
    // The Files total counts only the rows without an error key.
    QCOMPARE(json.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Files")).toInt(), counted.size());
    // t01.log, given again after its folder, is counted once.
    int t01 = 0;
    for (const QJsonValue& row : rows)
        t01 += row.toObject().value(QStringLiteral("File name")).toString() == QLatin1String("t01.log");
    QCOMPARE(t01, 1);
    QVERIFY(one.words.size() > 100);
    QVERIFY(one.sentences.size() > 100);

    QCOMPARE(many.rc, one.rc);
    // The whole JSON text must match, row order included, even though four threads finish in any
    // order.
    QCOMPARE(many.out, one.out);
    QCOMPARE(many.err, one.err);
    QVERIFY(many.words == one.words);
    QVERIFY(many.sentences == one.sentences);
}

void TestCountParallel::interruptKeepsTheRowsDone_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("-j 1") << 1;
    QTest::newRow("-j 4") << 4;
}

void TestCountParallel::interruptKeepsTheRowsDone()
{
    QFETCH(int, jobs);
    // 20 small files, then one that takes a while to count: Ctrl+C arrives while it is read.
    const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("interrupt"));
    // Both data rows share this folder, and only the first one builds it.
    if (!QFileInfo::exists(folder)) {
        QVERIFY(QDir().mkpath(folder));
        for (int i = 1; i <= 20; ++i)
            QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("a%1.txt").arg(i, 2, 10, QLatin1Char('0'))),
                              "Small file. It has words."));
        QByteArray big;
        const QByteArray words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta ", "eta. "};
        QRandomGenerator rng(3);
        // Random words are appended until the file reaches 40 MiB; 'eta. ' is the only word that
        // ends a sentence.
        while (big.size() < 40 * 1024 * 1024)
            big += words[rng.bounded(7)];
        QVERIFY(writeFile(QDir(folder).filePath(QStringLiteral("z_big.txt")), big));
    }
    QProcess p;
    p.start(QStringLiteral(TW_CLI_PATH), {"count", "-j", QString::number(jobs), "--progress", "--format", "json",
                                          folder});
    QVERIFY(p.waitForStarted());
    QByteArray err;
    QElapsedTimer t;
    t.start();
    // Reads stderr in 100 ms steps until z_big appears, 60 s pass or the child exits; the check
    // below then fails and shows what was read.
    while (!err.contains("z_big") && t.elapsed() < 60000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
    }
    QVERIFY2(err.contains("z_big"), err.constData());
    // SIGINT, as Ctrl+C in a terminal would send; kill returns 0 when the signal is delivered.
    QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
    QVERIFY(p.waitForFinished(60000));
    err += p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 130);
    QVERIFY2(err.contains("cancelled after 20 of 21 files"), err.constData());
    QJsonParseError parseError;
    const QJsonObject json = QJsonDocument::fromJson(p.readAllStandardOutput(), &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    const QJsonArray rows = json.value(QStringLiteral("files")).toArray();
    QCOMPARE(rows.size(), 21);  // the file being read when Ctrl+C came is there, not counted
    // a01 to a20 sort before z_big, so index 19 holds a20.txt and the last row is the cancelled
    // file.
    QCOMPARE(rows.at(19).toObject().value(QStringLiteral("File name")).toString(), QStringLiteral("a20.txt"));
    QCOMPARE(rows.last().toObject().value(QStringLiteral("error")).toString(), QStringLiteral("not counted: cancelled"));
    // Twenty files of five words each give 20 * 5 = 100, and the cancelled file adds nothing.
    QCOMPARE(json.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Only words")).toInt(), 100);
}

QTEST_GUILESS_MAIN(TestCountParallel)
#include "tst_countparallel.moc"
