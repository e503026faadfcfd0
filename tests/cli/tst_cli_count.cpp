// tallywise-cli count: the JSON interface, options, and errors for unreadable files.
#include "CliApp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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
    int run(QStringList args, QString* out, QString* err = nullptr)
    {
        args.prepend(QStringLiteral("tallywise-cli"));
        QString o, e;
        QTextStream so(&o), se(&e);
        const int rc = tw::cli::run(args, so, se);
        so.flush();
        se.flush();
        if (out)
            *out = o;
        if (err)
            *err = e;
        return rc;
    }
    QJsonObject json(const QStringList& args)
    {
        QString out;
        const int rc = run(QStringList{QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json")} + args, &out);
        [&] { QCOMPARE(rc, 0); }();
        return QJsonDocument::fromJson(out.toUtf8()).object();
    }
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    QTemporaryDir m_dir;
    QString m_hello, m_numbers;
};

void CliCountTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    m_hello = file(QStringLiteral("hello.txt"), "Hello world. Bye!");
    m_numbers = file(QStringLiteral("numbers.txt"), "Pi is 3.14 exactly.");
}

void CliCountTest::jsonHasAllColumnsAndTotals()
{
    const QJsonObject root = json({m_hello, m_numbers});
    const QJsonArray files = root.value(QStringLiteral("files")).toArray();
    QCOMPARE(files.size(), 2);
    const QJsonObject first = files.at(0).toObject();
    QCOMPARE(first.size(), 24);
    QCOMPARE(first.value(QStringLiteral("File name")).toString(), QStringLiteral("hello.txt"));
    QCOMPARE(first.value(QStringLiteral("Only words")).toString(), QStringLiteral("3"));
    QCOMPARE(first.value(QStringLiteral("Characters")).toString(), QStringLiteral("15"));
    QCOMPARE(first.value(QStringLiteral("Characters & spaces")).toString(), QStringLiteral("17"));
    QCOMPARE(first.value(QStringLiteral("Sentences")).toString(), QStringLiteral("2"));
    QCOMPARE(first.value(QStringLiteral("Words (MS Office)")).toString(), QStringLiteral("N/A"));
    QCOMPARE(first.value(QStringLiteral("Rate")).toString(), QStringLiteral("0.08"));
    const QJsonObject second = files.at(1).toObject();
    QCOMPARE(second.value(QStringLiteral("Words & numbers")).toString(), QStringLiteral("5"));
    QCOMPARE(second.value(QStringLiteral("Characters in numbers")).toString(), QStringLiteral("3"));

    const QJsonObject totals = root.value(QStringLiteral("totals")).toObject();
    QCOMPARE(totals.value(QStringLiteral("Files")).toString(), QStringLiteral("2"));
    QCOMPARE(totals.value(QStringLiteral("Only words")).toString(), QStringLiteral("6"));
    QCOMPARE(totals.value(QStringLiteral("Words & numbers")).toString(), QStringLiteral("8"));
    QCOMPARE(totals.value(QStringLiteral("% of numbers")).toString(), QStringLiteral("25.00%"));
    // 8 words and numbers at 0.08.
    QCOMPARE(totals.value(QStringLiteral("Total amount")).toString(), QStringLiteral("0.64 EUR"));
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
    QCOMPARE(row.value(QStringLiteral("Only words")).toString(), QStringLiteral("2"));
    QCOMPARE(row.value(QStringLiteral("Words & numbers")).toString(), QStringLiteral("3"));
    QCOMPARE(row.value(QStringLiteral("Sentences")).toString(), QStringLiteral("2"));
    QCOMPARE(row.value(QStringLiteral("Lines")).toString(), QStringLiteral("1.00"));
    QCOMPARE(row.value(QStringLiteral("Rate")).toString(), QStringLiteral("0.50"));
    const QJsonObject totals = root.value(QStringLiteral("totals")).toObject();
    QCOMPARE(totals.value(QStringLiteral("Total amount")).toString(), QStringLiteral("1.10 USD"));

    const QJsonObject viaOption = json({QStringLiteral("--option"), QStringLiteral("EditRate.Value=2"),
                                        QStringLiteral("--option"), QStringLiteral("ComboRatingType=4"), m_hello});
    QCOMPARE(viaOption.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Total amount")).toString(),
             QStringLiteral("6.00 EUR"));
}

void CliCountTest::noRepetitionsShowsNotAvailable()
{
    const QJsonObject root = json({QStringLiteral("--no-repetitions"), m_hello});
    const QJsonObject row = root.value(QStringLiteral("files")).toArray().at(0).toObject();
    for (const char* c : {"Unique words", "Words' repetition %", "Unique sentences", "Sentences' repetition %"})
        QCOMPARE(row.value(QLatin1String(c)).toString(), QStringLiteral("N/A"));
    QCOMPARE(root.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Sentence repetitions")).toString(),
             QStringLiteral("N/A"));
}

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
    QCOMPARE(root.value(QStringLiteral("files")).toArray().size(), 1);
}

void CliCountTest::csvAndTable()
{
    QString out;
    QCOMPARE(run({QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("csv"), m_hello}, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("Only words,Words & numbers,% of numbers,")));
    QVERIFY(lines[0].endsWith(QStringLiteral(",File name")));
    QCOMPARE(lines[1].split(QLatin1Char(',')).size(), 24);
    QCOMPARE(run({QStringLiteral("count"), m_hello}, &out), 0);
    QVERIFY(out.contains(QStringLiteral("hello.txt")));
    QVERIFY(out.contains(QStringLiteral("Total amount:")));
}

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
    QCOMPARE(run(args, nullptr, &err), 2);
    QVERIFY(!err.isEmpty());
}

void CliCountTest::settingsFile()
{
    const QString ini = file(QStringLiteral("Tallywise.ini"),
                             "[frmMain]\r\nFormVersion=16\r\nEditCurrency_Text=GBP\r\nComboRatingType_ItemIndex=4\r\n");
    const QJsonObject root = json({QStringLiteral("--settings"), ini, m_hello});
    QCOMPARE(root.value(QStringLiteral("totals")).toObject().value(QStringLiteral("Total amount")).toString(),
             QStringLiteral("0.24 GBP"));
}

QTEST_GUILESS_MAIN(CliCountTest)
#include "tst_cli_count.moc"
