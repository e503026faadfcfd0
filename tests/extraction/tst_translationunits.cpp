// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The units of bilingual translation files: what each format's unit holds, inline codes,
// plurals, obsolete and untranslatable units, states, encodings, and damaged input.
#include "extractiontest.h"

#include "extraction/TranslationUnits.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

// Registers TranslationFormat with Qt's meta-type system, which QTest::addColumn and QFETCH need
// for a column of that type.
Q_DECLARE_METATYPE(tw::TranslationFormat)

namespace {

// "source/plural=target/forms" and flags: ! to translate, - not to translate, ~ obsolete,
// (state) when one is written; line breaks shown as \n.
QString describe(const TranslationUnit& u)
{
    // The target part is added only when hasTarget is set, so an empty target shows as "=" and a
    // missing one not at all: "a=(new)!" against "Close!". Flags follow in a fixed order: state,
    // then "!", "-" and "~".
    QString s = u.source;
    if (!u.sourcePlural.isEmpty())
        s += QLatin1Char('/') + u.sourcePlural;
    if (u.hasTarget) {
        s += QLatin1Char('=') + u.target;
        // Each plural form gets its own "/", so an empty last form leaves a trailing "/", as in
        // "%d Datei/".
        for (const QString& f : u.targetPlurals)
            s += QLatin1Char('/') + f;
    }
    if (!u.state.isEmpty())
        s += QLatin1Char('(') + u.state + QLatin1Char(')');
    if (u.toTranslate)
        s += QLatin1Char('!');
    if (!u.translate)
        s += QLatin1Char('-');
    if (u.obsolete)
        s += QLatin1Char('~');
    // Only line feeds are rewritten; a tab stays a real tab in the expectations.
    return s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString readAll(TranslationFormat format, const QByteArray& data, QString* error, const TmxLanguages& languages = {})
{
    // Reading goes through a QBuffer over the given bytes, so no file is involved.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QStringList units;
    // The callback returns true to ask for every unit; stopsWhenAsked covers the other answer.
    const bool ok = readTranslationUnits(
        buffer, format,
        [&units](const TranslationUnit& u) {
            units << describe(u);
            return true;
        },
        error, languages);
    // On failure the units read before the damage are dropped and only the reason is shown.
    return ok ? units.join(QLatin1String(" | ")) : QStringLiteral("FAILED: ") + *error;
}

// The UTF-16 row's replace matches this declaration exactly, so changing it here breaks that row.
QByteArray xliff12(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">"
           "<file source-language=\"en\" target-language=\"de\" datatype=\"plaintext\" original=\"a\"><body>"
        + body + "</body></file></xliff>";
}

QByteArray xliff2(const QByteArray& body)
{
    return "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" srcLang=\"en\" trgLang=\"fr\">"
           "<file id=\"f\">"
        + body + "</file></xliff>";
}

// The header's srclang comes from the argument, and the TMX rows use it to pick the source
// variant.
QByteArray tmx(const QByteArray& srclang, const QByteArray& body)
{
    return "<tmx version=\"1.4\"><header srclang=\"" + srclang
        + "\" datatype=\"plaintext\" segtype=\"sentence\" adminlang=\"en\" o-tmf=\"x\" creationtool=\"t\" "
          "creationtoolversion=\"1\"/><body>"
        + body + "</body></tmx>";
}

QByteArray ts(const QByteArray& messages)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\" "
           "sourcelanguage=\"en\"><context><name>Dialog</name>"
        + messages + "</context></TS>\n";
}

// No row shows a unit for this header entry with its empty msgid; its continuation line carries
// the charset.
const char* const kPoHeader = "# Comment\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

QByteArray utf16le(const QByteArray& utf8)
{
    const QString s = QString::fromUtf8(utf8);
    // After the two-byte mark, the text's UTF-16 code units are copied as raw bytes, two per
    // character.
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

}  // namespace

class TestTranslationUnits : public QObject {
    Q_OBJECT
private slots:
    void units_data();
    void units();
    void tmxLanguagesAsked();
    void unitDetails();
    void stopsWhenAsked();
    void fromFile();
    void linguistByContent_data();
    void linguistByContent();
};

void TestTranslationUnits::units_data()
{
    QTest::addColumn<TranslationFormat>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("units");  // or "FAILED: " and the reason
    const auto xlf = TranslationFormat::Xliff, po = TranslationFormat::Po, tm = TranslationFormat::Tmx,
               lin = TranslationFormat::Ts;

    // XLIFF 1.2
    QTest::newRow("xliff 1.2 inline codes")
        << xlf
        << xliff12("<trans-unit id=\"1\"><source>Hello <x id=\"1\"/><g id=\"2\">big</g> <ph id=\"3\">{0}</ph>"
                   "world<bpt id=\"4\">&lt;b&gt;</bpt>!<ept id=\"4\">&lt;/b&gt;</ept> <mrk mtype=\"term\">"
                   "term</mrk><it id=\"5\" pos=\"open\">&lt;i<sub>alt text</sub>&gt;</it><bx id=\"6\"/>"
                   "<ex id=\"6\"/></source><target state=\"translated\">Hallo</target></trans-unit>")
        << "Hello big world! term=Hallo(translated)";
    // Only the unit's own source and target are read: seg-source, note and alt-trans, with its own
    // source and target, add nothing.
    QTest::newRow("xliff 1.2 notes, alt-trans, seg-source not counted")
        << xlf
        << xliff12("<trans-unit id=\"1\"><source>One</source><seg-source><mrk mtype=\"seg\">One</mrk></seg-source>"
                   "<target>Eins</target><note>a note</note><alt-trans><source>Won</source><target>Gewonnen"
                   "</target></alt-trans></trans-unit>")
        << "One=Eins";
    // translate="no" on a group reaches units in nested groups too, while a unit's own
    // translate="yes" wins; untranslatable units without a target still get "!", and a trans-unit
    // inside a bin-unit is read like any other.
    QTest::newRow("xliff 1.2 translate inherited, bin-unit counts")
        << xlf
        << xliff12("<group translate=\"no\"><trans-unit id=\"1\"><source>Fixed</source></trans-unit>"
                   "<group><trans-unit id=\"2\"><source>Also fixed</source></trans-unit></group>"
                   "<trans-unit id=\"3\" translate=\"yes\"><source>Open</source></trans-unit></group>"
                   "<bin-unit id=\"b\" mime-type=\"image/png\"><bin-source><external-file href=\"a.png\"/>"
                   "</bin-source><trans-unit id=\"4\"><source>Caption</source></trans-unit></bin-unit>")
        << "Fixed!- | Also fixed!- | Open! | Caption!";
    // States new and needs-review-translation mark a unit to translate, final and signed-off do
    // not, and a target with no state counts as done; an empty target without a state is still a
    // target, shown "e=", and is to be translated.
    QTest::newRow("xliff 1.2 states")
        << xlf
        << xliff12("<trans-unit id=\"1\"><source>a</source><target state=\"new\"></target></trans-unit>"
                   "<trans-unit id=\"2\"><source>b</source><target state=\"needs-review-translation\">B</target>"
                   "</trans-unit><trans-unit id=\"3\"><source>c</source><target state=\"final\">C</target>"
                   "</trans-unit><trans-unit id=\"4\"><source>d</source><target>D</target></trans-unit>"
                   "<trans-unit id=\"5\"><source>e</source><target/></trans-unit>"
                   "<trans-unit id=\"6\"><source>f</source><target state=\"signed-off\">F</target></trans-unit>")
        << "a=(new)! | b=B(needs-review-translation)! | c=C(final) | d=D | e=! | f=F(signed-off)";
    // Spaces and the line break are kept as written, and the entity and the CDATA section become
    // plain characters.
    QTest::newRow("xliff 1.2 text as written")
        << xlf
        << xliff12("<trans-unit id=\"1\" xml:space=\"preserve\"><source>  two\n  lines &amp; <![CDATA[<b>]]></source>"
                   "</trans-unit>")
        << "  two\\n  lines & <b>!";
    // The encoding declaration is rewritten before the conversion, so the whole document,
    // declaration included, is read as UTF-16.
    QTest::newRow("xliff 1.2 utf-16")
        << xlf
        << utf16le(xliff12("<trans-unit id=\"1\"><source>caf\xC3\xA9</source></trans-unit>")
                       .replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))
        << QString::fromUtf8("café!");
    // Each CR LF inside the text becomes one line feed, and the leading mark adds nothing.
    QTest::newRow("xliff 1.2 crlf, utf-8 mark")
        << xlf
        << QByteArray("\xEF\xBB\xBF") + xliff12("<trans-unit id=\"1\">\r\n<source>a\r\nb</source>\r\n</trans-unit>")
        << "a\\nb!";
    // A unit with restype x-gettext-domain-header is left out; only "Text" remains.
    QTest::newRow("xliff 1.2 converted po header left out")
        << xlf
        << xliff12("<trans-unit id=\"h\" restype=\"x-gettext-domain-header\"><source>Project-Id-Version: x</source>"
                   "</trans-unit><trans-unit id=\"1\"><source>Text</source></trans-unit>")
        << "Text!";
    // The units of an x-gettext-plurals group merge into one: their sources become source and
    // plural, their targets the forms, and the empty second form leaves the unit to translate
    // though the first form is translated.
    QTest::newRow("xliff 1.2 gettext plural group")
        << xlf
        << xliff12("<group restype=\"x-gettext-plurals\" id=\"7\"><trans-unit id=\"7[0]\"><source>%d file</source>"
                   "<target state=\"translated\">%d Datei</target></trans-unit><trans-unit id=\"7[1]\"><source>"
                   "%d files</source><target/></trans-unit></group><trans-unit id=\"8\"><source>Next</source>"
                   "</trans-unit>")
        << "%d file/%d files=%d Datei/(translated)! | Next!";
    // A 1.0 document without the namespace is still read.
    QTest::newRow("xliff 1.2 without namespace")
        << xlf
        << QByteArray("<xliff version=\"1.0\"><file source-language=\"en\"><body><trans-unit id=\"1\"><source>Old"
                      "</source></trans-unit></body></file></xliff>")
        << "Old!";

