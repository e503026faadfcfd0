// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The word and sentence frequency views: comparison, header clicks, export text.
#include "workflow/FrequencyLists.h"

#include <QtTest>

using namespace tw;

namespace {
// Builds records from text and count pairs in the given order, which is the order each sort starts
// from.
QVector<TStatRecord> items(std::initializer_list<std::pair<const char*, int>> l)
{
    QVector<TStatRecord> out;
    for (const auto& e : l)
        out.push_back({QString::fromUtf8(e.first), e.second});
    return out;
}

// Renders records as "text:count" joined by spaces, so a whole order compares as one string.
QString shown(const QVector<TStatRecord>& v)
{
    QStringList l;
    for (const TStatRecord& r : v)
        l << QStringLiteral("%1:%2").arg(r.Value).arg(r.Count);
    return l.join(QLatin1Char(' '));
}
} // namespace

class TestFrequency : public QObject {
    Q_OBJECT
private slots:
    void compare_data();
    void compare();
    void sorting_data();
    void sorting();
    void columnClick_data();
    void columnClick();
    void view();
};

// Tags 0 to 3 mean count ascending, count descending, text ascending and text descending; only the
// sign of the result is compared.
void TestFrequency::compare_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("t1");
    QTest::addColumn<int>("c1");
    QTest::addColumn<QString>("t2");
    QTest::addColumn<int>("c2");
    QTest::addColumn<int>("sign");
    QTest::newRow("count asc") << 0 << "b" << 1 << "a" << 2 << -1;
    // Ascending modes break a tie on the other key: equal counts fall back to text, so "b" sorts
    // after "a".
    QTest::newRow("count asc, equal counts by text") << 0 << "b" << 2 << "a" << 2 << 1;
    QTest::newRow("count asc, equal") << 0 << "a" << 2 << "a" << 2 << 0;
    QTest::newRow("count desc") << 1 << "a" << 1 << "b" << 3 << 1;
    // Descending modes do not break ties: equal keys give a negative result, which keeps item 1
    // first.
    QTest::newRow("count desc, equal counts: item 1 first") << 1 << "b" << 2 << "a" << 2 << -1;
    QTest::newRow("text asc") << 2 << "a" << 9 << "b" << 1 << -1;
    QTest::newRow("text asc, equal texts by count") << 2 << "a" << 9 << "a" << 1 << 1;
    QTest::newRow("text desc") << 3 << "a" << 1 << "b" << 1 << 1;
    QTest::newRow("text desc, equal texts: item 1 first") << 3 << "a" << 1 << "a" << 5 << -1;
    // Texts compare by code unit, so upper-case "Z" comes before lower-case "a".
    QTest::newRow("ordinal code units") << 2 << "Z" << 1 << "a" << 1 << -1;
}

void TestFrequency::compare()
{
    QFETCH(int, tag);
    QFETCH(QString, t1);
    QFETCH(int, c1);
    QFETCH(QString, t2);
    QFETCH(int, c2);
    QFETCH(int, sign);
    const int r = ListWordsCompare({t1, c1}, {t2, c2}, tag);
    QCOMPARE(r < 0 ? -1 : r > 0 ? 1 : 0, sign);
}

void TestFrequency::sorting_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("expected");
    // Count descending keeps tied items in their input order: world before hello, and b before a.
    QTest::newRow("default: most frequent first, equal counts as merged")
        << 1 << "the:5 world:2 hello:2 b:1 a:1";
    QTest::newRow("least frequent first, equal counts alphabetical") << 0 << "a:1 b:1 hello:2 world:2 the:5";
    QTest::newRow("text descending") << 3 << "world:2 the:5 hello:2 b:1 a:1";
    QTest::newRow("text ascending") << 2 << "a:1 b:1 hello:2 the:5 world:2";
}

void TestFrequency::sorting()
{
    QFETCH(int, tag);
    QFETCH(QString, expected);
    const auto merged = items({{"world", 2}, {"b", 1}, {"the", 5}, {"hello", 2}, {"a", 1}});
    QCOMPARE(shown(SortFrequencyItems(merged, tag)), expected);
}

void TestFrequency::columnClick_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    // Column 0 sorts by count and column 1 by text; a second click on the same column flips the
    // direction, between 0 and 1 or between 3 and 2.
    QTest::newRow("count column again: ascending") << 1 << 0 << 0;
    QTest::newRow("count column again: descending") << 0 << 0 << 1;
    QTest::newRow("to the text column: descending") << 0 << 1 << 3;
    QTest::newRow("text column again") << 3 << 1 << 2;
    // Moving back to counts keeps the low bit: 2 gives 0, and 3 gives 1.
    QTest::newRow("back to counts keeps the direction") << 2 << 0 << 0;
    QTest::newRow("back to counts, descending") << 3 << 0 << 1;
}

void TestFrequency::columnClick()
{
    QFETCH(int, tag);
    QFETCH(int, column);
    QFETCH(int, expected);
    QCOMPARE(ListWordsColumnClick(tag, column), expected);
}

void TestFrequency::view()
{
    FrequencyView v;
    // A new view starts sorted with the most frequent items first.
    QCOMPARE(v.sortTag(), 1);
    v.fill(items({{"world", 1}, {"hello", 3}}));
    // Export writes each item as count, tab, text and CRLF, in the view's current order.
    QCOMPARE(v.exportText(), QStringLiteral("3\thello\r\n1\tworld\r\n"));
    // Clicking the count column from tag 1 re-sorts with the least frequent items first.
    v.columnClick(0);
    QCOMPARE(v.sortTag(), 0);
    QCOMPARE(shown(v.items()), QStringLiteral("world:1 hello:3"));
    v.clear();
    QVERIFY(v.isEmpty());
    // A cleared view exports an empty string.
    QCOMPARE(v.exportText(), QString());
}

QTEST_GUILESS_MAIN(TestFrequency)
#include "tst_frequency.moc"
