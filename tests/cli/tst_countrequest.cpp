// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// tallywise-cli count: the command line read into options (numbers in the user's form too),
// settings files checked line by line and written from flags, help text wrapped to the
// terminal, and the widths the table aligns by.
#include "CliApp.h"
#include "CliRun.h"
#include "CountFlags.h"
#include "CountRequest.h"
#include "SettingsCheck.h"
#include "TextWidth.h"
#include "settings/SettingsFile.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks the command line layer without counting anything. Argument lists go through
// ParseCountRequest under different default locales, and settings files go through
// CheckSettingsFile. A file written by the settings command is parsed back, help text comes from
// CountHelpText at several widths and through run(), and DisplayWidth is paired with PadToWidth.
// Expected error texts are matched by contains or startsWith, so a row gives only the part that
// matters. initTestCase sets the C locale, and flags() restores it after each parse.
class TestCountRequest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void flags_data();
    void flags();
    void settingsProblems_data();
    void settingsProblems();
    void settingsWrittenFromFlagsAreReadBack();
    void helpWrapsAtWords_data();
    void helpWrapsAtWords();
    void helpCommand_data();
    void helpCommand();
    void displayWidth_data();
    void displayWidth();

private:
    // Path of a fixture holding content, made in m_dir by writeFixture.
    QString file(const QString& name, const QByteArray& content);
    QTemporaryDir m_dir;
};

// Starts from the C locale; flags() switches it for each row.
void TestCountRequest::initTestCase() { QLocale::setDefault(QLocale::c()); }

QString TestCountRequest::file(const QString& name, const QByteArray& content)
{
    return tw::test::writeFixture(m_dir, name, content);
}

void TestCountRequest::flags_data()
{
    QTest::addColumn<QString>("locale");  // the environment's (QLocale's default)
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("option");  // the option set, or empty when a usage error is expected
    QTest::addColumn<QVariant>("value");  // or the error's text
    const QString c = QStringLiteral("C");
    const QString de = QStringLiteral("de_DE");
    QTest::newRow("rate with a point") << c << QStringList{"--rate", "0.12"} << "EditRate.Value" << QVariant(0.12);
    QTest::newRow("German rate with a comma") << de << QStringList{"--rate", "0,12"} << "EditRate.Value" << QVariant(0.12);
    QTest::newRow("German rate with a point") << de << QStringList{"--rate", "0.12"} << "EditRate.Value" << QVariant(0.12);
    // --locale C overrides the German environment, so 7,5 is no longer read as a number.
    QTest::newRow("German tax, --locale C refuses the comma")
        << de << QStringList{"--locale", "C", "--tax", "7,5"} << QString() << QVariant("--tax needs a number");
    // The reverse case: a C environment with --locale de_DE.UTF-8 reads 2,5 as 2.5, and the
    // encoding suffix is accepted.
    QTest::newRow("--locale de_DE.UTF-8 takes the comma")
        << c << QStringList{"--locale", "de_DE.UTF-8", "--discount", "2,5"} << "EditDiscount.Value" << QVariant(2.5);
    // Both separators are German, yet 1.000,5 is refused because a group separator is not taken.
    QTest::newRow("a group separator is no number")
        << de << QStringList{"--line-length", "1.000,5"} << QString() << QVariant("--line-length needs a number");
    QTest::newRow("tax over 100") << c << QStringList{"--tax", "140"} << QString()
                                  << QVariant("--tax needs a number from 0 to 100, not '140'");
    // Only the start of the message is given, since the check uses contains.
    QTest::newRow("page size 0") << c << QStringList{"--page-size", "0"} << QString() << QVariant("--page-size needs");
    QTest::newRow("rating type by word, any case")
        << c << QStringList{"--rating-type", "MS-Words"} << "ComboRatingType.ItemIndex" << QVariant(6);
    QTest::newRow("unknown rating type lists the choices")
        << c << QStringList{"--rating-type", "bananas"} << QString() << QVariant("characters, chars-spaces, lines");
    QTest::newRow("page unit") << c << QStringList{"--page-unit", "sentences"} << "ComboPageSize.ItemIndex"
                               << QVariant(3);
    QTest::newRow("currency upper-cased") << c << QStringList{"--currency", "usd"} << "EditCurrency.Text"
                                          << QVariant("USD");
    QTest::newRow("currency too long") << c << QStringList{"--currency", "euro"} << QString()
                                       << QVariant("at most 3 characters");
    QTest::newRow("a switch") << c << QStringList{"--han-as-words"} << "BoxCountHanAsWords.Checked" << QVariant(true);
    QTest::newRow("--no-repetitions") << c << QStringList{"--no-repetitions"}
                                      << "BoxAnalyzeSentencesRepetitions.Checked" << QVariant(false);
    // The later --option wins over --rate, so EditRate ends as 2.
    QTest::newRow("--option after the flags") << c << QStringList{"--rate", "1", "--option", "EditRate=2"}
                                              << "EditRate.Value" << QVariant(2.0);
    QTest::newRow("--option without =") << c << QStringList{"--option", "EditRate"} << QString()
                                        << QVariant("NAME=VALUE");
    QTest::newRow("recursion both ways") << c << QStringList{"--recursive", "--no-recursive"} << QString()
                                         << QVariant("exclude each other");
    QTest::newRow("unknown locale") << c << QStringList{"--locale", "xx_YY"} << QString()
                                    << QVariant("unknown --locale");
    QTest::newRow("unknown encoding") << c << QStringList{"--encoding", "latin1"} << QString()
                                      << QVariant("unknown --encoding");
    QTest::newRow("unknown format") << c << QStringList{"--format", "xml"} << QString() << QVariant("unknown --format");
    // -j reports itself as --jobs and allows 1 to 256.
    QTest::newRow("-j 0") << c << QStringList{"-j", "0"} << QString()
                          << QVariant("--jobs needs a number from 1 to 256, not '0'");
}

