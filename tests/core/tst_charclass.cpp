// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The character tables are written at build time; they must say what Qt's character data says
// under the Qt the program runs with, for every code unit.
#include "counting/CharClassRules.h"

#include <QtTest>

using namespace tw::charclass;

// One slot checks the classes and lower cases stored in the tables against ClassOf and LowerOf for
// every code unit. The others check fixed rows of flags, lower cases and emoji answers, for code
// units and for whole code points.
class CharClassTest : public QObject {
    Q_OBJECT
private slots:
    void tablesFollowRunningQt();
    void knownCodeUnits_data();
    void knownCodeUnits();
    void planesAbove_data();
    void planesAbove();
};

// The counter is a uint32_t, not a char16_t, so it can reach 65536 and end the loop; a char16_t
// would wrap to 0. Surrogates are included. The first unit where either table differs fails with
// its class values and both lower cases in four hexadecimal digits.
void CharClassTest::tablesFollowRunningQt()
{
    for (uint32_t u = 0; u < 65536; ++u) {
        const char16_t c = char16_t(u);
        if (table()[c] != ClassOf(c) || lowerTable()[c] != LowerOf(c))
            QFAIL(qPrintable(QStringLiteral("U+%1: class %2 (Qt says %3), lower case U+%4 (Qt says U+%5)")
                                 .arg(u, 4, 16, QLatin1Char('0'))
                                 .arg(table()[c])
                                 .arg(ClassOf(c))
                                 .arg(unsigned(lowerTable()[c]), 4, 16, QLatin1Char('0'))
                                 .arg(unsigned(LowerOf(c)), 4, 16, QLatin1Char('0'))));
    }
}

// These rows trace several rules. Tab and NUL carry no flag at all, neither Printable nor
// SpaceSep. The no-break space is a space like U+0020. The paragraph separator has ParaSep alone.
// A lower case of 0 marks a unit with no one-unit lower case, as for U+0130 and both surrogates.
// The high surrogate carries Lead and the low one nothing. Capital sigma lowers to U+03C3.
void CharClassTest::knownCodeUnits_data()
{
    QTest::addColumn<uint>("unit");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<uint>("lower");
    QTest::newRow("A") << 0x41u << uint(Letter | Printable) << 0x61u;
    QTest::newRow("7") << 0x37u << uint(Digit | Printable) << 0x37u;
    QTest::newRow("space") << 0x20u << uint(Printable | SpaceSep) << 0x20u;
    QTest::newRow("tab") << 0x09u << 0u << 0x09u;
    QTest::newRow("NUL") << 0x00u << 0u << 0x00u;
    QTest::newRow("no-break space") << 0xA0u << uint(Printable | SpaceSep) << 0xA0u;
    QTest::newRow("paragraph separator") << 0x2029u << uint(ParaSep) << 0x2029u;
    QTest::newRow("combining acute") << 0x301u << uint(Mark | Printable) << 0x301u;
    QTest::newRow("Han") << 0x4E2Du << uint(Letter | Printable | HanHangul) << 0x4E2Du;
    QTest::newRow("Hangul") << 0xAC00u << uint(Letter | Printable | HanHangul) << 0xAC00u;
    QTest::newRow("Greek capital sigma") << 0x3A3u << uint(Letter | Printable) << 0x3C3u;
    QTest::newRow("capital I with dot (longer lower case)") << 0x130u << uint(Letter | Printable) << 0u;
    QTest::newRow("high surrogate") << 0xD800u << uint(Lead) << 0u;
    QTest::newRow("low surrogate") << 0xDC00u << 0u << 0u;
    QTest::newRow("private use") << 0xE000u << 0u << 0xE000u;
}

// Compares the whole flag set, so an extra flag fails as surely as a missing one. The lower case
// is read straight from lowerTable by index.
void CharClassTest::knownCodeUnits()
{
    QFETCH(uint, unit);
    QFETCH(uint, flags);
    QFETCH(uint, lower);
    QCOMPARE(uint(of(char16_t(unit))), flags);
    QCOMPARE(uint(lowerTable()[unit]), lower);
}

// Code points above U+FFFF. Emoji are Printable without Letter, and isEmoji is true for them.
// Ideograph extensions get HanHangul, as the basic plane's ideographs do. The Gothic number letter
// is Printable without Letter. Plane 15 private use and the tag character carry no flag.
void CharClassTest::planesAbove_data()
{
    QTest::addColumn<uint>("point");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("emoji");
    QTest::newRow("grinning face") << 0x1F600u << uint(Printable) << true;
    QTest::newRow("skin tone") << 0x1F3FDu << uint(Printable) << true;
    QTest::newRow("regional indicator") << 0x1F1E9u << uint(Printable) << true;
    QTest::newRow("CJK extension B") << 0x20000u << uint(Letter | Printable | HanHangul) << false;
    QTest::newRow("CJK compatibility supplement") << 0x2F800u << uint(Letter | Printable | HanHangul) << false;
    QTest::newRow("Gothic letter") << 0x10330u << uint(Letter | Printable) << false;
    QTest::newRow("Gothic number letter") << 0x10341u << uint(Printable) << false;
    QTest::newRow("mathematical bold A") << 0x1D400u << uint(Letter | Printable) << false;
    QTest::newRow("mathematical bold digit") << 0x1D7CEu << uint(Digit | Printable) << false;
    QTest::newRow("musical combining mark") << 0x1D167u << uint(Mark | Printable) << false;
    QTest::newRow("private use plane 15") << 0xF0000u << 0u << false;
    QTest::newRow("tag character") << 0xE0041u << 0u << false;
}

// ofPoint takes a whole code point, so these rows cannot go through the code-unit tables of the
// other slots.
void CharClassTest::planesAbove()
{
    QFETCH(uint, point);
    QFETCH(uint, flags);
    QFETCH(bool, emoji);
    QCOMPARE(uint(ofPoint(point)), flags);
    QCOMPARE(isEmoji(point), emoji);
}

// Runs without a GUI; the private slots run in declaration order.
QTEST_GUILESS_MAIN(CharClassTest)
#include "tst_charclass.moc"