    // XLIFF 2
    QTest::newRow("xliff 2 segments and ignorables joined")
        << xlf
        << xliff2("<unit id=\"u\"><segment state=\"translated\"><source>Hello.</source><target>Bonjour.</target>"
                  "</segment><ignorable><source> </source><target> </target></ignorable><segment "
                  "state=\"final\"><source>Bye.</source><target>Salut.</target></segment></unit>")
        << "Hello. Bye.=Bonjour. Salut.(final)";
    // Contents of pc and mrk are kept, the ph, sc, ec, sm and em codes add nothing, cp stands for
    // the character it names, here the one written "\a", and originalData and notes are not
    // counted: "bold", " ", "and", " ", "term", "\a", ".".
    QTest::newRow("xliff 2 inline codes")
        << xlf
        << xliff2("<unit id=\"u\"><originalData><data id=\"d1\">&lt;b&gt;</data></originalData><notes><note>n"
                  "</note></notes><segment><source><pc id=\"1\" dataRefStart=\"d1\">bold</pc> <ph id=\"2\"/>and"
                  "<sc id=\"3\"/> <mrk id=\"m\" type=\"term\">term</mrk><ec startRef=\"3\"/><cp hex=\"0007\"/><sm "
                  "id=\"s\"/>.<em startRef=\"s\"/></source></segment></unit>")
        << QString::fromUtf8("bold and term\a.!");
    // A translate="no" group is inherited; state initial marks a unit to translate even with a
    // target, reviewed does not; when the second segment lacks a target, the target is the first
    // segment's "B" alone and the unit is still to translate.
    QTest::newRow("xliff 2 translate and states")
        << xlf
        << xliff2("<group id=\"g\" translate=\"no\"><unit id=\"1\"><segment><source>Logo</source></segment></unit>"
                  "</group><unit id=\"2\"><segment state=\"initial\"><source>a</source><target>A</target></segment>"
                  "</unit><unit id=\"3\"><segment><source>b</source><target>B</target></segment><segment><source>"
                  "c</source></segment></unit><unit id=\"4\"><segment state=\"reviewed\"><source>d</source>"
                  "<target>D</target></segment></unit>")
        << "Logo!- | a=A(initial)! | bc=B! | d=D(reviewed)";
    // Module elements are skipped even though they contain source and target elements.
    QTest::newRow("xliff 2 module elements not counted")
        << xlf
        << xliff2("<unit id=\"1\"><mtc:matches xmlns:mtc=\"urn:oasis:names:tc:xliff:matches:2.0\"><mtc:match "
                  "ref=\"#s\"><source>Fuzzy</source><target>Flou</target></mtc:match></mtc:matches><segment "
                  "id=\"s\"><source>Exact</source></segment></unit>")
        << "Exact!";

