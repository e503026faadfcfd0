// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pull scanner of large parts: the tokens it gives, and damage it must not read past.
#include "extraction/office/FastXml.h"

#include <QtTest>

using namespace tw;

namespace {

// Tokens as text: <name a=v> for starts (attributes asked by name), </name>, "text", or ERROR.
QString trace(const QByteArray& xml, const QList<QByteArray>& attrs = {})
{
    // Drives the scanner until End or Error. The name, text and attribute views it returns are
    // copied into QString at once, while xml is still alive.
    FastXml x(xml.constData(), size_t(xml.size()));
    QString out;
    for (;;) {
        switch (x.next()) {
        case FastXml::StartElement:
            out += QLatin1Char('<') + QString::fromUtf8(x.name().data(), qsizetype(x.name().size()));
            // Only the attributes named in attrs are printed, in the order they are asked for and
            // not in document order. An attribute with an empty value prints the same as a missing
            // one.
            for (const QByteArray& a : attrs) {
                const std::string_view v = x.attribute(std::string_view(a.constData(), size_t(a.size())));
                if (!v.empty())
                    out += QLatin1Char(' ') + QString::fromLatin1(a) + QLatin1Char('=')
                        + QString::fromUtf8(v.data(), qsizetype(v.size()));
            }
            out += QLatin1Char('>');
            break;
        case FastXml::EndElement:
            out += QStringLiteral("</") + QString::fromUtf8(x.name().data(), qsizetype(x.name().size())) + QLatin1Char('>');
            break;
        case FastXml::Text:
            out += QLatin1Char('"') + QString::fromUtf8(x.text().data(), qsizetype(x.text().size())) + QLatin1Char('"');
            break;
        case FastXml::End:
            return out;
        case FastXml::Error:
            // The tokens read before the failure stay in the output, so each error row also shows
            // how far the scanner got.
            return out + QStringLiteral("ERROR");
        }
    }
}

} // namespace

class TestFastXml : public QObject {
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
};

// Each row pairs input bytes with the trace they must give when r and t are asked for.
void TestFastXml::tokens_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prefixes dropped, empty element")
        << QByteArray("<?xml version=\"1.0\"?>\n<x:a r='1' x:t=\"s\"><x:b/></x:a>") << QStringLiteral("<a r=1 t=s><b></b></a>");
    QTest::newRow("entities and references")
        << QByteArray("<a r=\"&lt;&amp;&quot;\">x &lt; y &#65;&#x42;&#x20AC;</a>")
        << QStringLiteral("<a r=<&\">\"x < y AB\u20AC\"</a>");
    QTest::newRow("comments, instructions, character data")
        << QByteArray("<a><!-- <b> --><?pi x?><![CDATA[<raw&>]]></a>") << QStringLiteral("<a>\"<raw&>\"</a>");
    // CRLF and a lone CR both become LF, but a CR written as a character reference stays a CR.
    QTest::newRow("line ends") << QByteArray("<a>1\r\n2\r3&#13;</a>") << QStringLiteral("<a>\"1\n2\n3\r\"</a>");
    QTest::newRow("utf-8 text kept") << QByteArray("<a>\xC3\xA9t\xC3\xA9</a>") << QStringLiteral("<a>\"\u00E9t\u00E9\"</a>");
    // Text before the cut is still given before the error.
    QTest::newRow("truncated") << QByteArray("<a><b>text") << QStringLiteral("<a><b>\"text\"ERROR");
    // A cut inside a start tag means that element's start is never given.
    QTest::newRow("truncated in a tag") << QByteArray("<a><b r=\"1") << QStringLiteral("<a>ERROR");
    QTest::newRow("mismatched end") << QByteArray("<a><b></a>") << QStringLiteral("<a><b>ERROR");
    // Only the predefined entities are known; &nbsp; is an error.
    QTest::newRow("unknown entity") << QByteArray("<a>&nbsp;</a>") << QStringLiteral("<a>ERROR");
    QTest::newRow("entity declarations refused")
        << QByteArray("<!DOCTYPE a [<!ENTITY x \"xx\">]><a>&x;</a>") << QStringLiteral("ERROR");
    QTest::newRow("unquoted attribute") << QByteArray("<a r=1/>") << QStringLiteral("ERROR");
    QTest::newRow("second root") << QByteArray("<a/><b/>") << QStringLiteral("<a></a>ERROR");
    // Input with no root element is an error, not End.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("ERROR");
    QTest::newRow("text outside") << QByteArray("junk<a/>") << QStringLiteral("ERROR");
    QTest::newRow("null character reference") << QByteArray("<a>&#0;</a>") << QStringLiteral("<a>ERROR");
}

// Every row asks for the same two attributes, r and t.
void TestFastXml::tokens()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    QCOMPARE(trace(xml, {"r", "t"}), expected);
}

QTEST_GUILESS_MAIN(TestFastXml)
#include "tst_fastxml.moc"
