// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HTML markup to text: the scan, entity decoding and folding, with the entity table.
#include "extraction/HtmlEntities.h"
#include "extraction/HtmlExtractor.h"
#include "io/TextFile.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using namespace tw;

class TestHtmlText : public QObject {
    Q_OBJECT
private slots:
    void conversion_data();
    void conversion();
    void scanAlone();
    void onePassEqualsThreePasses();
    void entityTable();
    void garbageAndControlCharacters();
    void fileBytesDecodedWhileScanned();
    void declaredCharset_data();
    void declaredCharset();
};

// Each `_data` slot fills a table of named columns, and Qt Test runs the slot of the same name
// once per row. Every tag in these rows ends a line, so "x <b>bold</b> y" gains a break on each
// side of "bold".
void TestHtmlText::conversion_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("br") << "a<br>b" << "a\r\nb";
    QTest::newRow("br upper self-closing") << "a<BR/>b" << "a\r\nb";
    QTest::newRow("br with attribute") << "a<br clear=all>b" << "a\r\nb";
    QTest::newRow("paragraphs") << "<p>one</p><p>two</p>" << "one\r\ntwo\r\n";
    QTest::newRow("inline tags break too") << "x <b>bold</b> y" << "x \r\nbold\r\n y";
    // Script and style content is skipped up to its end tag, so a ">" inside the code ends
    // nothing. One depth counter serves both elements: "<style><script>x</style>y</script>z" needs
    // two end tags before text resumes, which leaves only "z".
    QTest::newRow("script with >") << "<script>if (a > b) go();</script>text" << "text";
    QTest::newRow("script upper case") << "<SCRIPT type=x>a</SCRIPT>b" << "b";
    QTest::newRow("nested scripts") << "<script><script>x</script>y</script>z" << "z";
    QTest::newRow("style and script share the depth") << "<style><script>x</style>y</script>z" << "z";
    QTest::newRow("repeated styles") << "<style>p{}</style>a<style>q</style>b" << "a\r\nb";
    QTest::newRow("closing with a space") << "<script>x< script>y" << "y";
    // Tag names end at white space, "/" or ">": end tags with spaces or attributes close too.
    QTest::newRow("end tag with a space") << "<script>x</script >text" << "text";
    QTest::newRow("end tag with a line break") << "<script>x</script\n>text" << "text";
    QTest::newRow("end tag with an attribute") << "<script>x</script foo>text" << "text";
    QTest::newRow("style end tag with a space") << "<style>p{}</STYLE >text" << "text";
    QTest::newRow("start tag with a line break") << "<script\ntype=x>code</script>text" << "text";
    QTest::newRow("start tag with a tab") << "<style\ttype=x>p{}</style>text" << "text";
    // A tag name must match in full. "<scripts>" is therefore an ordinary tag that only breaks the
    // line, and its content stays.
    QTest::newRow("longer names are other tags") << "<scripts>a</scripts><styles>b</styles>" << "a\r\nb\r\n";
    // A comment vanishes without adding a break. In "<!-->" the "-->" overlaps the opener and does
    // not close it. A comment that never closes drops everything after it, including "<p>b".
    QTest::newRow("comment") << "a<!-- c -->b" << "ab";
    QTest::newRow("comment needs its own -->") << "a<!-->b-->c" << "ac";
    QTest::newRow("unterminated comment") << "a<!-- never closed <p>b" << "a";
    // Only names found in the table decode, and case counts. "&Eacute;" decodes but "&AMP;" does
    // not. Numeric references and the excluded names stay as written.
    QTest::newRow("nbsp") << "a&nbsp;b" << "a b";
    QTest::newRow("named reference") << "caf&eacute;" << QString::fromUtf8("café");
    QTest::newRow("apos") << "it&apos;s" << "it's";
    QTest::newRow("decimal reference stays") << "&#233;" << "&#233;";
    QTest::newRow("hex reference stays") << "&#xE9;" << "&#xE9;";
    QTest::newRow("other case stays") << "&AMP; &Eacute;" << QString::fromUtf8("&AMP; É");
    QTest::newRow("excluded name stays") << "&rArr;&lang;" << "&rArr;&lang;";
    QTest::newRow("no semicolon within 20") << "&amp-------------------;" << "&amp-------------------;";
    // The name runs to the first ";". In "&amp &lt;" that name is "amp &lt", which is not in the
    // table, so the "&" stays. The scan then goes on and still decodes the "&lt;" after it.
    QTest::newRow("first semicolon decides") << "&amp &lt;" << "&amp <";
    // Entities decode only after tags are found, so "&lt;b&gt;" comes out as the text "<b>" and
    // not as a tag.
    QTest::newRow("escaped tag becomes text") << "&lt;b&gt;" << "<b>";
    // Breaks before any text are dropped. A CRLF or a lone LF that follows text becomes a space,
    // so "word\r\nnext\nlast" gives "word next last".
    QTest::newRow("line break after text is a space") << "\r\n\r\nword\r\nnext\nlast" << "word next last";
    // A "<" always opens a tag, even with a space after it. In "a < b and c > d" the span up to
    // ">" is lost and leaves a single break.
    QTest::newRow("lone less-than starts a tag") << "a < b and c > d" << "a \r\n d";
    QTest::newRow("line breaks inside tags dropped") << "<p\r\nclass=x>hi</p>" << "hi\r\n";
    // The leading tab is kept, but as a control character it does not count as text. So the "<b>"
    // after it adds no break before "x".
    QTest::newRow("control characters set no break") << "\t<b>x</b>" << "\tx\r\n";
    // Three "<br>" in a row and the empty paragraphs each fold to a single CRLF.
    QTest::newRow("runs of breaks fold") << "a<br><br><br>b<p></p><p></p>" << "a\r\nb\r\n";
    QTest::newRow("empty") << "" << "";
}