    // PO
    QTest::newRow("po header, comments, escapes") << po
                                                  << QByteArray(kPoHeader)
            + "#. extracted\n#: file.c:12\n#, c-format\n#| msgid \"Old\"\nmsgid \"\"\n\"Say \\\"hi\\\"\\n\"\n"
              "\"\\tto \\101\\x42 all\\\\\"\nmsgstr \"Sag\"\n"
                                                  << "Say \"hi\"\\n\tto AB all\\=Sag";
    // msgctxt is not shown; the fuzzy flag becomes the state "fuzzy" and marks the unit to
    // translate; an empty msgstr means no target ("Close!"), while an empty plural form keeps the
    // target with a trailing "/".
    QTest::newRow("po plural, context, fuzzy, untranslated")
        << po
        << QByteArray(kPoHeader)
            + "msgctxt \"menu\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d Datei\"\n"
              "msgstr[1] \"%d Dateien\"\n\n#, fuzzy, c-format\nmsgid \"Open\"\nmsgstr \"Offen\"\n\n"
              "msgid \"Close\"\nmsgstr \"\"\n\nmsgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"eins\"\n"
              "msgstr[1] \"\"\n"
        << "%d file/%d files=%d Datei/%d Dateien | Open=Offen(fuzzy)! | Close! | one/many=eins/!";
    // Obsolete entries get "~", a "#~" continuation line joins the string ("Gone" then " away"),
    // and the "#~|" previous msgid is ignored.
    QTest::newRow("po obsolete entries") << po
                                         << QByteArray(kPoHeader)
            + "msgid \"Live\"\nmsgstr \"Lebt\"\n\n#~ msgid \"Gone\"\n#~ \" away\"\n#~ msgstr \"Weg\"\n"
              "\n#~| msgid \"Older\"\n#~ msgid \"Also gone\"\n#~ msgstr \"\"\n"
                                         << "Live=Lebt | Gone away=Weg~ | Also gone!~";
    // Each msgid starts a new entry even without a blank line, a comment line between entries is
    // skipped, and the last line needs no line end.
    QTest::newRow("po entries without blank lines, no last line end")
        << po << QByteArray("msgid \"a\"\nmsgstr \"A\"\n# next\nmsgid \"b\"\nmsgstr \"B\"\nmsgid \"c\"\nmsgstr \"C\"")
        << "a=A | b=B | c=C";
    // The mark and the CR LF line ends are dropped, and the header's charset decodes the é.
    QTest::newRow("po crlf and utf-8 mark")
        << po
        << QByteArray("\xEF\xBB\xBFmsgid \"\"\r\nmsgstr \"\"\r\n\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n\r\n"
                      "msgid \"caf\xC3\xA9\"\r\nmsgstr \"\"\r\n")
        << QString::fromUtf8("café!");
    // The header's ISO-8859-1 charset decodes the single byte of é in the later entry.
    QTest::newRow("po latin-1 charset")
        << po
        << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid \"caf\xE9\"\n"
                      "msgstr \"\"\n")
        << QString::fromUtf8("café!");
    // The template placeholder CHARSET is not rejected as an unknown encoding.
    QTest::newRow("po template charset placeholder")
        << po
        << QByteArray(
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n\nmsgid \"x\"\nmsgstr \"\"\n")
        << "x!";
    // UTF-16 input is read too, with its CR LF line ends.
    QTest::newRow("po utf-16") << po << utf16le(QByteArray(kPoHeader) + "msgid \"na\xC3\xAFve\"\r\nmsgstr \"\"\r\n")
                               << QString::fromUtf8("naïve!");
    // Empty PO input gives no units and no failure, unlike empty XLIFF input below.
    QTest::newRow("po empty") << po << QByteArray() << "";

    // TMX
    QTest::newRow("tmx source by language without case")
        << tm
        << tmx("en-US",
               "<tu tuid=\"1\"><tuv xml:lang=\"de-DE\"><seg>Hallo</seg></tuv><tuv xml:lang=\"EN-us\"><seg>Hello"
               "</seg></tuv></tu>")
        << "Hello=Hallo";
    // When no variant matches the source language exactly, the one with the same primary subtag is
    // the source (en-GB for en); when none shares it, the first variant is the source and the next
    // one the target.
    QTest::newRow("tmx primary subtag, then the first")
        << tm
        << tmx("en",
               "<tu><tuv xml:lang=\"fr-FR\"><seg>Bonjour</seg></tuv><tuv xml:lang=\"en-GB\"><seg>Hello</seg></tuv>"
               "</tu><tu><tuv xml:lang=\"es\"><seg>Hola</seg></tuv><tuv xml:lang=\"it\"><seg>Ciao</seg></tuv></tu>")
        << "Hello=Bonjour | Hola=Ciao";
    // With *all* the first variant is the source, but a unit's own srclang picks its source
    // variant by language.
    QTest::newRow("tmx *all* and the unit's srclang")
        << tm
        << tmx("*all*",
               "<tu><tuv xml:lang=\"fr\"><seg>Un</seg></tuv><tuv xml:lang=\"en\"><seg>One</seg></tuv></tu>"
               "<tu srclang=\"en\"><tuv xml:lang=\"fr\"><seg>Deux</seg></tuv><tuv xml:lang=\"en\"><seg>Two"
               "</seg></tuv></tu>")
        << "Un=One | Two=Deux";
    // Contents of bpt, ept, ph, it and ut are dropped, the sub text inside ph too, while hi
    // content is kept.
    QTest::newRow("tmx inline codes")
        << tm
        << tmx("en",
               "<tu><tuv xml:lang=\"en\"><seg>Press <bpt i=\"1\">&lt;b&gt;</bpt>OK<ept i=\"1\">&lt;/b&gt;</ept>"
               "<ph>&lt;br/&gt;</ph> <hi type=\"x\">now</hi><it pos=\"begin\">&lt;i&gt;</it><ut>{\\b}</ut>"
               "<ph>&lt;img alt=\"<sub>Logo</sub>\"&gt;</ph></seg></tuv></tu>")
        << "Press OK now!";
    // The bytes are decoded with the declared windows-1252 code page, as the expected text shows.
    QTest::newRow("tmx windows-1252") << tm
                                      << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
            + tmx("en", "<tu><tuv xml:lang=\"en\"><seg>caf\xE9 \x80</seg></tuv></tu>")
                                      << QString::fromUtf8("café €!");
    // The TMX 1.1 lang attribute names the language; a unit with a single variant has only a
    // source.
    QTest::newRow("tmx 1.1 lang attribute, one variant")
        << tm << tmx("de", "<tu><tuv lang=\"de\"><seg>Nur</seg></tuv></tu>") << "Nur!";

    // Qt Linguist
    QTest::newRow("ts messages")
        << lin
        << ts("<message><location filename=\"a.cpp\" line=\"3\"/><source>&amp;Open</source><comment>menu</comment>"
              "<extracomment>x</extracomment><translatorcomment>y</translatorcomment><translation>&amp;\xC3\x96"
              "ffnen</translation></message><message><source>Save</source><oldsource>Store</oldsource>"
              "<translation type=\"unfinished\">Speichern</translation></message><message><source>Quit</source>"
              "<translation type=\"unfinished\"></translation></message><message><source>Gone</source>"
              "<translation type=\"obsolete\">Weg</translation></message><message><source>Vanished</source>"
              "<translation type=\"vanished\">Fort</translation></message>")
        << QString::fromUtf8("&Open=&Öffnen | Save=Speichern(unfinished)! | Quit=(unfinished)! | Gone=Weg(obsolete)~ | "
                             "Vanished=Fort(vanished)~");
    // Numerus forms become the target's forms while the source gets no plural; a byte element
    // stands for the character of its value; of the length variants only the first becomes the
    // target.
    QTest::newRow("ts numerus, length variants, bytes")
        << lin
        << ts("<message numerus=\"yes\"><source>%n file(s)</source><translation><numerusform>%n Datei</numerusform>"
              "<numerusform>%n Dateien</numerusform></translation></message><message><source>Beep<byte "
              "value=\"x7\"/></source><translation variants=\"yes\"><lengthvariant>Lang</lengthvariant>"
              "<lengthvariant>L</lengthvariant></translation></message>")
        << "%n file(s)=%n Datei/%n Dateien | Beep\a=Lang";

    // Damaged input: the reason, with the line where it applies
    QTest::newRow("xliff mismatched tag")
        << xlf << QByteArray("<xliff>\n<file>\n<body></file>") << "FAILED: line 3: mismatched tag";
    QTest::newRow("xliff not xml") << xlf << QByteArray("just text") << "FAILED: line 1: syntax error";
    // Empty XLIFF input fails, unlike empty PO input.
    QTest::newRow("xliff empty") << xlf << QByteArray() << "FAILED: line 1: no element found";
    // An unknown encoding is reported without a line.
    QTest::newRow("tmx unknown encoding") << tm << QByteArray("<?xml version=\"1.0\" encoding=\"x-klingon\"?><tmx/>")
                                          << "FAILED: unknown encoding \"x-klingon\"";
    // Cut to 120 bytes, the document ends unfinished on its single line.
    QTest::newRow("tmx cut short") << tm << tmx("en", "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>").left(120)
                                   << "FAILED: line 1: unclosed token";
    QTest::newRow("ts bad entity") << lin << ts("<message><source>&nope;</source></message>")
                                   << "FAILED: line 3: undefined entity";
    QTest::newRow("po unknown keyword") << po << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgidd \"c\"\n")
                                        << "FAILED: line 4: unknown keyword \"msgidd\"";
    // An unclosed string fails at its own line, 1, not where the next quote is found.
    QTest::newRow("po unclosed string") << po << QByteArray("msgid \"a\nmsgstr \"\"\n")
                                        << "FAILED: line 1: a string without its closing quote";
    QTest::newRow("po msgstr alone") << po << QByteArray("# c\nmsgstr \"b\"\n")
                                     << "FAILED: line 2: msgstr without msgid";
    // A msgid without msgstr is reported at the line where its entry starts, 1.
    QTest::newRow("po msgid alone") << po << QByteArray("msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n")
                                    << "FAILED: line 1: msgid without msgstr";
    QTest::newRow("po stray string") << po << QByteArray("\"a\"\n") << "FAILED: line 1: a string without a keyword";
    QTest::newRow("po text after string")
        << po << QByteArray("msgid \"a\" b\nmsgstr \"\"\n") << "FAILED: line 1: text after the closing quote";
    QTest::newRow("po unknown charset") << po
                                        << QByteArray("\n\nmsgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                                      "charset=x-nonsense\\n\"\n\nmsgid \"a\"\nmsgstr \"\"\n")
                                        << "FAILED: line 3: unknown encoding \"x-nonsense\"";
}

