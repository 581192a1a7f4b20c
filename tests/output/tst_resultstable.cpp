// The rows an ordered tally gives the results table: one a character, the space left out,
// in the exchange sort's order, laid out for the mode; a table too full fails before any row.

#include "FailureNumber.h"
#include "counting/CharacterTally.h"
#include "counting/ExchangeSortOrder.h"
#include "output/ResultsTable.h"
#include "platform/Failure.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The whole text goes into the tally in one add call.
CharacterTally tallyOf(QStringView text)
{
    CharacterTally tally;
    tally.add(text);
    return tally;
}

// The rows of the table, each its cells joined by "|".
QStringList rowsOf(const ResultsTable& table)
{
    QStringList rows;
    // The cells of each row come from the layout of its own block, so rows appended for separate
    // counts gain a file cell.
    for (int k = 0; k < table.size(); ++k) {
        QStringList cells;
        for (const ResultsColumn column : resultsColumns(table.blockOf(k).layout))
            cells << cellText(table.row(k), column);
        rows << cells.join(u'|');
    }
    return rows;
}

// appendTable adds the sorted rows below any rows the table already holds, in the order
// sortByCount gives.
void appendRows(ResultsTable& table, const CharacterTally& tally, const QString& file = {},
                CountMode mode = CountMode::OneCountForAllFiles)
{
    table.appendTable(sortByCount(tally), file, mode);
}

} // namespace

class ResultsTableTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfOneCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        // Ties keep neither input nor code order: a and b both count 1 but come out b, a. The
        // exact tie order is the sort's own and is pinned case by case.
        QTest::newRow("equal counts in the exchange sort's order")
            << u"abcc"_s << QStringList{u"c|2"_s, u"b|1"_s, u"a|1"_s};
        QTest::newRow("longer ties") << u"abcdeedd"_s << QStringList{u"d|3"_s, u"e|2"_s, u"c|1"_s, u"a|1"_s, u"b|1"_s};
        // An empty text still gives one row, the -1 marker, while a text of only spaces gives
        // none.
        QTest::newRow("empty text") << QString() << QStringList{u"-1|-1"_s};
        QTest::newRow("spaces only") << u"   "_s << QStringList{};
        QTest::newRow("space counted, never listed") << u"x y  y"_s << QStringList{u"y|2"_s, u"x|1"_s};
        QTest::newRow("case") << u"aA"_s << QStringList{u"a|1"_s, u"A|1"_s};
        QTest::newRow("tab") << u"\t"_s << QStringList{u"\t|1"_s};
        QTest::newRow("non-breaking space") << u"\u00A0"_s << QStringList{u"\u00A0|1"_s};
        QTest::newRow("a character beyond U+FFFF is one key")
            << u"\U0001F600\U0001F600a"_s << QStringList{u"\U0001F600|2"_s, u"a|1"_s};
        // A valid surrogate pair is one key, and any unpaired surrogate is a key of its own; the
        // lone high surrogate occurs twice, so it leads with 2.
        QTest::newRow("lone surrogates are keys of their own")
            << u"\xDE00\U00020000\xD83Dx\xD83D"_s
            << QStringList{u"\xD83D|2"_s, u"\U00020000|1"_s, u"\xDE00|1"_s, u"x|1"_s};
    }

    void rowsOfOneCount()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        ResultsTable table;
        appendRows(table, tallyOf(text));
        QCOMPARE(rowsOf(table), rows);
    }

    void separateCountsStartWithTheFileName()
    {
        ResultsTable table;
        appendRows(table, tallyOf(u"abb"_s), u"/docs/one.txt"_s, CountMode::SeparateCountsPerFile);
        // The marker row of the empty file also carries its file name.
        appendRows(table, tallyOf(QString()), u"/docs/empty.txt"_s, CountMode::SeparateCountsPerFile);
        QCOMPARE(rowsOf(table),
                 (QStringList{u"/docs/one.txt|b|2"_s, u"/docs/one.txt|a|1"_s, u"/docs/empty.txt|-1|-1"_s}));
    }

    void aSecondCallAppendsBelowTheFirst()
    {
        ResultsTable table;
        appendRows(table, tallyOf(u"ab"_s));
        appendRows(table, tallyOf(u"b"_s));
        QCOMPARE(rowsOf(table), (QStringList{u"a|1"_s, u"b|1"_s, u"b|1"_s}));
    }

    // What a table's counts add up to, for the bars and shares drawn in the list.
    void eachTableKeepsItsLargestCountAndTotal()
    {
        // Block 0 holds b, a and c: largest 2 from b and total 4, so the space is left out of the
        // total as well as the rows. Rows 0 to 2 belong to it, which makes row 3 the marker row of
        // /b.txt, whose total is 0.
        ResultsTable table;
        appendRows(table, tallyOf(u"abb c"_s), u"/a.txt"_s, CountMode::SeparateCountsPerFile);
        appendRows(table, tallyOf(QString()), u"/b.txt"_s, CountMode::SeparateCountsPerFile);
        QCOMPARE(table.blockOf(0).largest, 2);
        QCOMPARE(table.blockOf(0).total, 4);
        QCOMPARE(table.blockOf(3).file, u"/b.txt"_s);
        QCOMPARE(table.blockOf(3).total, 0);
    }

    // The table holds at most 32,767 entries: any unit processed once it is full fails.
    void aFullTableFailsOnTheNextUnit_data()
    {
        QTest::addColumn<bool>("beyondBmp"); // the table filled with characters beyond U+FFFF
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("fails");
        // The full text is 32767 distinct units, either from U+0100 upward or beyond U+FFFF from
        // U+20000 upward. One more unit fails, even a repeat of one already held or a space, which
        // would never become a row.
        QTest::newRow("nothing after") << false << QString() << false;
        QTest::newRow("a repeated unit") << false << u"\u0100"_s << true;
        QTest::newRow("a new unit") << false << u"z"_s << true;
        QTest::newRow("a space") << false << u" "_s << true;
        QTest::newRow("pairs, nothing after") << true << QString() << false;
        QTest::newRow("pairs, a repeated pair") << true << u"\U00020000"_s << true;
        QTest::newRow("pairs, a new unit") << true << u"z"_s << true;
    }

    void aFullTableFailsOnTheNextUnit()
    {
        QFETCH(bool, beyondBmp);
        QFETCH(QString, after);
        QFETCH(bool, fails);
        ResultsTable table;
        QString full;
        for (char32_t k = 0; k < 32767; ++k) {
            const char32_t c = beyondBmp ? U'\U00020000' + k : char32_t(0x100) + k;
            full += QString::fromUcs4(&c, 1);
        }
        const int number = failureNumber([&] { appendRows(table, tallyOf(full + after)); });
        QCOMPARE(number, fails ? errors::Overflow : 0);
        // A failing append leaves the table empty, so no rows are added before the check.
        QCOMPARE(table.size(), fails ? 0 : 32767);
    }

    // addRun adds a whole count in one step, so the tally reaches the 32-bit maximum without a
    // text that long; at the maximum it still holds the value.
    void aCountPastTheLargest32BitNumberFails()
    {
        CharacterTally tally;
        tally.addRun(u'x', std::numeric_limits<std::int32_t>::max());
        QCOMPARE(tally.entries().front().count, std::numeric_limits<std::int32_t>::max());

        // One more takes the count past 32 bits: the append must fail and leave the earlier rows
        // exactly as they were.
        tally.addRun(u'x', 1);
        ResultsTable table;
        appendRows(table, tallyOf(u"earlier"_s));
        const int earlier = table.size();
        QCOMPARE(failureNumber([&] { appendRows(table, tally); }), errors::Overflow);
        QCOMPARE(table.size(), earlier);
    }
};

QTEST_GUILESS_MAIN(ResultsTableTest)
#include "tst_resultstable.moc"