void TestHtmlText::conversion()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(HtmlToPlainText(html), text);
}

void TestHtmlText::scanAlone()
{
    // The scan leaves entities and doubled breaks to the later passes.
    QCOMPARE(StripHtmlMarkup(u"a<br>b"), QStringLiteral("a\r\n\r\nb"));
    // The scan leaves "&amp;" alone, and the end tag after it adds one CRLF.
    QCOMPARE(StripHtmlMarkup(u"<i>&amp;</i>"), QStringLiteral("&amp;\r\n"));
    QCOMPARE(DecodeHtmlEntities(u"&lt;\r\n\r\n&gt;"), QStringLiteral("<\r\n\r\n>"));
    // Three leading CRLFs fold to one. A lone "\r" is not a pair, so in "\r\r\n\r\n" the "\r"
    // survives and the two CRLFs after it fold to one.
    QCOMPARE(FoldLineBreaks(QStringLiteral("\r\n\r\n\r\na\r\r\n\r\n")), QStringLiteral("\r\na\r\r\n"));
}

void TestHtmlText::onePassEqualsThreePasses()
{
    // The conversion decodes and folds while it scans; it must give what the three passes give
    // one after the other, whatever the markup.
    const char* const tokens[] = {"<", ">", "<br>", "<BR/>", "<script>", "</script>", "<style ", " style>", "<!--",
                                  "-->", "&", ";", "amp", "nbsp", "eacute", "lt", "&amp;", "\r\n", "\n", "\r", "a",
                                  " ", "\t", "<p>", "</p>", "x;y", "&#233;", "&Eacute", "-"};
    // A fixed seed gives the same 3000 inputs on every run, so any failure reproduces.
    QRandomGenerator rng(11);
    for (int round = 0; round < 3000; ++round) {
        QString html;
        // `bounded(1, 40)` excludes its upper end, which gives between 1 and 39 tokens. The tokens
        // are fragments of tags, comments, entities and breaks, so random joins cut each construct
        // at arbitrary points.
        const int count = rng.bounded(1, 40);
        for (int k = 0; k < count; ++k)
            html += QLatin1String(tokens[rng.bounded(int(std::size(tokens)))]);
        // The reference result runs the three separate passes in order: scan, then decode, then
        // fold.
        const QString expected = FoldLineBreaks(DecodeHtmlEntities(StripHtmlMarkup(html)));
        QCOMPARE(HtmlToPlainText(html), expected);
    }
}

