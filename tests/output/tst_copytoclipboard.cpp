/*
 * Tests copying the checked result rows to the clipboard as text. The layout test calls
 * resultsToText directly on a TextList with a fake event loop and a fake clipboard. The other
 * tests go through WindowOverFakes::copyToClipboard and check the confirmation message, the
 * empty-list case, the retry counts on a busy clipboard and a row that vanishes during a yield.
 * The fake clipboard records the text, its attempts and the last format, and the fake message
 * service records every box shown.
 */
#include "fakes/ResultsFixture.h"
#include "window/ResultsToText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The confirmation text, expected after every copy, even one that copied nothing or failed.
const QString CopiedMessage = u"Results have been copied to the clipboard.\r\rClick a text area where you normally "
                              u"type and press Ctrl+V to paste the clipboard."_s;

// The captions are placeholders; the layout under test depends on the number of columns, not on
// their header text.
void addColumns(TextList& list, int columns)
{
    for (int c = 1; c <= columns; ++c)
        list.addColumn(u"Column %1"_s.arg(c));
}

} // namespace

class CopyToClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    // Each cell is padded with spaces to the widest cell of its column, measured over every row,
    // checked or not; cells are joined by tabs, each line ends in CRLF, and only the last cell is
    // trimmed at its end.
    void checkedRowsBecomePaddedTabSeparatedLines_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<ResultRows>("rows");
        QTest::addColumn<QString>("expected");

        QTest::newRow("widths 1 and 3, unchecked row left out, padding of the last cell trimmed")
            << 2 << ResultRows{{{u"e"_s, u"120"_s}, true}, {{u"t"_s, u"95"_s}, true}, {{u"x"_s, u"7"_s}, false}}
            << u"e\t120\r\nt\t95\r\n"_s;
        // Here the unchecked abcd makes the first column 4 wide, so e gets three spaces of padding
        // although abcd is not copied.
        QTest::newRow("an unchecked row widens the padding of the checked ones")
            << 2 << ResultRows{{{u"e"_s, u"1"_s}, true}, {{u"abcd"_s, u"22"_s}, false}} << u"e   \t1\r\n"_s;
        QTest::newRow("two paths counted separately")
            << 3
            << ResultRows{{{u"C:\\a.txt"_s, u"e"_s, u"3"_s}, true}, {{u"C:\\docs\\b.txt"_s, u"e"_s, u"12"_s}, true}}
            << u"C:\\a.txt     \te\t3\r\nC:\\docs\\b.txt\te\t12\r\n"_s;
        // Since only the last cell is trimmed, an empty last cell still leaves its tab before the
        // line end.
        QTest::newRow("an empty last cell keeps the tab before it")
            << 3 << ResultRows{{{u"C:\\a.txt"_s, u"e"_s, QString()}, true}, {{u"C:\\a.txt"_s, u"t"_s, u"12"_s}, false}}
            << u"C:\\a.txt\te\t\r\n"_s;
        QTest::newRow("a last cell loses its own trailing spaces")
            << 2 << ResultRows{{{u"e"_s, u"5  "_s}, true}} << u"e\t5\r\n"_s;
        QTest::newRow("a first cell of spaces keeps them, padded")
            << 2 << ResultRows{{{u"  "_s, u"7"_s}, true}, {{u"abc"_s, u"12"_s}, false}} << u"   \t7\r\n"_s;
        QTest::newRow("leading spaces of the last cell stay")
            << 2 << ResultRows{{{u"e"_s, u" 5"_s}, true}} << u"e\t 5\r\n"_s;
        QTest::newRow("a single column gives one trimmed cell per line")
            << 1 << ResultRows{{{u"ab"_s}, true}, {{u"abcd"_s}, true}} << u"ab\r\nabcd\r\n"_s;
        // A tab inside a cell is not escaped, so the line shows two tabs in a row.
        QTest::newRow("a tab character is a cell of its own text")
            << 2 << ResultRows{{{u"\t"_s, u"3"_s}, true}} << u"\t\t3\r\n"_s;
        // Width is counted in characters, not UTF-16 units: the emoji and the lone surrogate each
        // count as one, so e needs no padding.
        QTest::newRow("a character beyond U+FFFF is one character wide")
            << 2
            << ResultRows{{{u"\U0001F600"_s, u"3"_s}, true}, {{u"e"_s, u"2"_s}, true}, {{u"\xD83D"_s, u"1"_s}, true}}
            << u"\U0001F600\t3\r\ne\t2\r\n\xD83D\t1\r\n"_s;
        // With no checked row the clipboard still receives the empty text, which replaces before.
        QTest::newRow("no row checked gives the empty text") << 2 << ResultRows{{{u"e"_s, u"1"_s}, false}} << QString();
    }

    void checkedRowsBecomePaddedTabSeparatedLines()
    {
        QFETCH(int, columns);
        QFETCH(ResultRows, rows);
        QFETCH(QString, expected);
        TextList list;
        addColumns(list, columns);
        list.add(rows);
        FakeEventLoop eventLoop;
        FakeClipboard clipboard;
        clipboard.text = u"before"_s;

        resultsToText(list, eventLoop, clipboard);

        QCOMPARE(clipboard.text, std::optional<QString>(expected));
        QCOMPARE(clipboard.lastFormat, 0);
    }

    void copyShowsTheMessageAndLeavesTheTextOnTheClipboard()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"120"_s}, true}, {{u"t"_s, u"95"_s}, true}});

        window.copyToClipboard();

        QCOMPARE(window.ts.clipboard.text, std::optional<QString>(u"e\t120\r\nt\t95\r\n"_s));
        const MessageRequest told{CopiedMessage, window.form.applicationTitle(), MessageButtons::Ok, MessageIcon::None};
        QCOMPARE(window.ts.messages.requests(), QList<MessageRequest>{told});
    }

    // An empty list gives the clipboard no attempt at all, yet the confirmation still shows.
    void emptyListLeavesTheClipboardAloneButStillTellsTheUser()
    {
        WindowOverFakes window;
        window.ts.clipboard.text = u"before"_s;

        window.copyToClipboard();

        QCOMPARE(window.ts.clipboard.text, std::optional<QString>(u"before"_s));
        QCOMPARE(window.ts.clipboard.attempts, 0);
        QCOMPARE(window.ts.messages.shown(), QStringList{CopiedMessage});
    }

    // Clearing and setting each get up to 1000 attempts. With 999 failures the clear succeeds on
    // attempt 1000 and the set on 1001. With 1000 failures the clear gives up and the set still
    // succeeds on 1001. With 1999 failures the set succeeds on its last attempt, 2000 in all. A
    // value of -1 fails every attempt, so before stays.
    void busyClipboardIsRetriedAThousandTimesPerOperation_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("copied");
        QTest::newRow("clearing succeeds at its last attempt") << 999 << 1001 << true;
        QTest::newRow("clearing gives up, setting succeeds at once") << 1000 << 1001 << true;
        QTest::newRow("setting succeeds at its last attempt") << 1999 << 2000 << true;
        QTest::newRow("every attempt fails") << -1 << 2000 << false;
    }

    void busyClipboardIsRetriedAThousandTimesPerOperation()
    {
        QFETCH(int, failures);
        QFETCH(int, attempts);
        QFETCH(bool, copied);
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"1"_s}, true}});
        window.ts.clipboard.text = u"before"_s;
        window.ts.clipboard.failNextAttempts(failures);

        window.copyToClipboard();

        QCOMPARE(window.ts.clipboard.attempts, attempts);
        QCOMPARE(window.ts.clipboard.text, std::optional<QString>(copied ? u"e\t1\r\n"_s : u"before"_s));
        QCOMPARE(window.ts.messages.shown(), QStringList{CopiedMessage});
    }

    void rowRemovedWhileYieldingIsReportedAndTheClipboardKept()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"2"_s}, true}, {{u"t"_s, u"1"_s}, true}});
        window.ts.clipboard.text = u"before"_s;
        // The widths take four yields; on the first row's yield the user clears the results.
        window.ts.eventLoop.onYield = [&](int yields) {
            // The fake numbers yields from 1 across the whole copy, so 5 is the first yield after
            // the column widths are measured.
            if (yields == 5)
                window.clearResults();
        };

        window.copyToClipboard();

        // The vanished row is reported as an error box for the copy button's handler, after which
        // the confirmation still follows; no text was set, so before stays.
        QCOMPARE(window.ts.clipboard.text, std::optional<QString>(u"before"_s));
        QCOMPARE(window.ts.messages.shown(),
                 (QStringList{errorBoxText(u"PushButton2_Click"_s, Failure::indexOutOfBounds(), 106), CopiedMessage}));
    }
};

QTEST_MAIN(CopyToClipboardTest)
#include "tst_copytoclipboard.moc"
