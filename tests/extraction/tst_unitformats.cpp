// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files of localisation and publishing, read natively: subtitles, Java properties, Android,
// Apple and .NET resources, JSON and YAML resources, Markdown, EPUB and IDML. Each table row is
// a small file written here; "|" in the expected text stands for the "\r\n" that ends a unit
// (two separators each), "~" for a line break inside a unit, which is text.
#include "extractiontest.h"

#include "common/ZipParts.h"
#include "extraction/Formats.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace tw;

namespace {

QByteArray utf16le(const QString& s, bool bom)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return out;
}

QByteArray epub(const QList<QPair<QString, QByteArray>>& documents, const QByteArray& spineExtra = {},
                const twtest::Parts& extraParts = {})
{
    QByteArray manifest, spine;
    twtest::Parts parts{{QStringLiteral("mimetype"), "application/epub+zip"},
                        {QStringLiteral("META-INF/container.xml"),
                         "<?xml version=\"1.0\"?><container version=\"1.0\" "
                         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
                         "full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
                         "</rootfiles></container>"}};
    int n = 0;
    for (const auto& [name, xhtml] : documents) {
        const QByteArray id = "d" + QByteArray::number(++n);
        manifest += "<item id=\"" + id + "\" href=\"" + QUrl::toPercentEncoding(name)
            + "\" media-type=\"application/xhtml+xml\"/>";
        spine.prepend("<itemref idref=\"" + id + "\"/>");  // the spine reads them backwards
        parts << qMakePair(QStringLiteral("OEBPS/") + name, xhtml);
    }
    parts << qMakePair(QStringLiteral("OEBPS/content.opf"),
                       "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
                       "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Book title</dc:title>"
                       "</metadata><manifest>"
                           + manifest + "</manifest><spine>" + spine + spineExtra + "</spine></package>");
    return twtest::zipParts(parts + extraParts);
}

QByteArray xhtml(const QByteArray& title, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>"
        + title + "</title></head><body>" + body + "</body></html>";
}

QByteArray idml(const QList<QPair<QString, QByteArray>>& stories)
{
    QByteArray map =
        "<?xml version=\"1.0\"?><Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\">";
    twtest::Parts parts{{QStringLiteral("mimetype"), "application/vnd.adobe.indesign-idml-package"}};
    for (const auto& [name, content] : stories) {
        map += "<idPkg:Story src=\"Stories/" + name.toUtf8() + "\"/>";
        parts << qMakePair(QStringLiteral("Stories/") + name,
                           "<?xml version=\"1.0\"?><idPkg:Story "
                           "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"><Story Self=\"s\">"
                               + content + "</Story></idPkg:Story>");
    }
    parts << qMakePair(QStringLiteral("designmap.xml"), map + "</Document>");
    return twtest::zipParts(parts);
}

QByteArray story(const QByteArray& inner)
{
    return "<ParagraphStyleRange><CharacterStyleRange>" + inner + "</CharacterStyleRange></ParagraphStyleRange>";
}

}  // namespace

class TestUnitFormats : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void read_data();
    void read();
    void damaged_data();
    void damaged();
    void notAResource_data();
    void notAResource();
    void dispatch_data();
    void dispatch();
    void commandLine();

private:
    QString write(const QString& name, const QByteArray& data);
    QTemporaryDir m_dir;
    int m_serial = 0;
};

QString TestUnitFormats::write(const QString& name, const QByteArray& data)
{
    // Each row in a folder of its own, so that rows may share a name.
    const QString path = m_dir.filePath(QString::number(++m_serial) + QLatin1Char('/') + name);
    QDir().mkpath(QFileInfo(path).path());
    return writeTestFile(path, data);
}

