// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Translation files read as documents: which text of their units is counted under the
// "Translation files" options, paragraphs, the formats that share an extension, damaged files.
#include "extractiontest.h"

#include "extraction/TranslationFileReader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {

// Four units: the first has an inline x code and a final target, the second an empty target
// needing translation, the third translate="no", the fourth a target in state new. The rows show
// the third never counted, the inline code adding nothing to "Hello world", and only the second
// and fourth kept when only pending units are asked for.
const QByteArray kXliff = "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" "
                          "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\"><file source-language=\"en\" "
                          "target-language=\"de\" original=\"a\" datatype=\"plaintext\"><body>"
                          "<trans-unit id=\"1\"><source>Hello <x id=\"1\"/>world</source><target "
                          "state=\"final\">Hallo Welt</target></trans-unit>"
                          "<trans-unit id=\"2\"><source>Open</source><target state=\"needs-translation\"/></trans-unit>"
                          "<trans-unit id=\"3\" translate=\"no\"><source>ACME</source></trans-unit>"
                          "<trans-unit id=\"4\"><source>Save</source><target state=\"new\">Sichern</target>"
                          "</trans-unit></body></file></xliff>";

// Beside the header entry it holds a plural entry, a fuzzy entry, an untranslated entry with a
// context and an obsolete "#~" entry; the header and the obsolete entry appear in no expected
// text, and plural forms are joined by a line break inside one paragraph.
const QByteArray kPo = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                       "#: a.c:1\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d Datei\"\n"
                       "msgstr[1] \"%d Dateien\"\n\n#, fuzzy\nmsgid \"Quit\"\nmsgstr \"Ende\"\n\n"
                       "msgctxt \"verb\"\nmsgid \"Print\"\nmsgstr \"\"\n\n#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n";

// The header's source language en picks the en-GB variant as source in the first unit, and the ph
// content is dropped; the second unit has no other variant, so it has no target and is the only
// pending unit.
const QByteArray kTmx = "<tmx version=\"1.4\"><header srclang=\"en\" datatype=\"plaintext\" segtype=\"sentence\" "
                        "adminlang=\"en\" o-tmf=\"x\" creationtool=\"t\" creationtoolversion=\"1\"/><body>"
                        "<tu><tuv xml:lang=\"fr\"><seg>Bonjour</seg></tuv><tuv xml:lang=\"en-GB\"><seg>Hello <ph>"
                        "&lt;br&gt;</ph>there</seg></tuv></tu><tu><tuv xml:lang=\"en\"><seg>Alone</seg></tuv></tu>"
                        "</body></tmx>";

// "Edit" has an empty unfinished translation and is the pending unit; the vanished "Gone" message
// is in none of the expected texts.
const QByteArray kTs = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" "
                       "language=\"de\"><context><name>Main</name><message><source>File</source><comment>menu"
                       "</comment><translation>Datei</translation></message><message><source>Edit</source>"
                       "<translation type=\"unfinished\"></translation></message><message><source>Gone</source>"
                       "<translation type=\"vanished\">Weg</translation></message></context></TS>\n";

// An extractor that records the files handed to it.
struct Recorder : IExtractor {
    // Only the path is kept; the text and count arguments are left untouched, so a file handed
    // here adds nothing to the result.
    QStringList files;
    void Extract(const QString& path, QString&, int&, BatchContext&) override { files << path; }
};

// "¶" for a paragraph end, "|" for a line break inside a paragraph.
QString shown(QString text)
{
    // The pair is replaced first; replacing lone line feeds first would also turn the line feed of
    // each paragraph end into "|".
    return text.replace(QStringLiteral("\u2029\n"), QStringLiteral("¶")).replace(QLatin1Char('\n'), QLatin1Char('|'));
}

}  // namespace