void TestHtmlText::entityTable()
{
    // Every entry must be found again by name with its own character. Collecting the names in a
    // set makes duplicate names shrink the count that is checked against 241.
    const HtmlEntity* table = htmlEntityTable();
    QSet<QString> names;
    for (int i = 0; i < kHtmlEntityCount; ++i) {
        const QString name = QLatin1String(table[i].name);
        names.insert(name);
        QCOMPARE(LookupHtmlEntity(name), table[i].character);
    }
    QCOMPARE(names.size(), 241);
    // A lookup gives 0 for the excluded symbol names, for wrong case ("AMP"), for a table name
    // with a suffix ("eacutex") and for the empty name.
    for (const char* missing : {"alefsym", "dArr", "frasl", "hArr", "image", "lArr", "lang", "rArr", "rang", "real",
                                "uArr", "weierp", "AMP", "eacutex", ""})
        QCOMPARE(LookupHtmlEntity(QString::fromLatin1(missing)), char16_t(0));
    // These spot checks pin the characters of a few entries, among them the non-breaking space
    // that the conversion turns into a plain space.
    QCOMPARE(LookupHtmlEntity(u"apos"), u'\'');
    QCOMPARE(LookupHtmlEntity(u"nbsp"), char16_t(0x00A0));
    QCOMPARE(LookupHtmlEntity(u"thetasym"), char16_t(0x03D1));
    QCOMPARE(LookupHtmlEntity(u"euro"), char16_t(0x20AC));
    QCOMPARE(LookupHtmlEntity(u"rarr"), char16_t(0x2192));
}

void TestHtmlText::garbageAndControlCharacters()
{
    // Arbitrary code units never upset the scan; output stays within its bound.
    QString garbage(200000, Qt::Uninitialized);
    QRandomGenerator rng(7);
    for (QChar& c : garbage)
        c = QChar(char16_t(rng.bounded(0x10000)));
    for (int i = 0; i < garbage.size(); i += 97)
        garbage[i] = QLatin1Char(i % 2 ? '<' : '>');
    const QString text = HtmlToPlainText(garbage);
    // The output may be at most one and a half times the input: 200000 units allow at most 300000.
    // No doubled CRLF may survive folding.
    QVERIFY(text.size() <= garbage.size() + garbage.size() / 2);
    QVERIFY(!text.contains(QLatin1String("\r\n\r\n")));
    // Only "<" and ">" and a dangling "<!--" ending are special at the end of input.
    QCOMPARE(HtmlToPlainText(QStringLiteral("abc<")), QStringLiteral("abc"));
    QCOMPARE(HtmlToPlainText(QStringLiteral("abc<!-")), QStringLiteral("abc"));
    QCOMPARE(HtmlToPlainText(QStringLiteral("abc&")), QStringLiteral("abc&"));
}

void TestHtmlText::fileBytesDecodedWhileScanned()
{
    // An HTML file's UTF-8 bytes are decoded while they are scanned; the text must be what
    // decoding the whole file first and converting it gives, whatever the bytes: multi-byte
    // characters in text, tags, scripts and comments, the dotted capital I in tag names, C1
    // controls, soft hyphens, byte-order marks, and files that are not UTF-8 at all.
    const QByteArray tokens[] = {"<", ">", "<br>", "<BR/>", "<script>", "</script>", "</scr\xC4\xB0pt>", "<style ",
                                 " style>", "<!--", "-->", "&", ";", "&amp;", "&shy;", "\xC2\xAD", "\r\n", "\n", "a",
                                 " ", "\t", "<p>", "</p>", "caf\xC3\xA9", "\xD0\xB4\xD0\xBE\xD0\xBC", "\xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80", "\xC2\x85", "\x7F", QByteArray("\0", 1), "<SCR\xC4\xB0PT>",
                                 "a longer run of plain words, well over sixteen bytes; ",
                                 "<p class=\"x\" title=\"d\xC3\xA9j\xC3\xA0 vu\">"};
    // These byte sequences are not well-formed UTF-8. In every fourth round one of them goes in at
    // a random offset, from 0 up to the full length.
    const QByteArray odd[] = {"\xFF", "\xC3", "\xE9", "\xED\xA0\x80", "\xEF\xBF\xBF", "\xF4\x90\x80\x80", "\xC0\xAF",
                              "\xEF\xBB\xBF", "\x80"};
    QRandomGenerator rng(5);
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes;
        // One round in ten starts with each of two fixed prefixes. That tests how leading marks
        // are read before any tokens.
        if (round % 10 == 1)
            bytes = "\xEF\xBB\xBF";
        else if (round % 10 == 2)
            bytes = "\xFF\xFE";
        const int count = rng.bounded(1, 60);
        for (int k = 0; k < count; ++k)
            bytes += tokens[rng.bounded(int(std::size(tokens)))];
        if (round % 4 == 3)  // some bytes that are not well-formed UTF-8, anywhere
            bytes.insert(rng.bounded(bytes.size() + 1), odd[rng.bounded(int(std::size(odd)))]);
        // The expected text is a zero code unit and a space followed by the conversion of the
        // fully decoded bytes. HtmlFileText must add the same two units, even for empty input
        // (below).
        const QString expected = QStringView(u"\0 ", 2) + HtmlToPlainText(DecodeTextBytes(bytes.constData(), bytes.size()));
        QCOMPARE(HtmlFileText(bytes.constData(), bytes.size()), expected);
    }
    QCOMPARE(HtmlFileText("", 0), QStringView(u"\0 ", 2).toString());
}