// Columns are the file's name, which may include folders because the readers choose by name and
// place, its raw bytes, and the expected text in the "|" and "~" notation.
void TestUnitFormats::read_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    // The tag names the row, so two rows may share a file name such as a.srt.
    const auto row = [](const char* tag, const char* name, const QByteArray& data, const QString& text) {
        QTest::newRow(tag) << QString::fromLatin1(name) << data << text;
    };

    // Subtitles.
    row("srt", "a.srt",
        "1\n00:00:01,000 --> 00:00:02,000\nHello <i>there</i>,\nmy friend.\n\n2\n00:00:03,000 --> "
        "00:00:04,000\n{\\an8}<font color=\"red\">Second</font> cue.\n",
        "Hello there, my friend.|Second cue.|");
    // The UTF-8 byte-order mark and the CRLF line ends must both be removed before the cue number
    // and timing are matched.
    row("srt crlf and bom", "a.srt",
        "\xEF\xBB\xBF"
        "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n",
        "One|Two|");
    // With no blank line after "One", the number "2" followed by a timing line still starts a new
    // cue. The "2" does not end up as text of the first cue.
    row("srt without blank lines", "a.srt",
        "1\n00:00:01,000 --> 00:00:02,000\nOne\n2\n00:00:03,000 --> 00:00:04,000\nTwo\n", "One|Two|");
    // The FF FE mark alone tells the reader that the file is UTF-16, and the é must come through
    // intact.
    row("srt utf-16", "a.srt", utf16le(QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nCaf\u00e9\r\n"), true),
        QStringLiteral("Caf\u00e9|"));
    // The header line, the Kind metadata and the NOTE, STYLE and REGION blocks give no text. The
    // cue identifier "intro" and the settings after the timing are dropped. Voice, class, italic
    // and timestamp tags lose their markup but keep their text, and &amp; becomes &. "NOTE" at the
    // start of cue text is kept as text.
    row("vtt", "a.vtt",
        "WEBVTT - a title\nKind: captions\n\nNOTE a comment\nover two lines\n\nSTYLE\n::cue { color: red }\n\n"
        "REGION\nid:fred\n\nintro\n00:01.000 --> 00:04.000 line:0 position:20%\n<v Roger>Hi</v>, <c.yellow>Bob</c> "
        "&amp; <i>all</i><00:02.500> of you.\n\n00:05.000 --> 00:06.000\nNOTE is text here\n",
        "Hi, Bob & all of you.|NOTE is text here|");
    // An empty subtitle file is still Extracted with no units, while text with no timing line at
    // all is an error (see damaged_data).
    row("srt empty", "a.srt", "", "");

    // Java properties.
    row("properties", "a.properties",
        "# comment\n! comment too\n\nkey = value one\nkey2:value two\nkey3 value three\nkey\\ with\\=escapes = x\n"
        "long = first \\\n     second\\\n third\nescapes = tab\\there\\nnew \\u00e9t\\u00E9 \\\\ \\q\nempty =\n",
        QStringLiteral("value one|value two|value three|x|first secondthird|tab\there\nnew \u00e9t\u00e9 \\ q|"));
    // This row and the next hold café in UTF-8 and in Latin-1 bytes, so the reader must tell the
    // two encodings apart on its own.
    row("properties utf-8", "a.properties", "a = caf\xC3\xA9\n", QStringLiteral("caf\u00e9|"));
    row("properties latin-1", "a.properties", "a = caf\xE9\n", QStringLiteral("caf\u00e9|"));
    // The continuation backslash comes before CRLF here. The value is "one " plus "two" with its
    // indentation removed.
    row("properties crlf", "a.properties", "a = one \\\r\n  two\r\nb = three\r\n", "one two|three|");
    // Two backslashes are one escaped backslash and not a continuation, so b stays a unit of its
    // own.
    row("properties even backslashes", "a.properties", "a = one\\\\\nb = two\n", "one\\|two|");

    // Android.
    const QByteArray android =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources "
        "xmlns:xliff=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
        "  <string name=\"app\" translatable=\"false\">Appname</string>\n"
        "  <string name=\"hello\">Don\\'t say \\\"hi\\\"\\nto <xliff:g id=\"n\">%1$s</xliff:g> <b>now</b></string>\n"
        "  <string name=\"ws\">  spaced\n     out  </string>\n"
        "  <string name=\"quoted\">\"  kept  \"</string>\n"
        "  <string-array name=\"planets\"><item>Mercury</item><item>Venus</item></string-array>\n"
        "  <plurals name=\"songs\"><item quantity=\"one\">One song</item><item quantity=\"other\">%d "
        "songs</item></plurals>\n"
        "  <plurals name=\"no\" translatable=\"false\"><item quantity=\"one\">x</item></plurals>\n"
        "  <integer name=\"n\">3</integer><color name=\"c\">#fff</color>\n"
        "</resources>\n";
    row("android", "res/values-de/strings.xml", android,
        "Don't say \"hi\"~to %1$s now|spaced out|  kept|  Mercury|Venus|One song|%d songs|");
    // The same contents under a bare strings.xml, outside any values folder, must still be read as
    // Android resources.
    row("android named strings.xml", "strings.xml", android,
        "Don't say \"hi\"~to %1$s now|spaced out|  kept|  Mercury|Venus|One song|%d songs|");
    // An arrays.xml in a values folder is read as a resource file, not only strings.xml.
    row("android arrays.xml in values", "values/arrays.xml",
        "<resources><string-array name=\"a\"><item>One</item></string-array></resources>", "One|");
    // A values folder alone is not enough: without a <resources> root the file is read as plain
    // XML, which still gives "Text".
    row("xml in values that is not a resource file", "values/other.xml", "<doc><p>Text</p></doc>", "Text|");
    // A <resources> root makes any .xml file a resource file, whatever its name.
    row("other xml holding resources", "layout.xml", "<resources><string name=\"a\">One</string></resources>", "One|");

    // Apple.
    const QString strings =
        QStringLiteral("/* A comment */\n\"greeting\" = \"Hello, \\\"world\\\"!\";\n// line comment\n"
                       "bare_key = \"Caf\u00e9 \\U00e9\\n\";\n\"empty\" = \"\";\n");
    row("strings utf-16 with bom", "Localizable.strings", utf16le(strings, true),
        QStringLiteral("Hello, \"world\"!|Caf\u00e9 \u00e9|~"));
    row("strings utf-16 without bom", "Localizable.strings", utf16le(strings, false),
        QStringLiteral("Hello, \"world\"!|Caf\u00e9 \u00e9|~"));
    row("strings utf-8", "Localizable.strings", strings.toUtf8(),
        QStringLiteral("Hello, \"world\"!|Caf\u00e9 \u00e9|~"));
    // Only the <string> values that carry text count: the format key and each plural variant. The
    // keys and the type strings NSStringPluralRuleType and d give nothing.
    row("stringsdict", "Localizable.stringsdict",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"><plist version=\"1.0\"><dict><key>files</key><dict>"
        "<key>NSStringLocalizedFormatKey</key><string>%#@n@ left</string><key>n</key><dict>"
        "<key>NSStringFormatSpecTypeKey</key><string>NSStringPluralRuleType</string>"
        "<key>NSStringFormatValueTypeKey</key><string>d</string><key>one</key><string>%d file</string>"
        "<key>other</key><string>%d files</string></dict></dict></dict></plist>",
        "%#@n@ left|%d file|%d files|");
    // The source language's value is taken ("Hello", not the German "Hallo"). A key with no
    // localizations counts the key itself. An entry with shouldTranslate false is skipped, each
    // plural variation is a unit, and comments are not counted.
    row("xcstrings", "Localizable.xcstrings",
        R"({"sourceLanguage":"en","strings":{
            "Key only":{},
            "greet":{"localizations":{"de":{"stringUnit":{"state":"translated","value":"Hallo"}},
                                      "en":{"stringUnit":{"state":"translated","value":"Hello"}}}},
            "id":{"shouldTranslate":false,"localizations":{"en":{"stringUnit":{"value":"ID"}}}},
            "items":{"comment":"not counted","localizations":{"en":{"variations":{"plural":{
                "one":{"stringUnit":{"state":"new","value":"%lld item"}},
                "other":{"stringUnit":{"state":"new","value":"%lld items"}}}}}}}},"version":"1.0"})",
        "Key only|Hello|%lld item|%lld items|");

    // .NET.
    row("resx", "Strings.resx",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><resheader "
        "name=\"resmimetype\"><value>text/microsoft-resx</value>"
        "</resheader><data name=\"Hello\" xml:space=\"preserve\"><value>Hello &amp; welcome</value><comment>A greeting"
        "</comment></data><data name=\"Typed\" type=\"System.String, mscorlib\"><value>Typed string</value></data>"
        "<data name=\"Icon\" type=\"System.Drawing.Bitmap, System.Drawing\" "
        "mimetype=\"application/x-microsoft.net.object."
        "bytearray.base64\"><value>iVBORw0KGgo=</value></data><data name=\"&gt;&gt;label1.Name\"><value>label1</value>"
        "</data><data name=\"Empty\"><value/></data></root>",
        "Hello & welcome|Typed string|");
    // This resx is declared utf-16 and starts with the FF FE mark.
    row("resx utf-16", "Strings.resx",
        utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><root><data "
                               "name=\"a\"><value>Caf\u00e9</value></data></root>"),
                true),
        QStringLiteral("Caf\u00e9|"));

    // JSON and YAML.
    row("json", "en.json",
        R"({"b": "First", "a": {"nested": "Second", "n": 3, "t": true, "z": null, "list": ["Third", 4, "Fourth"]},
            "esc": "Tab\there \u00e9 \ud83d\ude00 \"q\"", "empty": ""})",
        QStringLiteral("First|Second|Third|Fourth|Tab\there \u00e9 \U0001F600 \"q\"|"));
    row("json bom, comments, trailing comma", "en.json",
        "\xEF\xBB\xBF{ // note\n \"a\": \"One\", /* x */ \"b\": \"Two\",\n}", "One|Two|");
    row("json utf-16", "en.json", utf16le(QStringLiteral("{\"a\": \"Caf\u00e9\"}"), true),
        QStringLiteral("Caf\u00e9|"));
    // A file of only whitespace is Extracted with no units rather than reported as malformed.
    row("json empty", "en.json", "  \n", "");
    // In Chrome's messages shape only "message" counts. Descriptions and placeholders, including
    // "example", are not text.
    row("chrome messages", "_locales/en/messages.json",
        R"({"appName": {"message": "My App", "description": "Not counted"},
            "greet": {"message": "Hello $USER$", "placeholders": {"user": {"content": "$1", "example": "Bob"}}}})",
        "My App|Hello $USER$|");
    // When a messages.json does not follow the Chrome shape throughout, both the plain string and
    // the "message" value are read.
    row("messages.json of another shape", "messages.json", R"({"a": "One", "b": {"message": "Two"}})", "One|Two|");
    // Only scalars that resolve to strings count. 42, 1.5e3, true, yes, ~ and the empty value are
    // skipped, while !!str 123 counts. The literal block keeps its line break and the folded one
    // joins with a space. The alias *b adds nothing beyond the anchored value once, and of the
    // complex key only its value counts.
    row("yaml", "en.yml",
        "# comment\nen:\n  greeting: Hello world\n  quoted: \"Line\\none\"\n  single: 'it''s'\n  number: 42\n  float: "
        "1.5e3\n"
        "  bool: true\n  yes_word: yes\n  nothing: ~\n  empty:\n  tagged: !!str 123\n  block: |\n    Block one\n    "
        "two\n"
        "  folded: >\n    Folded\n    text\n  list:\n    - Item one\n    - 7\n  base: &b Anchored\n  again: *b\n"
        "  ? complex key\n  : Complex value\n",
        "Hello world|Line~one|it's|123|Block one~two|~Folded text|~Item one|Anchored|Complex value|");
    // Flow mappings and sequences are walked like block ones, every document in the stream is
    // read, and the number 3 is skipped.
    row("yaml flow and documents", "a.yaml", "---\na: {b: One, c: [Two, 3]}\n---\nd: Three\n...\n", "One|Two|Three|");
    // Hex, octal, .inf, signed numbers and Null resolve to non-strings. 1.2.3, the quoted 'yes',
    // 1e and 12:30 stay strings.
    row("yaml scalars that are not strings", "a.yaml",
        "a: 0x1F\nb: 0o17\nc: .inf\nd: -1.5\ne: 1.2.3\nf: 'yes'\ng: 1e\nh: +12\ni: Null\nj: 12:30\n",
        "1.2.3|yes|1e|12:30|");
    row("yaml crlf", "a.yaml", "a: One\r\nb: Two\r\n", "One|Two|");

    // Markdown.
    row("markdown", "README.md",
        "---\ntitle: Front matter\n---\n# Heading *one*\n\nA paragraph with **bold**, `code` and a "
        "[link](http://example.com \"t\").\n"
        "Soft break here.\n\n![Alt text](img.png) <span>inline html</span> &copy; &#233;\n\n"
        "- item one\n- item two\n\n> quoted\n\n```sh\nls -l\necho hi\n```\n\n"
        "| Col A | Col B |\n|---|---|\n| a1 | b1 |\n\nVisit https://example.org or <https://x.org>.\n\n"
        "<div align=\"center\">\n  <p>Block <b>html</b></p>\n</div>\n\n***\n\nline one  \nline two\n",
        QStringLiteral(
            "Heading one|A paragraph with bold, code and a link. Soft break here.|Alt text inline html \u00a9 \u00e9|"
            "item one|item two|quoted|ls -l\necho hi|Col A|Col B|a1|b1|Visit https://example.org or https://x.org.|"
            "Block html|line one~line two|"));
    // A leading --- with no closing --- is a thematic break, not front matter, so "Text" is still
    // read.
    row("markdown without front matter but a rule", "a.md", "---\n\nText\n", "Text|");
    row("markdown latin-1", "a.markdown", "Caf\xE9\n", QStringLiteral("Caf\u00e9|"));
    // CRLF line ends still join the soft-broken "Two" and "three" with a space.
    row("markdown crlf", "a.md", "# One\r\n\r\nTwo\r\nthree\r\n", "One|Two three|");

    // EPUB: the spine's order, each document through the HTML reader, without its title.
    row("epub", "book.epub",
        epub({{QStringLiteral("one.xhtml"), xhtml("Chapter title", "<h1>Chapter</h1><p>First one.</p>")},
              {QStringLiteral("two b.xhtml"), xhtml("T", "<p>Second &amp; <i>last</i>.</p>")}}),
        QStringLiteral("%1Second & |last|.|%1Chapter|First one.|").arg(QStringView(u"\0 ", 2)));

    // IDML: the designmap's order, a <Br/> a paragraph break.
    row("idml", "doc.idml",
        idml({{QStringLiteral("Story_b.xml"), story("<Content>Second story</Content>")},
              {QStringLiteral("Story_a.xml"),
               story("<Content>First <?ACE 7?>line</Content><Br/><Content>next para</Content><Br/>"
                     "<Note><Content>editor note</Content></Note><Change "
                     "ChangeType=\"DeletedText\"><Content>gone</Content></Change>"
                     "<Change ChangeType=\"InsertedText\"><Content>added</Content></Change>")}}),
        "Second story|First line|next para|added|");
}

