// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count: the JSON interface, options, and errors for unreadable files.
#include "CliApp.h"
#include "CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Tests of the count command; most cases call tw::cli::run in this process, and one starts the
// program at TW_CLI_PATH to see a real exit code and streams.
class CliCountTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonHasAllColumnsAndTotals();
    void countingAndPricingOptions();
    void noRepetitionsShowsNotAvailable();
    void missingFileIsReportedOthersCounted();
    void csvAndTable();
    void usageErrors_data();
    void usageErrors();
    void settingsFile();

private:
    // Runs a command in this process with the program name put in front as the first argument;
    // either stream may be skipped with null, and the exit code is returned as is.
    int run(QStringList args, QString* out, QString* err = nullptr)
    {
        args.prepend(QStringLiteral("tallywise-cli"));
        QString o, e;
        QTextStream so(&o), se(&e);
        const int rc = tw::cli::run(args, so, se);
        // QTextStream buffers, so without these flushes o and e could lack the last text written.
        so.flush();
        se.flush();
        if (out)
            *out = o;
        if (err)
            *err = e;
        return rc;
    }
    // Runs count with --format json plus args; output that is not a JSON object gives an empty
    // object, so later lookups fail their comparisons instead of crashing.
    QJsonObject json(const QStringList& args)
    {
        QString out;
        const int rc = run(QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json")} + args, &out);
        // QCOMPARE returns from its function on failure, which cannot compile in one returning
        // QJsonObject; inside a void lambda it only records the failure.
        [&] { QCOMPARE(rc, 0); }();
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }
    QString file(const QString& name, const QByteArray& content)
    {
        return tw::test::writeFixture(m_dir, name, content);
    }
    QTemporaryDir m_dir;
    QString m_hello, m_numbers;
};

void CliCountTest::initTestCase()
{
    // Anything formatted through a default QLocale then uses '.' as decimal separator on any
    // machine, as expected texts such as 0.24 need.
    QLocale::setDefault(QLocale::c());
    // Three words and two sentences: 17 characters with the two spaces, 15 without.
    m_hello = file(QStringLiteral("hello.txt"), "Hello world. Bye!");
    // The expected counts take 3.14 as two numbers of three digits: Pi, is and exactly make 3
    // words, and the two numbers bring Words & numbers to 5.
    m_numbers = file(QStringLiteral("numbers.txt"), "Pi is 3.14 exactly.");
}

void CliCountTest::jsonHasAllColumnsAndTotals()
{
    const QJsonObject root = json({m_hello, m_numbers});
    const QJsonArray files = root.value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    const QJsonObject first = files.at(0).toObject();
    QCOMPARE(first.size(), 28);  // the 24 columns and the four amounts
    QCOMPARE(first.value(QStringLiteral("File name")).toString(), QStringLiteral("hello.txt"));
    QCOMPARE(first.value(QStringLiteral("Only words")).toDouble(), 3.0);
    QCOMPARE(first.value(QStringLiteral("Characters")).toDouble(), 15.0);
    QCOMPARE(first.value(QStringLiteral("Characters & spaces")).toDouble(), 17.0);
    QCOMPARE(first.value(QStringLiteral("Sentences")).toDouble(), 2.0);
    // isNull is false for a missing key, so this column is present and holds JSON null for a plain
    // text file.
    QVERIFY(first.value(QStringLiteral("Words (MS Office)")).isNull());
    QCOMPARE(first.value(QStringLiteral("Rate")).toDouble(), 0.08);
    const QJsonObject second = files.at(1).toObject();
    QCOMPARE(second.value(QStringLiteral("Words & numbers")).toDouble(), 5.0);
    QCOMPARE(second.value(QStringLiteral("Characters in numbers")).toDouble(), 3.0);

    const QJsonObject totals = root.value(QStringLiteral("totals")).toObject();
    QCOMPARE(totals.value(QStringLiteral("Files")).toDouble(), 2.0);
    QCOMPARE(totals.value(QStringLiteral("Only words")).toDouble(), 6.0);
    QCOMPARE(totals.value(QStringLiteral("Words & numbers")).toDouble(), 8.0);
    // Two numbers out of 8 words and numbers, 3 from hello.txt and 5 from numbers.txt.
    QCOMPARE(totals.value(QStringLiteral("% of numbers")).toDouble(), 25.0);
    // 8 words and numbers at 0.08.
    QCOMPARE(totals.value(QStringLiteral("Total amount")).toDouble(), 0.64);
    QCOMPARE(totals.value(QStringLiteral("Currency")).toString(), QStringLiteral("EUR"));
    for (const char* label : {"Characters", "Characters & spaces", "Sentences", "Lines", "Pages", "Sentence repetitions"})
        QVERIFY2(totals.contains(QLatin1String(label)), label);
}

