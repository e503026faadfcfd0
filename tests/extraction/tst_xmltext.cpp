// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// XML documents: value modes, the element list, document order, damaged and hostile input.
#include "extractiontest.h"

#include "extraction/XmlText.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

// The metatype declaration is needed so that XmlValueMode can be a QTest column.
Q_DECLARE_METATYPE(tw::XmlValueMode)

namespace {
// In this sample, <a> has the attribute x="1", the child b with text "t", and the empty child c.
// Nodes gives "t" and c's empty value (t||), Attributes gives "1", and Both gives "1", then "t",
// then c.
const char* const kWorked = "<a x=\"1\"><b>t</b><c/></a>";
} // namespace

class TestXmlText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void values_data();
    void values();
    void optionsFromSettings();
    void deepNesting();
    void entityBomb();
    void damagedInMemory();
    void damagedFile();
    void damagedFileForAutomation();
    void missingFile();

private:
    QTemporaryDir m_dir;
};

// tags is split on "\n" into the element list. With processListed false the listed elements are
// skipped; with it true, only they are read.
void TestXmlText::values_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<XmlValueMode>("mode");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<bool>("processListed");
    QTest::addColumn<QString>("text");  // "|" stands for "\r\n"
    const auto nodes = XmlValueMode::Nodes, attrs = XmlValueMode::Attributes, both = XmlValueMode::Both;
    QTest::newRow("node values") << QByteArray(kWorked) << nodes << "" << false << "t||";
    QTest::newRow("attribute values") << QByteArray(kWorked) << attrs << "" << false << "1|";
    QTest::newRow("both values") << QByteArray(kWorked) << both << "" << false << "1|t||";
    // Skipping b leaves only the empty value of c.
    QTest::newRow("skip b") << QByteArray(kWorked) << nodes << "b" << false << "|";
    // The lines are "x\r", " B " and "bb". " B " still matches b despite the spaces and the case,
    // while "bb" does not, because names match whole.
    QTest::newRow("skip list is case-insensitive, whole lines") << QByteArray(kWorked) << nodes << "x\r\n B \nbb"
                                                                << false << "|";
    QTest::newRow("process b") << QByteArray(kWorked) << nodes << "b" << true << "t|";
    // An empty tags string splits into one empty name, which matches no element, so nothing is
    // read.
    QTest::newRow("process with empty list") << QByteArray(kWorked) << both << "" << true << "";
    // Skipping a drops only a's own attribute "1"; its children b and c are still read.
    QTest::newRow("skipping keeps the children") << QByteArray(kWorked) << both << "a" << false << "t||";
    // Attributes come in the order written, and the empty c="" still gives an empty unit.
    QTest::newRow("attributes in document order") << QByteArray("<e b=\"2\" a=\"1\" c=\"\"/>") << attrs << "" << false
                                                  << "2|1||";
    // <p> has both text and an element, so it gives no unit, and only <i> gives "world".
    QTest::newRow("mixed content has no value") << QByteArray("<p>Hello <i>world</i></p>") << nodes << "" << false
                                                << "world|";
    // The comment makes b mixed content, so it gives no value, and r gives none either.
    QTest::newRow("comment beside text") << QByteArray("<r><b>t<!--c--></b></r>") << nodes << "" << false << "";
    QTest::newRow("cdata") << QByteArray("<b><![CDATA[x<y]]></b>") << nodes << "" << false << "x<y|";
    QTest::newRow("prolog, comments and instructions add nothing")
        << QByteArray("<?xml version=\"1.0\"?><!--c--><?pi data?><r k=\"v\">x</r><!--d-->") << both << "" << false
        << "v|x|";
    QTest::newRow("whitespace between elements ignored") << QByteArray("<a>\n  <b>t</b>\n  <c>  </c>\n</a>") << nodes
                                                         << "" << false << "t||";
    QTest::newRow("character references") << QByteArray("<b>&lt;&amp;&#233;</b>") << nodes << "" << false
                                          << QString::fromUtf8("<&é|");
    // Both mode counts the xmlns:n declaration's "u" as an attribute. "N:C" matches n:c with its
    // prefix, ignoring case, so "s" is skipped.
    QTest::newRow("prefixed names") << QByteArray("<n:a xmlns:n=\"u\"><n:b>t</n:b><n:c>s</n:c></n:a>") << both
                                    << "N:C" << false << "u|t|";
    // These are the 18 bytes of FF FE plus <r>é</r> in UTF-16LE, with no declaration.
    QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE<\0r\0>\0\xE9\0<\0/\0r\0>\0", 18) << nodes << "" << false
                                      << QString::fromUtf8("é|");
    QTest::newRow("latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>") << nodes
                             << "" << false << QString::fromUtf8("café|");
    QTest::newRow("windows-1252") << QByteArray("<?xml version='1.0' encoding='Windows-1252'?><r>caf\xE9 \x80</r>")
                                  << nodes << "" << false << QString::fromUtf8("café €|");
    // The empty document is the only row where GetXmlText may return false.
    QTest::newRow("empty document") << QByteArray() << both << "" << false << "";
    QTest::newRow("windows-1251") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><r>\xC4\xEE\xEC</r>")
                                  << nodes << "" << false << QString::fromUtf8("Дом|");
    // Internal entities of the DTD are expanded: in text, in attribute values, within each
    // other; never in comments or CDATA sections; external and undeclared ones stay as written.
    const QByteArray dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY co \"Example Corp\">\n"
                           "<!ENTITY full 'The &co; team'>\n<!ENTITY co \"Second\">\n<!ENTITY amp2 \"&#38;#38;\">\n"
                           "<!ENTITY bold \"<b>bold</b>\">\n<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n"
                           "<!ENTITY % pe \"param\">\n<!ENTITY self \"a &self; b\">\n]>\n";
    QTest::newRow("entity in text") << dtd + "<r>By &co;.</r>" << nodes << "" << false << "By Example Corp.|";
    QTest::newRow("entity within an entity")
        << dtd + "<r>&full;</r>" << nodes << "" << false << "The Example Corp team|";
    QTest::newRow("entity in an attribute")
        << dtd + "<r a=\"&co; &lt;x&gt;\"/>" << attrs << "" << false << "Example Corp <x>|";
    // "&#38;#38;" becomes "&#38;" when the entity is declared and "&" when it is used.
    QTest::newRow("character reference in an entity") << dtd + "<r>&amp2;</r>" << nodes << "" << false << "&|";
    QTest::newRow("entity with markup") << dtd + "<r>&bold;</r>" << nodes << "" << false << "bold|";
    QTest::newRow("not in comments or CDATA") << dtd + "<r><a><![CDATA[&co;]]></a><!-- &co; --><b>&co;</b></r>" << nodes
                                              << "" << false << "&co;|Example Corp|";
    QTest::newRow("external, recursive and undeclared stay")
        << dtd + "<r><a>&ext;</a><b>&self;</b><c>&none;</c></r>" << nodes << "" << false << "&ext;|&self;|&none;|";
}