void TestCountRequest::flags()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, args);
    QFETCH(QString, option);
    QFETCH(QVariant, value);
    // Set before parsing: numbers given without --locale are read in this locale.
    QLocale::setDefault(QLocale(locale));
    tw::cli::CountRequest r;
    QString out, err;
    QTextStream so(&out), se(&err);
    const int rc = tw::cli::ParseCountRequest(QStringList{"count"} + args + QStringList{"x.txt"}, r, so, se);
    se.flush();
    // Restored before any check, because a failing QCOMPARE returns at once and would leave de_DE
    // set for later rows.
    QLocale::setDefault(QLocale::c());
    if (option.isEmpty()) {
        // 2 means a usage error, with its message on err.
        QCOMPARE(rc, 2);
        QVERIFY2(err.contains(value.toString()), qPrintable(err));
        return;
    }
    // -1 is what the test takes as a request parsed without an exit code; err is shown when it is
    // not.
    QVERIFY2(rc == -1, qPrintable(err));
    QCOMPARE(r.options.get(option), value);
    // The x.txt appended to every row must be the only path left after the flags.
    QCOMPARE(r.paths, QStringList{"x.txt"});
}

void TestCountRequest::settingsProblems_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("problems");  // "line: start of the text"
    QTest::newRow("a sound file") << QByteArray("[frmMain]\r\nFormVersion=16\r\nEditCurrency_Text=GBP\r\n"
                                                "BoxCountHanAsWords_Checked=TRUE\r\nEditRate_Value=")
                                         + tw::EncodeExtended(0.08).toLatin1() + "\r\n[frmMain]\r\nEditTax_Value=0\r\n"
                                  << QStringList{"7: EditTax_Value=0: a number is stored as 20 hexadecimal digits"};
    QTest::newRow("unknown key, unread section, value that does not convert")
        << QByteArray("; comment\n[frmMain]\nFormVersion=16\nEditCurency_Text=GBP\n[frmAbout]\nLeft=3\n"
                      "[frmMain]\nBoxCountHanAsWords_Checked=maybe\nComboRatingType_ItemIndex=four\n")
        << QStringList{"4: unknown key EditCurency_Text", "5: section [frmAbout] is not read",
                       "8: BoxCountHanAsWords_Checked=maybe does not convert (TRUE or FALSE expected)",
                       "9: ComboRatingType_ItemIndex=four does not convert (a whole number expected)"};
    QTest::newRow("a number written as a decimal")
        << QByteArray("[frmMain]\nFormVersion=16\nEditRate_Value=0.1\n")
        << QStringList{"3: EditRate_Value=0.1: a number is stored as 20 hexadecimal digits"};
    QTest::newRow("old or missing FormVersion, stray lines")
        << QByteArray("Orphan=1\n[frmMain]\nnot a setting\nEditTax_Value=00000000000000000000\n")
        << QStringList{"1: a value before the first [section] is not read",
                       "2: [frmMain] has no FormVersion=16 line", "3: 'not a setting' is not a KEY=VALUE line"};
    QTest::newRow("FormVersion below 16") << QByteArray("[frmMain]\nFormVersion=15\n")
                                          << QStringList{"2: FormVersion=15: below 16 the whole section is not read"};
    // Window state keys and the other sections the desktop program writes must raise no problem at
    // all.
    QTest::newRow("what the desktop program keeps beside the options")
        << QByteArray("[frmMain]\nFormVersion=16\nFlags=0\nShowCmd=1\nPixelsPerInch=96\nMinMaxPos=-1,-1,-1,-1\n"
                      "NormPos=10,10,990,663\nHeight=9800663\n[Web]\nUpdateUrl=http://127.0.0.1/v\n"
                      "[frmSiteGrabber]\nBoxAnalyzeFrames_Checked=TRUE\n")
        << QStringList{};
    QTest::newRow("no main section") << QByteArray("[Other]\n")
                                     << QStringList{"1: section [Other] is not read", "1: no [frmMain] section"};
}