// A row passes only if the file was Extracted with no error shown, no failure flag and no question
// to the user, and only if both the text and the count match.
void TestUnitFormats::read()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    Extraction e;
    QCOMPARE(e.run(write(name, data)), ExtractOutcome::Extracted);
    QVERIFY2(e.host.errors.isEmpty(), qPrintable(e.host.errors.join(u'\n')));
    QVERIFY(!e.ctx.ExtractionFailed);
    // A question in host.asked means dispatch fell through to the unknown-format rule instead of a
    // native reader.
    QVERIFY2(e.host.asked.isEmpty(), "read as an unknown format");
    QString expected = text;
    // The separators are counted from the "|" marks before any replacement, for the usefullChars
    // check.
    const int separators = int(expected.count(u'|'));
    expected.replace(u'|', QLatin1String("\r\n")).replace(u'~', u'\n');
    QString got = e.res;
    // CRLF must be folded to "|" before the lone LF becomes "~". The other order would turn every
    // separator's LF into "~" as well.
    got.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(u'\n', u'~');
    // The expected text is mapped back to the same notation, so a failing comparison prints both
    // sides readably.
    expected.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(u'\n', u'~');
    QCOMPARE(got, expected);
    // An EPUB's separators are those of the HTML reader, one per document.
    QCOMPARE(e.usefullChars, 2 * int(e.res.contains(QChar(0)) ? e.res.count(QChar(0)) : separators));
}