// Each counted row writes its bytes under the row's file name, so the extension decides how the
// file is read.
class TestTranslationFiles : public QObject {
    Q_OBJECT
private slots:
    // All written files go into m_dir, so a directory that cannot be made stops the tests here.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void counted_data();
    void counted();
    void separatorsAreUseful();
    void damaged_data();
    void damaged();
    void damagedForAutomation();
    void compoundPotGoesOn();
    void typeScriptIsASource();

private:
    QTemporaryDir m_dir;
};

void TestTranslationFiles::counted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");  // source, target or both
    QTest::addColumn<bool>("pendingOnly");
    QTest::addColumn<QString>("expected");
    QTest::newRow("xliff source") << "a.xlf" << kXliff << "source" << false << "Hello world¶Open¶Save¶";
    QTest::newRow("xliff target") << "a.xliff" << kXliff << "target" << false << "Hallo Welt¶Sichern¶";
    QTest::newRow("xliff both") << "a.xlf" << kXliff << "both" << false << "Hello world¶Hallo Welt¶Open¶Save¶Sichern¶";
    // Pending only drops the final unit and keeps the units in states needs-translation and new.
    QTest::newRow("xliff to translate") << "a.xlf" << kXliff << "source" << true << "Open¶Save¶";
    QTest::newRow("po source") << "a.po" << kPo << "source" << false << "%d file|%d files¶Quit¶Print¶";
    QTest::newRow("po target") << "a.po" << kPo << "target" << false << "%d Datei|%d Dateien¶Ende¶";
    // With both texts and pending only, the fuzzy entry gives its source and its target, the
    // untranslated one only its source.
    QTest::newRow("po to translate, both") << "a.po" << kPo << "both" << true << "Quit¶Ende¶Print¶";
    // The upper-case .POT name is still read as PO, with the same text as the "po source" row.
    QTest::newRow("pot template") << "a.POT" << kPo << "source" << false << "%d file|%d files¶Quit¶Print¶";
    QTest::newRow("tmx source") << "a.tmx" << kTmx << "source" << false << "Hello there¶Alone¶";
    QTest::newRow("tmx target") << "a.tmx" << kTmx << "target" << false << "Bonjour¶";
    QTest::newRow("tmx to translate") << "a.tmx" << kTmx << "source" << true << "Alone¶";
    QTest::newRow("ts source") << "a.ts" << kTs << "source" << false << "File¶Edit¶";
    QTest::newRow("ts target") << "a.ts" << kTs << "target" << false << "Datei¶";
    QTest::newRow("ts to translate") << "a.ts" << kTs << "source" << true << "Edit¶";
}

void TestTranslationFiles::counted()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QFETCH(bool, pendingOnly);
    QFETCH(QString, expected);
    Extraction e;
    // Exactly one of the three radio options is true in a row; each set is checked so the row
    // fails if an option cannot be set.
    QVERIFY(e.ctx.options.set(QStringLiteral("RadioTranslationSource.Checked"), text == QLatin1String("source")));
    QVERIFY(e.ctx.options.set(QStringLiteral("RadioTranslationTarget.Checked"), text == QLatin1String("target")));
    QVERIFY(e.ctx.options.set(QStringLiteral("RadioTranslationBoth.Checked"), text == QLatin1String("both")));
    QVERIFY(e.ctx.options.set(QStringLiteral("BoxTranslationPendingOnly.Checked"), pendingOnly));
    // writeTestFile returns the path it wrote, which run then extracts.
    e.run(writeTestFile(m_dir.filePath(name), data));
    // On failure the host's details are joined into the message.
    QVERIFY2(!e.ctx.ExtractionFailed, qPrintable(e.host.details.join(QLatin1Char(' '))));
    QCOMPARE(shown(e.res), expected);
}

void TestTranslationFiles::separatorsAreUseful()
{
    // Every character the reader puts between units and between plural forms is a separator.
    Extraction e;
    e.run(writeTestFile(m_dir.filePath(QStringLiteral("s.po")), kPo));
    const QString words = QStringLiteral("%d file%d filesQuitPrint");
    // With the default options the text is the sources, as in the "po source" row: 24 characters
    // of words, plus a line break between the two plural forms and a two-character paragraph end
    // after each of the three units, 7 in all, which must be exactly usefullChars.
    QCOMPARE(e.res.size() - e.usefullChars, words.size());
}