void TestCountRequest::settingsProblems()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, problems);
    const QVector<tw::cli::SettingsProblem> got = tw::cli::CheckSettingsFile(file(QStringLiteral("check.ini"), ini));
    QStringList texts;
    for (const tw::cli::SettingsProblem& p : got)
        texts << QString::number(p.line) + QStringLiteral(": ") + p.text;
    // The counts must be equal, then each text must start with the expected one, so any detail
    // after it is free.
    QCOMPARE(texts.size(), problems.size());
    for (int i = 0; i < problems.size(); ++i)
        QVERIFY2(texts.at(i).startsWith(problems.at(i)), qPrintable(texts.at(i)));
}

void TestCountRequest::settingsWrittenFromFlagsAreReadBack()
{
    const QString ini = m_dir.filePath(QStringLiteral("written.ini"));
    // Removed first, so the first write never meets an existing file.
    QFile::remove(ini);
    // Runs the whole CLI in process; stdout is dropped, and err keeps growing across calls.
    auto cli = [](const QStringList& args, QString* err) {
        QString o;
        QTextStream so(&o), se(err);
        const int rc = tw::cli::run(QStringList{"tallywise-cli"} + args, so, se);
        se.flush();
        return rc;
    };
    QString err;
    // gbp and words are given in lower case and are read back below as GBP and item index 4.
    QCOMPARE(cli({"settings", "--write", ini, "--rate", "0.12", "--currency", "gbp", "--rating-type", "words",
                  "--han-as-words"},
                 &err),
             0);
    // Never replaced without --force.
    QCOMPARE(cli({"settings", "--write", ini, "--rate", "1"}, &err), 1);
    QVERIFY2(err.contains(QLatin1String("already exists")), qPrintable(err));
    // What was written is read without a problem and gives the options back.
    QVERIFY(tw::cli::CheckSettingsFile(ini).isEmpty());
    tw::cli::CountRequest r;
    QString out;
    QTextStream so(&out), se(&err);
    // --settings loads the file's values into options before x.txt is taken as the path.
    QCOMPARE(tw::cli::ParseCountRequest({"count", "--settings", ini, "x.txt"}, r, so, se), -1);
    QCOMPARE(r.options.get(QStringLiteral("EditRate.Value")).toDouble(), 0.12);
    QCOMPARE(r.options.get(QStringLiteral("EditCurrency.Text")).toString(), QStringLiteral("GBP"));
    QCOMPARE(r.options.get(QStringLiteral("ComboRatingType.ItemIndex")).toInt(), 4);
    QCOMPARE(r.options.get(QStringLiteral("BoxCountHanAsWords.Checked")).toBool(), true);
}

void TestCountRequest::helpWrapsAtWords_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("40 columns") << 40;
    QTest::newRow("72 columns") << 72;
    QTest::newRow("120 columns") << 120;
}