// Each row expects exactly one error message, and the whole message is also the row's tag, so rows
// may reuse a file name.
void TestUnitFormats::damaged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    const auto row = [](const char* name, const QByteArray& data, const char* error) {
        QTest::newRow(error) << QString::fromLatin1(name) << data << QString::fromLatin1(error);
    };
    row("a.json", "{\n  \"a\": \"x\"\n  \"b\": 1\n}",
        "Cannot read \"a.json\": line 3: malformed JSON (Missing a comma or '}' after an object member.)");
    // The lone FF byte is not valid UTF-8 inside the string.
    row("a.json", "{\"a\": \"\xFF\"}", "Cannot read \"a.json\": line 1: malformed JSON (Invalid encoding in string.)");
    row("a.json", "<html>", "Cannot read \"a.json\": line 1: malformed JSON (Invalid value.)");
    row("b.yaml", "a: x\nb: [1, 2\nc: d\n",
        "Cannot read \"b.yaml\": line 3: malformed YAML (while parsing a flow sequence did not find expected ',' or "
        "']')");
    row("b.yaml", "a: x\n\tb: y\n",
        "Cannot read \"b.yaml\": line 2: malformed YAML (while scanning a plain scalar found a tab character that "
        "violates "
        "indentation)");
    row("c.properties", "a = \\u00zz\n", "Cannot read \"c.properties\": line 1: malformed \\uXXXX escape");
    row("d.vtt", "1\n00:00.000 --> 00:01.000\nx\n",
        "Cannot read \"d.vtt\": not a WebVTT file (it does not begin with WEBVTT)");
    row("e.srt", "just some text\n", "Cannot read \"e.srt\": no subtitle cues (no line with a timing \"-->\")");
    // The file is written as values/strings.xml, but the message names only strings.xml.
    row("values/strings.xml", "<resources><string>x</resources>",
        "Cannot read \"strings.xml\": line 1: malformed XML (Start-end tags mismatch)");
    row("f.resx", "<data/>", "Cannot read \"f.resx\": not a .NET resource file (its root element is not <root>)");
    row("g.strings", "\"a\" = \"b\"\n\"c\" = \"d\";", "Cannot read \"g.strings\": line 2: ';' expected");
    row("g.strings", "\"a\" = \"b", "Cannot read \"g.strings\": line 1: a string is not closed");
    row("h.xcstrings", "{\"strings\": {}}",
        "Cannot read \"h.xcstrings\": not a string catalog (no \"sourceLanguage\" and \"strings\")");
    row("i.stringsdict", "<plist><array/></plist>",
        "Cannot read \"i.stringsdict\": not a property list (no <plist><dict>)");
    row("j.epub", "not a zip", "Cannot read \"j.epub\": Not a readable document package: Not a zip archive");
    // The extra itemref names an id that no manifest item has.
    row("k.epub", epub({{QStringLiteral("a.xhtml"), "<p>x</p>"}}, "<itemref idref=\"missing\"/>"),
        "Cannot read \"k.epub\": the spine names \"missing\", which the manifest lacks");
    {
        // encryption.xml lists the book's only document as encrypted, so reading must stop with
        // the DRM message.
        twtest::Parts parts;
        parts << qMakePair(
            QStringLiteral("META-INF/encryption.xml"),
            QByteArray("<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
                       "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData><enc:CipherData>"
                       "<enc:CipherReference URI=\"OEBPS/a.xhtml\"/></enc:CipherData></enc:EncryptedData>"
                       "</encryption>"));
        row("m.epub", epub({{QStringLiteral("a.xhtml"), "<p>x</p>"}}, {}, parts),
            "Cannot read \"m.epub\": the book is encrypted (DRM): its text cannot be read");
    }
    // designmap.xml names a story that the zip does not contain.
    row("l.idml",
        twtest::zipParts(
            {{QStringLiteral("designmap.xml"), "<Document><idPkg:Story src=\"Stories/x.xml\"/></Document>"}}),
        "Cannot read \"l.idml\": Missing part Stories/x.xml");
    // The story part is malformed, and the error names that part inside the package.
    row("n.idml", idml({{QStringLiteral("x.xml"), "<Content>unclosed"}}),
        "Cannot read \"n.idml\": Stories/x.xml, line 1: malformed XML (Start-end tags mismatch)");
}