void TestTranslationUnits::units()
{
    QFETCH(TranslationFormat, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, units);
    QString error;
    // error is filled only when reading fails, and readAll puts it into the compared text.
    QCOMPARE(readAll(format, data, &error), units);
}

void TestTranslationUnits::tmxLanguagesAsked()
{
    const QByteArray doc = tmx("en",
                               "<tu><tuv xml:lang=\"en\"><seg>Hello</seg></tuv><tuv xml:lang=\"fr\"><seg>Bonjour"
                               "</seg></tuv><tuv xml:lang=\"DE-at\"><seg>Servus</seg></tuv></tu>");
    QString error;
    // TmxLanguages gives the source language and then the target; an empty source falls back to
    // the header's srclang, and "de" finds DE-at by its primary subtag without regard to case.
    QCOMPARE(readAll(TranslationFormat::Tmx, doc, &error, {QString(), QStringLiteral("de")}), "Hello=Servus");
    // A given source language overrides the header's en, and en-US finds the en variant by its
    // primary subtag.
    QCOMPARE(readAll(TranslationFormat::Tmx, doc, &error, {QStringLiteral("fr"), QStringLiteral("en-US")}),
             "Bonjour=Hello");
    // A target language that is not there falls back to the first other variant.
    QCOMPARE(readAll(TranslationFormat::Tmx, doc, &error, {QString(), QStringLiteral("ja")}), "Hello=Bonjour");
}

