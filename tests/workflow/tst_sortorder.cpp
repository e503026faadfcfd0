// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The list's exchange sort computed on keys gives exactly the order the exchange procedure
// gives on the rows themselves, equal keys included.
#include "workflow/ExchangeSort.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tw;

namespace {

// The procedure as it moves rows: (key, row) pairs exchanged in place.
QVector<int> referenceOrder(const QVector<double>& keys, bool ascending)
{
    QVector<std::pair<double, int>> rows;
    for (int i = 0; i < keys.size(); ++i)
        rows.push_back({keys.at(i), i});
    for (int i = 0; i + 1 < rows.size(); ++i)
        for (int j = i + 1; j < rows.size(); ++j) {
            const bool less = rows.at(i).first < rows.at(j).first;
            if (ascending ? !less : less)
                std::swap(rows[i], rows[j]);
        }
    QVector<int> order;
    for (const auto& r : rows)
        order.push_back(r.second);
    return order;
}

} // namespace

class TestSortOrder : public QObject {
    Q_OBJECT
private slots:
    void sameOrderAsTheProcedure_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("distinct");  // few distinct keys: many ties
        QTest::addColumn<bool>("ascending");
        for (bool ascending : {true, false}) {
            const char* dir = ascending ? "ascending" : "descending";
            QTest::addRow("%s, all equal", dir) << 40 << 1 << ascending;
            QTest::addRow("%s, few keys", dir) << 60 << 3 << ascending;
            QTest::addRow("%s, some ties", dir) << 80 << 30 << ascending;
            QTest::addRow("%s, distinct", dir) << 50 << 100000 << ascending;
            QTest::addRow("%s, one row", dir) << 1 << 1 << ascending;
        }
    }
    void sameOrderAsTheProcedure()
    {
        QFETCH(int, count);
        QFETCH(int, distinct);
        QFETCH(bool, ascending);
        QRandomGenerator random(count * 31 + distinct);
        for (int round = 0; round < 20; ++round) {
            QVector<double> keys;
            for (int i = 0; i < count; ++i)
                keys.push_back(double(random.bounded(distinct)) / 4);
            QCOMPARE(ExchangeSortOrder(keys, ascending), referenceOrder(keys, ascending));
        }
    }

    void textRanksFollowTheOrdinalOrder()
    {
        const QVector<QString> texts{QStringLiteral("b.txt"), QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                     QStringLiteral("B.txt"), QStringLiteral("\u00e4.txt")};
        // "B" < "a" < "b" < "ä" by code unit; equal texts share a rank.
        QCOMPARE(TextRanks(texts), (QVector<double>{2, 1, 2, 0, 3}));
    }
};

QTEST_GUILESS_MAIN(TestSortOrder)
#include "tst_sortorder.moc"