// Interactively, a damaged file shows exactly one error, sets ExtractionFailed, and gives no text
// and no count.
void TestUnitFormats::damaged()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    Extraction e;
    e.run(write(name, data));
    QCOMPARE(e.host.errors, QStringList{error});
    QVERIFY(e.ctx.ExtractionFailed);
    QCOMPARE(e.res, QString());
    QCOMPARE(e.usefullChars, 0);

    // Automation shows nothing, counts nothing and keeps the reason for its log.
    Extraction automation(true);
    // This is a second write of the same bytes; write puts it in a new numbered folder, so it does
    // not clash with the first.
    automation.run(write(name, data));
    QVERIFY(automation.host.errors.isEmpty());
    QCOMPARE(automation.res, QString());
    // The kept reason is exactly the message the interactive run showed.
    QCOMPARE(automation.ctx.ExtractionFailureReason, error);
}

// JSON and YAML files whose top level is not a mapping are no resources: they are left to the
// unknown-format rule, as every .json and .yaml file was before.
void TestUnitFormats::notAResource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("json list") << "data.json" << QByteArray("[{\"a\": \"x\"}, 1]");
    QTest::newRow("json string") << "data.json" << QByteArray("  \"just text\"");
    QTest::newRow("json number") << "data.json" << QByteArray("42");
    QTest::newRow("yaml list") << "data.yaml" << QByteArray("# list\n- one\n- two\n");
    QTest::newRow("yaml scalar") << "data.yml" << QByteArray("--- just text\n");
}