// An 8-bit page is read in the character set it declares (meta charset, its http-equiv form, an
// XML declaration) when it has no byte-order mark and is not UTF-8; otherwise as before.
void TestHtmlText::declaredCharset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The expected text is the declared windows-1251 reading of these bytes, and the closing
    // "</p>" adds the final CRLF.
    const QByteArray dom = "\xC4\xEE\xEC \xE8 \xF1\xE0\xE4";  // windows-1251
    const QString cyrillic = QString::fromUtf8("Дом и сад");
    QTest::newRow("meta charset") << "<html><head><meta charset=windows-1251></head><p>" + dom + "</p>"
                                  << cyrillic + "\r\n";
    QTest::newRow("meta charset quoted, upper case")
        << "<META CHARSET=\"Windows-1251\"><p>" + dom + "</p>" << cyrillic + "\r\n";
    QTest::newRow("http-equiv") << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"><p>"
            + dom + "</p>" << cyrillic + "\r\n";
    QTest::newRow("xml declaration") << "<?xml version=\"1.0\" encoding=\"windows-1251\"?><html><p>" + dom
            + "</p></html>" << cyrillic + "\r\n";
    QTest::newRow("koi8-r") << QByteArray("<meta charset=koi8-r><p>\xE4\xCF\xCD</p>") << QString::fromUtf8("Дом\r\n");
    QTest::newRow("shift_jis") << QByteArray("<meta charset=shift_jis><p>\x93\xfa\x96\x7b</p>")
                               << QString::fromUtf8("日本\r\n");
    // A declaration inside a comment is ignored, so these bytes, which are not UTF-8, go to the
    // fallback decoding. The "unknown name" row shows the same bytes giving "été".
    QTest::newRow("declaration in a comment is none")
        << QByteArray("<!-- <meta charset=windows-1251> --><p>\xE9t\xE9</p>") << QString::fromUtf8("été\r\n");
    // Bytes that are valid UTF-8 stay UTF-8 whatever the page declares. With a byte-order mark,
    // the stray byte after "Д" becomes U+FFFD instead of being read as windows-1251.
    QTest::newRow("valid UTF-8 stays UTF-8")
        << QByteArray("<meta charset=windows-1251><p>\xD0\x94\xD0\xBE\xD0\xBC</p>") << QString::fromUtf8("Дом\r\n");
    QTest::newRow("byte-order mark wins")
        << QByteArray("\xEF\xBB\xBF<meta charset=windows-1251><p>\xD0\x94\xC4</p>") << QString::fromUtf8("Д\uFFFD\r\n");
    QTest::newRow("unknown name: as before")
        << QByteArray("<meta charset=x-nothing><p>\xE9t\xE9</p>") << QString::fromUtf8("été\r\n");
    // The iso-8859-1 label is read as windows-1252, which is why byte 0x80 comes out as the euro
    // sign.
    QTest::newRow("latin-1 is windows-1252")
        << QByteArray("<meta charset=iso-8859-1><p>\x80 \xE9</p>") << QString::fromUtf8("€ é\r\n");
    // A zero byte in a legacy page: the text goes on after it.
    QTest::newRow("windows-1252 past a zero byte")
        << QByteArray("<p>caf\xE9</p>\0<p>more words</p>", 29)
        << QStringLiteral("caf\u00E9\r\n") + QChar(0) + QStringLiteral("more words\r\n");
}

void TestHtmlText::declaredCharset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each row expects the same two-unit prefix before the converted text.
    QCOMPARE(HtmlFileText(bytes.constData(), bytes.size()), QStringView(u"\0 ", 2) + text);
}

QTEST_GUILESS_MAIN(TestHtmlText)
#include "tst_htmltext.moc"