void TestCountRequest::helpWrapsAtWords()
{
    QFETCH(int, width);
    // The count help, wrapped to width columns.
    const QString help = tw::cli::CountHelpText(width);
    const QStringList lines = help.split(QLatin1Char('\n'));
    QStringList words;
    for (const QString& line : lines) {
        // A line is over the width only when it is one word that does not fit (a long flag).
        if (line.size() > width)
            QVERIFY2(!line.trimmed().contains(QLatin1Char(' ')) || line.trimmed().startsWith(QLatin1Char('-')),
                     qPrintable(line));
        // Words are collected from all lines, so help text split across lines still matches word
        // by word.
        words << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // Every flag's help is there, word for word: nothing was cut inside a word.
    for (const tw::cli::Flag& f : tw::cli::CountFlags()) {
        // Each flag's synopsis must appear unbroken; the flag's last name labels the failure.
        QVERIFY2(help.contains(tw::cli::FlagSynopsis(f)), qPrintable(f.names.last()));
        // Each help word must appear as a whole word of the output, so a word cut at a line end
        // would be missing.
        for (const QString& w : f.help.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(words.contains(w), qPrintable(w));
    }
}

void TestCountRequest::helpCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("text");
    // The text is looked for on stdout when rc is 0 and on stderr otherwise.
    QTest::newRow("help") << QStringList{"help"} << 0 << "--version";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "help [COMMAND]";
    QTest::newRow("help count") << QStringList{"help", "count"} << 0 << "--unknown-as <text|html|xml|skip>";
    QTest::newRow("count --help") << QStringList{"count", "--help"} << 0 << "-q, --quiet";
    QTest::newRow("help settings") << QStringList{"help", "settings"} << 0 << "--write <FILE>";
    QTest::newRow("help templates") << QStringList{"help", "templates"} << 0 << "rename NAME NEWNAME";
    // An unknown topic is a usage error with code 2.
    QTest::newRow("help of nothing known") << QStringList{"help", "frobnicate"} << 2 << "unknown command 'frobnicate'";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << "tallywise-cli " TALLYWISE_VERSION "\nCopyright (C) 2026";
    QTest::newRow("--version: the licence") << QStringList{"--version"} << 0 << "License GPL-3.0-or-later";
    // Both rows run the same command, looking for a report tag and an invoice tag, each indented
    // two spaces on a line of its own.
    QTest::newRow("templates tags: report tags") << QStringList{"templates", "tags"} << 0 << "  %totals_amount_all%\n";
    QTest::newRow("templates tags: invoice tags") << QStringList{"templates", "tags"} << 0 << "  <%files_data%>\n";
}

void TestCountRequest::helpCommand()
{
    QFETCH(QStringList, args);
    QFETCH(int, rc);
    QFETCH(QString, text);
    QString out, err;
    QTextStream so(&out), se(&err);
    QCOMPARE(tw::cli::run(QStringList{"tallywise-cli"} + args, so, se), rc);
    so.flush();
    se.flush();
    // On failure both streams are printed, whichever one was searched.
    QVERIFY2((rc == 0 ? out : err).contains(text), qPrintable(out + err));
}

void TestCountRequest::displayWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("ASCII") << "report.txt" << 10;
    QTest::newRow("Latin with accents") << QStringLiteral("r\u00E9sum\u00E9.txt") << 10;
    // e followed by U+0301 is 11 code units but takes only 10 columns.
    QTest::newRow("a combining accent takes no column") << QStringLiteral("re\u0301sume.txt") << 10;
    // Three characters at two columns each plus .txt: 3 * 2 + 4 = 10.
    QTest::newRow("Japanese: two columns each") << QStringLiteral("\u65E5\u672C\u8A9E.txt") << 10;
    QTest::newRow("Hangul") << QStringLiteral("\uD55C\uAD6D\uC5B4") << 6;
    // One character stored as two UTF-16 units that takes two columns.
    QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600") << 2;
}

void TestCountRequest::displayWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(tw::cli::DisplayWidth(text), width);
    // Padding goes by columns, not string length: the Japanese name is 7 units long but 10 columns
    // wide, so it gains 2 columns to reach 12.
    QCOMPARE(tw::cli::DisplayWidth(tw::cli::PadToWidth(text, 12, true)), 12);
}

QTEST_GUILESS_MAIN(TestCountRequest)
#include "tst_countrequest.moc"