void TestTranslationUnits::unitDetails()
{
    QBuffer b;
    b.setData(xliff12("\n<trans-unit id=\"t7\"><source>a</source><target>b</target></trans-unit>"));
    b.open(QIODevice::ReadOnly);
    QList<TranslationUnit> units;
    // This call passes neither an error pointer nor languages.
    QVERIFY(readTranslationUnits(b, TranslationFormat::Xliff, [&](const TranslationUnit& u) {
        units << u;
        return true;
    }));
    QCOMPARE(units.size(), 1);
    QCOMPARE(units[0].id, "t7");
    QCOMPARE(units[0].sourceLanguage, "en");
    QCOMPARE(units[0].targetLanguage, "de");
    QCOMPARE(units[0].line, 3);
}

void TestTranslationUnits::stopsWhenAsked()
{
    for (TranslationFormat format : {TranslationFormat::Po, TranslationFormat::Tmx}) {
        // Each document has two units and then a broken tail that would fail if it were parsed.
        const QByteArray doc = format == TranslationFormat::Po
            ? QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"b\"\nmsgstr \"\"\n\nbroken")
            : tmx("en",
                  "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu><tu><tuv "
                  "xml:lang=\"en\"><seg>b</seg></tuv></tu><broken>");
        QBuffer b;
        b.setData(doc);
        b.open(QIODevice::ReadOnly);
        int seen = 0;
        QString error;
        // The callback answers false for the first unit, since ++seen < 1 is false at 1, so
        // reading stops there; the call still succeeds with no error because the broken tail is
        // never reached.
        QVERIFY(readTranslationUnits(
            b, format, [&](const TranslationUnit&) { return ++seen < 1; }, &error));
        QCOMPARE(seen, 1);
        QVERIFY(error.isEmpty());
    }
}