// The test calls GetXmlText directly, without dispatch. A false return fails the row unless the
// input is empty, and the count is 2 per separator.
void TestXmlText::values()
{
    QFETCH(QByteArray, xml);
    QFETCH(XmlValueMode, mode);
    QFETCH(QString, tags);
    QFETCH(bool, processListed);
    QFETCH(QString, text);
    XmlTextOptions o;
    o.mode = mode;
    o.tags = tags.split(QLatin1Char('\n'));
    o.processListed = processListed;
    QString res;
    int usefullChars = 0;
    QString error;
    const bool ok = GetXmlText(xml, o, res, usefullChars, &error);
    QVERIFY2(ok || xml.isEmpty(), qPrintable(error));
    QCOMPARE(res, QString(text).replace(QLatin1Char('|'), QLatin1String("\r\n")));
    QCOMPARE(usefullChars, 2 * int(text.count(QLatin1Char('|'))));
}

// ItemIndex 1 selects reading only the listed elements, c and b, given as CRLF lines. Both mode
// then gives "t" and c's empty value but not a's attribute, and the upper-case .XML extension
// still reaches the XML reader.
void TestXmlText::optionsFromSettings()
{
    // Through the dispatch, with the options as the settings panel stores them.
    Extraction x;
    QVERIFY(x.ctx.options.set(QStringLiteral("RadioXMLNodes.Checked"), false));
    QVERIFY(x.ctx.options.set(QStringLiteral("RadioXMLBoth.Checked"), true));
    QVERIFY(x.ctx.options.set(QStringLiteral("MemoXMLTags.Text"), QStringLiteral("c\r\nb")));
    QVERIFY(x.ctx.options.set(QStringLiteral("RadioXMLTags.ItemIndex"), 1));
    QCOMPARE(x.run(writeTestFile(m_dir.filePath(QStringLiteral("w.XML")), kWorked)), ExtractOutcome::Extracted);
    QCOMPARE(x.res, QStringLiteral("t\r\n\r\n"));
    QCOMPARE(x.usefullChars, 4);
    QVERIFY(!x.ctx.ExtractionFailed);
}