void TestTranslationFiles::damaged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    QTest::newRow("xliff") << "d.xlf" << kXliff.left(kXliff.size() - 10) << "line 2: unclosed token";
    QTest::newRow("po") << "d.po" << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"d\n")
                        << "line 5: a string without its closing quote";
    QTest::newRow("tmx encoding") << "d.tmx" << QByteArray("<?xml version=\"1.0\" encoding=\"x-unknown\"?><tmx/>")
                                  << "unknown encoding \"x-unknown\"";
    // </message> arrives while <source> is still open.
    QTest::newRow("ts") << "d.ts" << QByteArray("<TS>\n<context><message><source>a</message></context></TS>")
                        << "line 2: mismatched tag";
}

void TestTranslationFiles::damaged()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    Extraction e;
    e.run(writeTestFile(m_dir.filePath(name), data));
    QVERIFY(e.ctx.ExtractionFailed);
    // The host gets one fixed message, with the parser's reason as the only detail.
    QCOMPARE(e.host.errors, QStringList{QStringLiteral("Cannot read translation file!")});
    QCOMPARE(e.host.details, QStringList{reason});
    // The units before the damage are not passed off as the file's text.
    QCOMPARE(e.res, QString());
}

void TestTranslationFiles::damagedForAutomation()
{
    // With the Extraction built with true, nothing reaches the host's errors; the reason, with its
    // line, is kept in ExtractionFailureReason instead, and the text is still empty.
    Extraction e(true);
    e.run(writeTestFile(m_dir.filePath(QStringLiteral("auto.po")), "msgid \"a\"\nbroken\n"));
    QVERIFY(e.host.errors.isEmpty());
    QCOMPARE(e.res, QString());
    QVERIFY2(e.ctx.ExtractionFailureReason.contains(QLatin1String("line 2")),
             qPrintable(e.ctx.ExtractionFailureReason));
}

void TestTranslationFiles::compoundPotGoesOn()
{
    Recorder powerPoint;
    // The reader reads PO text and hands a file it cannot read as PO to the Recorder given with
    // it.
    TranslationFileReader reader(TranslationFormat::Po, &powerPoint);
    // Eight leading bytes and 504 zero bytes make a 512-byte .pot file that is not PO text.
    const QString pot = writeTestFile(m_dir.filePath(QStringLiteral("slides.pot")),
                                      QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    const QString po = writeTestFile(m_dir.filePath(QStringLiteral("strings.pot")), kPo);
    BatchContext ctx;
    QString res;
    int separators = 0;
    // Both files go through one reader and one BatchContext, so the second call must still read
    // the PO file after the first went to the Recorder.
    reader.Extract(pot, res, separators, ctx);
    reader.Extract(po, res, separators, ctx);
    // Only the first path reaches the Recorder, and the text starts with the PO file's first
    // source, so nothing was added before it.
    QCOMPARE(powerPoint.files, QStringList{pot});
    QVERIFY(res.startsWith(QLatin1String("%d file")));
}

void TestTranslationFiles::typeScriptIsASource()
{
    Extraction e;
    // A .ts file with TypeScript content is read as a program source: the string literal is
    // extracted, and the identifier greeting, outside any literal or comment, is not.
    e.run(writeTestFile(m_dir.filePath(QStringLiteral("app.ts")),
                        "import { x } from './x';\nconst greeting: string = \"Hello there\"; // say hi\n"));
    QVERIFY(!e.ctx.ExtractionFailed);
    QVERIFY2(e.res.contains(QLatin1String("Hello there")), qPrintable(e.res));
    QVERIFY2(!e.res.contains(QLatin1String("greeting")), qPrintable(e.res));
}

QTEST_GUILESS_MAIN(TestTranslationFiles)
#include "tst_translationfiles.moc"