void TestTranslationUnits::fromFile()
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir.filePath(QStringLiteral("a.po")), "msgid \"a\"\nmsgstr \"b\"\n");
    QString error;
    // loadTranslationUnits reads the file at the path and returns its units as a list.
    const QList<TranslationUnit> units = loadTranslationUnits(path, TranslationFormat::Po, &error);
    QCOMPARE(units.size(), 1);
    QCOMPARE(units[0].target, "b");
    // A missing file gives an empty list and a non-empty error.
    QVERIFY(loadTranslationUnits(dir.filePath(QStringLiteral("missing.po")), TranslationFormat::Po, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestTranslationUnits::linguistByContent_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("linguist");
    // A TS root counts even when bare, after a comment and the UTF-8 mark, or in UTF-16;
    // TypeScript text, a different root such as TSX, and binary bytes do not.
    QTest::newRow("linguist") << ts("") << true;
    QTest::newRow("bare root") << QByteArray("<TS>") << true;
    QTest::newRow("comment first") << QByteArray("\xEF\xBB\xBF<!-- x --><TS version=\"2.1\">") << true;
    QTest::newRow("utf-16") << utf16le("<?xml version=\"1.0\"?><TS/>") << true;
    QTest::newRow("typescript") << QByteArray("import { a } from './b';\n") << false;
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><TSX>") << false;
    QTest::newRow("mpeg transport stream") << QByteArray("\x47\x40\x11\x10\x00", 5) << false;
}

void TestTranslationUnits::linguistByContent()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, linguist);
    QCOMPARE(looksLikeLinguistFile(head), linguist);
}

QTEST_GUILESS_MAIN(TestTranslationUnits)
#include "tst_translationunits.moc"