// The 200000 nested levels must be parsed to the end, and only the innermost a yields "x", since
// the outer ones hold only elements.
void TestXmlText::deepNesting()
{
    const int depth = 200000;
    const QByteArray xml = QByteArray("<a>").repeated(depth) + "x" + QByteArray("</a>").repeated(depth);
    QString res;
    int usefullChars = 0;
    QVERIFY(GetXmlText(xml, XmlTextOptions(), res, usefullChars));
    QCOMPARE(res, QStringLiteral("x\r\n"));
}

// lol9 would expand to 10 to the ninth power copies of "lol". The result must stay under 100
// characters, so the reference is left unexpanded.
void TestXmlText::entityBomb()
{
    // Entities declared in the document are expanded as far as the limits allow: one that would
    // grow past them stays as written.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i)
        xml += QStringLiteral("<!ENTITY lol%1 \"%2\">\n")
                   .arg(i)
                   .arg(QStringLiteral("&lol%1;").arg(i == 1 ? QString() : QString::number(i - 1)).repeated(10))
                   .toUtf8();
    xml += "]>\n<lolz>&lol9;</lolz>";
    QString res;
    int usefullChars = 0;
    GetXmlText(xml, XmlTextOptions(), res, usefullChars);
    QVERIFY2(res.size() < 100, qPrintable(res.left(200)));
}

// The unclosed <d> makes the call return false with an error, yet the units of b and c read before
// the break are kept.
void TestXmlText::damagedInMemory()
{
    QString res;
    int usefullChars = 0;
    QString error;
    QVERIFY(!GetXmlText("<a><b>t</b><c>u</c><d>", XmlTextOptions(), res, usefullChars, &error));
    QVERIFY(res.startsWith(QLatin1String("t\r\nu\r\n")));
    QVERIFY(!error.isEmpty());
}

// The interactive run shows two errors for one damaged file, with details for the first, and it
// keeps the text read before the break.
void TestXmlText::damagedFile()
{
    Extraction x;
    x.run(writeTestFile(m_dir.filePath(QStringLiteral("damaged.xml")), "<a><b>kept</b><c attr=\"x></a>"));
    // b, and the empty element c whose attribute broke off.
    QCOMPARE(x.res, QStringLiteral("kept\r\n\r\n"));
    QCOMPARE(x.usefullChars, 4);
    QCOMPARE(x.host.errors.size(), 2);
    QCOMPARE(x.host.errors[0], QStringLiteral("Cannot open XML document!"));
    QCOMPARE(x.host.errors[1], QStringLiteral("Error reading XML document!"));
    QVERIFY(!x.host.details[0].isEmpty());
    QVERIFY(x.ctx.ExtractionFailed);
}

// For automation, a damaged XML file gives no text, no count and no errors, and ExtractionFailed
// stays false.
void TestXmlText::damagedFileForAutomation()
{
    Extraction x(true);
    x.run(writeTestFile(m_dir.filePath(QStringLiteral("damaged2.xml")), "<a><b>t</b><c>"));
    QVERIFY(x.res.isEmpty());
    QCOMPARE(x.usefullChars, 0);
    QVERIFY(x.host.errors.isEmpty());
    QVERIFY(!x.ctx.ExtractionFailed);
}

// A missing file gives two errors, and PendingErrorText holds the reading error.
void TestXmlText::missingFile()
{
    Extraction x;
    x.run(m_dir.filePath(QStringLiteral("missing.xml")));
    QVERIFY(x.res.isEmpty());
    QCOMPARE(x.host.errors.size(), 2);
    QCOMPARE(x.ctx.PendingErrorText, QStringLiteral("Error reading XML document!"));
    QVERIFY(x.ctx.ExtractionFailed);
}

QTEST_GUILESS_MAIN(TestXmlText)
#include "tst_xmltext.moc"