// With the answer queued, the unknown-format question must be asked once, and answering NormalText
// gives the file's bytes unchanged as text.
void TestUnitFormats::notAResource()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    Extraction e;
    e.host.answers << FileFormatDecision{FileFormatAnswer::ForThisFile, FileFormatChoice::NormalText};
    QCOMPARE(e.run(write(name, data)), ExtractOutcome::Extracted);
    // The question carries the file's name as written, not the temporary path.
    QCOMPARE(e.host.asked, QStringList{name});
    QCOMPARE(e.res, QString::fromUtf8(data));
}

// The rows mix SRT, YML and lower-case extensions, so the mapping must ignore case. .mdx and
// .jsonl are Unknown, and strings.xml is only Xml here.
void TestUnitFormats::dispatch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ExtractionMethod>("method");
    using M = ExtractionMethod;
    const struct {
        const char* file;
        M method;
    } rows[] = {
        {"a.SRT", M::Subtitles},
        {"a.vtt", M::Subtitles},
        {"a.properties", M::JavaProperties},
        {"a.strings", M::AppleStrings},
        {"a.stringsdict", M::AppleStrings},
        {"a.xcstrings", M::AppleStrings},
        {"a.resx", M::DotNetResources},
        {"a.json", M::JsonResources},
        {"a.yaml", M::YamlResources},
        {"a.YML", M::YamlResources},
        {"a.md", M::Markdown},
        {"a.markdown", M::Markdown},
        {"a.epub", M::Epub},
        {"a.idml", M::Idml},
        {"strings.xml", M::Xml},
        {"a.mdx", M::Unknown},
        {"a.jsonl", M::Unknown},
    };
    for (const auto& r : rows)
        QTest::newRow(r.file) << QString::fromLatin1(r.file) << r.method;
}