void CliCountTest::countingAndPricingOptions()
{
    const QString t = file(QStringLiteral("opts.txt"), "One;two 3rd");
    const QJsonObject root = json({QStringLiteral("--sentence-delimiters"), QStringLiteral(";"),
                                   QStringLiteral("--numerals-as-numbers"), QStringLiteral("--rating-type"),
                                   QStringLiteral("words"), QStringLiteral("--rate"), QStringLiteral("0.5"),
                                   QStringLiteral("--tax"), QStringLiteral("10"), QStringLiteral("--currency"),
                                   QStringLiteral("usd"), QStringLiteral("--line-length"), QStringLiteral("2"),
                                   QStringLiteral("--line-unit"), QStringLiteral("words"), t});
    const QJsonObject row = root.value(QStringLiteral("files")).toArray().at(0).toObject();
    // ';' as the only sentence delimiter makes two sentences of "One;two 3rd", and 3rd counts as a
    // number: 2 words, 3 words and numbers.
    QCOMPARE(row.value(QStringLiteral("Only words")).toDouble(), 2.0);
    QCOMPARE(row.value(QStringLiteral("Words & numbers")).toDouble(), 3.0);
    QCOMPARE(row.value(QStringLiteral("Sentences")).toDouble(), 2.0);
    QCOMPARE(row.value(QStringLiteral("Lines")).toDouble(), 1.00);
    QCOMPARE(row.value(QStringLiteral("Rate")).toDouble(), 0.50);
    const QJsonObject totals = root.value(QStringLiteral("totals")).toObject();
    // Words billed at 0.5: 2 words give a net of 1.0, 10% tax adds 0.1, total 1.1; the lowercase
    // usd comes back as USD.
    QCOMPARE(totals.value(QStringLiteral("Net amount")).toDouble(), 1.0);
    QCOMPARE(totals.value(QStringLiteral("Tax amount")).toDouble(), 0.1);
    QCOMPARE(totals.value(QStringLiteral("Total amount")).toDouble(), 1.1);
    QCOMPARE(totals.value(QStringLiteral("Currency")).toString(), QStringLiteral("USD"));

    // --option sets a setting by internal name instead of a flag; a total of 6.0 at a rate of 2
    // means three billed units of hello.txt.
    const QJsonObject viaOption = json({QStringLiteral("--option"), QStringLiteral("EditRate.Value=2"),
                                        QStringLiteral("--option"), QStringLiteral("ComboRatingType=4"), m_hello});
    QCOMPARE(viaOption.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Total amount")).toDouble(), 6.0);
}

// The repetition columns stay in the row but hold null, and so does the total that
// jsonHasAllColumnsAndTotals requires to be present.
void CliCountTest::noRepetitionsShowsNotAvailable()
{
    const QJsonObject root = json({QStringLiteral("--no-repetitions"), m_hello});
    const QJsonObject row = root.value(QStringLiteral("files")).toArray().at(0).toObject();
    for (const char* c : {"Unique words", "Words' repetition %", "Unique sentences", "Sentences' repetition %"})
        QVERIFY2(row.value(QLatin1String(c)).isNull(), c);
    QVERIFY(root.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Sentence repetitions")).isNull());
}

// Through a real process: a missing file gives exit status 1 and a message naming it on standard
// error, while the other file is still counted.
void CliCountTest::missingFileIsReportedOthersCounted()
{
    const QString missing = m_dir.filePath(QStringLiteral("does-not-exist.txt"));
    QProcess p;
    p.start(QStringLiteral(TW_CLI_PATH),
            {QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"), missing, m_hello});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(missing));
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // The missing file is in the list too, with its reason.
    const QJsonArray files = root.value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toObject().value(QStringLiteral("error")).toString(), QStringLiteral("no such file"));
    QCOMPARE(files.at(1).toObject().value(QStringLiteral("File name")).toString(), QStringLiteral("hello.txt"));
}

void CliCountTest::csvAndTable()
{
    QString out;
    QCOMPARE(run({QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("csv"), m_hello}, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);  // header, the file, the totals
    QVERIFY(lines[0].startsWith(QStringLiteral("Only words,Words & numbers,% of numbers,")));
    QVERIFY(lines[0].endsWith(QStringLiteral(",File name,Amount,Discount amount,Tax amount,Total amount")));
    // Splitting on ',' counts fields right only because no value here holds a comma; 28 matches
    // the JSON row.
    QCOMPARE(lines[1].split(QLatin1Char(',')).size(), 28);
    // Two decimals: 0.24 is the 3 units of hello.txt at the default 0.08, with no discount or tax.
    QVERIFY(lines[1].endsWith(QStringLiteral(",hello.txt,0.24,0.00,0.00,0.24")));
    // Same order as the header: 3 words, 3 words and numbers, 0.00%, then 15 characters and 17
    // with spaces.
    QVERIFY(lines[2].startsWith(QStringLiteral("3,3,0.00%,15,17,")));
    QVERIFY(lines[2].endsWith(QStringLiteral(",Totals,0.24,0.00,0.00,0.24")));
    QCOMPARE(run({QStringLiteral("count"), m_hello}, &out), 0);
    QVERIFY(out.contains(QStringLiteral("hello.txt")));
    QVERIFY(out.contains(QStringLiteral("Total amount:")));
}

// Each row names a file x that does not exist, so exit status 2 rather than 1 shows the usage
// error wins over a read failure.
void CliCountTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no files") << QStringList{"count"};
    QTest::newRow("bad format") << QStringList{"count", "--format", "xml", "x"};
    QTest::newRow("bad rating") << QStringList{"count", "--rating-type", "bananas", "x"};
    QTest::newRow("bad tax") << QStringList{"count", "--tax", "140", "x"};
    QTest::newRow("unknown option name") << QStringList{"count", "--option", "NoSuchBox=1", "x"};
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
}

void CliCountTest::usageErrors()
{
    QFETCH(QStringList, args);
    QString err;
    // Usage errors exit with 2 and leave some message on standard error.
    QCOMPARE(run(args, nullptr, &err), 2);
    QVERIFY(!err.isEmpty());
}

// An INI settings file with CRLF line ends sets the currency and the rating item; it sets no rate,
// so 0.24 is three units at the default 0.08.
void CliCountTest::settingsFile()
{
    const QString ini = file(QStringLiteral("Tallywise.ini"),
                             "[frmMain]\r\nFormVersion=16\r\nEditCurrency_Text=GBP\r\nComboRatingType_ItemIndex=4\r\n");
    const QJsonObject root = json({QStringLiteral("--settings"), ini, m_hello});
    const QJsonObject totals = root.value(QStringLiteral("totals")).toObject();
    QCOMPARE(totals.value(QStringLiteral("Total amount")).toDouble(), 0.24);
    QCOMPARE(totals.value(QStringLiteral("Currency")).toString(), QStringLiteral("GBP"));
}

QTEST_GUILESS_MAIN(CliCountTest)
#include "tst_cli_count.moc"
