/*
 * Holds exchangeSortOrder to the literal exchange sort written here. Each table of counts is
 * sorted both ways, and the two lists of original entry indexes must match exactly, ties included.
 * Checked are fixed shapes, 20,000 seeded random small tables with at most five distinct counts,
 * and one table of 3000 wide counts.
 */
#include "counting/ExchangeSortOrder.h"

#include <QRandomGenerator>
#include <QTest>

#include <numeric>
#include <utility>

using namespace glyphtally;

namespace {

// The table's exchange sort, step for step, on the entry indexes.
std::vector<int> literalExchangeSort(std::vector<std::int32_t> counts)
{
    // Entries start as 0..n-1 and are swapped along with the counts, so the result lists original
    // positions in sorted order. For {1,1,2}: at i=0 only 2 beats t=1, giving counts {2,1,1} and
    // entries {2,1,0}. At i=1 the tie is not greater, so the result is {2,1,0}, with the tied
    // entries reversed.
    std::vector<int> entries(counts.size());
    std::iota(entries.begin(), entries.end(), 0);
    const std::size_t n = counts.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::int32_t t = counts[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            if (counts[j] > t) {
                std::swap(counts[i], counts[j]);
                std::swap(entries[i], entries[j]);
                // t is reread after each swap, so later j are compared with the count just moved
                // to i.
                t = counts[i];
            }
        }
    }
    return entries;
}

} // namespace

class ExchangeSortTest : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data()
    {
        QTest::addColumn<std::vector<std::int32_t>>("counts");
        QTest::newRow("empty") << std::vector<std::int32_t>{};
        QTest::newRow("one") << std::vector<std::int32_t>{5};
        QTest::newRow("a, b, c, c") << std::vector<std::int32_t>{1, 1, 2};
        QTest::newRow("all equal") << std::vector<std::int32_t>{3, 3, 3, 3, 3};
        QTest::newRow("rising") << std::vector<std::int32_t>{1, 2, 3, 4, 5, 6};
        QTest::newRow("falling") << std::vector<std::int32_t>{6, 5, 4, 3, 2, 1};
        QTest::newRow("alternating") << std::vector<std::int32_t>{1, 2, 1, 2, 1, 2, 1, 2};
        QTest::newRow("rising runs of ties") << std::vector<std::int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3};
    }

    void shapes()
    {
        QFETCH(std::vector<std::int32_t>, counts);
        QCOMPARE(exchangeSortOrder(counts), literalExchangeSort(counts));
    }

    void manySmallTablesWithManyTies()
    {
        QRandomGenerator random(20210831);
        for (int round = 0; round < 20000; ++round) {
            // The upper limits are exclusive: sizes run from 0 to 39, with one to five distinct
            // counts from 1 upward, so ties dominate.
            const int size = random.bounded(0, 40);
            const int distinctCounts = random.bounded(1, 6);
            std::vector<std::int32_t> counts(static_cast<std::size_t>(size));
            for (auto& count : counts)
                count = random.bounded(1, distinctCounts + 1);
            const std::vector<int> expected = literalExchangeSort(counts);
            if (exchangeSortOrder(counts) != expected)
                QFAIL(qPrintable(QStringLiteral("differs for counts %1").arg([&] {
                    QStringList texts;
                    for (const auto count : counts)
                        texts << QString::number(count);
                    return texts.join(u',');
                }())));
        }
    }

    void aLargeTableWithWideCounts()
    {
        QRandomGenerator random(7);
        std::vector<std::int32_t> counts(3000);
        for (auto& count : counts)
            count = random.bounded(1, 200);
        QCOMPARE(exchangeSortOrder(counts), literalExchangeSort(counts));
    }
};

QTEST_GUILESS_MAIN(ExchangeSortTest)
#include "tst_exchangesort.moc"