// By extension alone an .xml file is XML; the Android row takes it only by its place and contents.
void TestUnitFormats::dispatch()
{
    QFETCH(QString, file);
    QFETCH(ExtractionMethod, method);
    QCOMPARE(extractionMethodFor(upperExtension(file)), method);
}

// tallywise-cli counts the files like any other: a damaged one is one error line naming the file
// and the reason, listed with that reason and not counted; export gives the text that is counted.
void TestUnitFormats::commandLine()
{
    // The test is skipped unless TALLYWISE_CLI names the command-line program.
    const QString cli = qEnvironmentVariable("TALLYWISE_CLI");
    if (cli.isEmpty())
        QSKIP("TALLYWISE_CLI is not set");
    // The JSON's string values "One two " and "Three" make 3 words and 2 sentences, and the number
    // 4 does not count.
    const QString good = write(QStringLiteral("en.json"), R"({"a": "One two ", "b": {"c": "Three"}, "n": 4})");
    const QString bad = write(QStringLiteral("broken.yaml"), "a: [x\nb: y\n");
    // The Markdown gives "Title" and "Some text here.", which is 4 words.
    const QString md = write(QStringLiteral("a.md"), "# Title\n\nSome *text* [here](http://x.org).\n");
    QProcess p;
    // The files array follows the order of the arguments, so index 1 is the broken YAML.
    p.start(cli, {QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"), good, bad, md});
    QVERIFY(p.waitForFinished(60000));
    // One failing file among the three makes the exit code 1.
    QCOMPARE(p.exitCode(), 1);
    const QJsonArray files = QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(u"files").toArray();
    QCOMPARE(files.size(), 3);
    QCOMPARE(files[0].toObject().value(u"Only words").toInt(), 3);
    QCOMPARE(files[0].toObject().value(u"Sentences").toInt(), 2);
    // The entry for the failed file holds only the reason, without the "Cannot read" prefix and
    // the file name.
    QCOMPARE(files[1].toObject().value(u"error").toString(),
             QStringLiteral("line 2: malformed YAML (while parsing a flow sequence did "
                            "not find expected ',' or ']')"));
    QCOMPARE(files[2].toObject().value(u"Only words").toInt(), 4);
    // Standard error has one non-empty line, for the one damaged file only.
    const QStringList errors = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QLatin1String("broken.yaml")) && errors[0].contains(QLatin1String("line 2")),
             qPrintable(errors[0]));

    p.start(cli, {QStringLiteral("export"), good, md});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The units of both files follow one another, each ending in CRLF, with nothing extra between
    // the files.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
             QStringLiteral("One two\r\n Three\r\nTitle\r\nSome text here.\r\n"));
}

QTEST_GUILESS_MAIN(TestUnitFormats)
#include "tst_unitformats.moc"
