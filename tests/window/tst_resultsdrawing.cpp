/*
 * Tests how the results list draws and describes characters: short labels and full names for
 * special characters, a dotted circle under combining marks, the emoji font for emoji, row
 * heights, column widths, and the label and tip text the delegate gives in both count modes. The
 * view tests build a MainWindow over TestServices fakes, call startUp, fill the results model with
 * fillList and then inspect the list view or its ResultsDelegate. The table tests pair each _data
 * function with a test that QFETCHes its columns and checks the free label functions directly. The
 * last test checks that the drawing leaves the copied and saved text unchanged.
 */
#include "fakes/ResultsFixture.h"
#include "fakes/WindowOverFakes.h"
#include "window/CharacterLabels.h"
#include "window/ListViewWidget.h"
#include "window/MainWindow.h"
#include "window/ResultsDelegate.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

class ResultsDrawingTest : public QObject
{
    Q_OBJECT

private slots:
    // These tests write in the system page of the C locale, windows-1252.
    void initTestCase() { qputenv("LC_ALL", "C"); }

    // An empty label means the character is drawn as itself. Named controls and format characters
    // get a short tag, and other invisible characters get their U+ code as the label. Variation
    // selectors are numbered across both blocks: U+FE00 is VS1, U+FE0F is VS16, U+E0100 continues
    // at VS17 and U+E01EF ends at VS256.
    void specialCharactersGetALabelAndAName_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::newRow("letter shows itself") << u"é"_s << QString() << u"U+00E9 LATIN SMALL LETTER E WITH ACUTE"_s;
        QTest::newRow("tab") << u"\t"_s << u"TAB"_s << u"U+0009 CHARACTER TABULATION"_s;
        QTest::newRow("no-break space") << u"\u00a0"_s << u"NBSP"_s << u"U+00A0 NO-BREAK SPACE"_s;
        QTest::newRow("bell") << u"\u0007"_s << u"BEL"_s << u"U+0007 ALERT"_s;
        QTest::newRow("zero width space") << u"\u200b"_s << u"U+200B"_s << u"U+200B ZERO WIDTH SPACE"_s;
        QTest::newRow("em space") << u"\u2003"_s << u"U+2003"_s << u"U+2003 EM SPACE"_s;
        QTest::newRow("soft hyphen") << u"\u00ad"_s << u"SHY"_s << u"U+00AD SOFT HYPHEN"_s;
        // A QString holding one unpaired UTF-16 unit must still give that unit as the code. Its
        // description uses the angle-bracket form, as unnamed code points do.
        QTest::newRow("lone lead surrogate")
            << QString(QChar(0xD83D)) << u"U+D83D"_s << u"U+D83D <lead surrogate-D83D>"_s;
        QTest::newRow("word's cell end mark") << u"\u001e"_s << u"U+001E"_s << u"U+001E INFORMATION SEPARATOR TWO"_s;
        QTest::newRow("C1 control") << u"\u0085"_s << u"U+0085"_s << u"U+0085 <control-0085>"_s;
        QTest::newRow("delete") << u"\u007f"_s << u"U+007F"_s << u"U+007F DELETE"_s;
        QTest::newRow("digit shows itself") << u"7"_s << QString() << u"U+0037 DIGIT SEVEN"_s;
        // The character is given as a surrogate pair, and characterOfCell must join the pair into
        // one code, here U+1F600, not two.
        QTest::newRow("emoji is one character") << u"\U0001F600"_s << QString() << u"U+1F600 GRINNING FACE"_s;
        QTest::newRow("extension ideograph")
            << u"\U00020000"_s << QString() << u"U+20000 CJK UNIFIED IDEOGRAPH-20000"_s;
        QTest::newRow("supplementary private use")
            << u"\U000F0001"_s << u"U+F0001"_s << u"U+F0001 <private use area-F0001>"_s;
        QTest::newRow("zero width joiner") << u"\u200d"_s << u"ZWJ"_s << u"U+200D ZERO WIDTH JOINER"_s;
        QTest::newRow("zero width non-joiner") << u"\u200c"_s << u"ZWNJ"_s << u"U+200C ZERO WIDTH NON-JOINER"_s;
        QTest::newRow("word joiner") << u"\u2060"_s << u"WJ"_s << u"U+2060 WORD JOINER"_s;
        QTest::newRow("combining grapheme joiner, a mark")
            << u"\u034f"_s << u"CGJ"_s << u"U+034F COMBINING GRAPHEME JOINER"_s;
        QTest::newRow("emoji variation selector") << u"\ufe0f"_s << u"VS16"_s << u"U+FE0F VARIATION SELECTOR-16"_s;
        QTest::newRow("first variation selector") << u"\ufe00"_s << u"VS1"_s << u"U+FE00 VARIATION SELECTOR-1"_s;
        QTest::newRow("supplementary variation selector")
            << u"\U000E0100"_s << u"VS17"_s << u"U+E0100 VARIATION SELECTOR-17"_s;
        QTest::newRow("last variation selector")
            << u"\U000E01EF"_s << u"VS256"_s << u"U+E01EF VARIATION SELECTOR-256"_s;
        QTest::newRow("combining mark shows itself") << u"\u0301"_s << QString() << u"U+0301 COMBINING ACUTE ACCENT"_s;
    }

    // Marks are drawn after U+25CC, whether they are nonspacing, spacing or enclosing. The emoji
    // column says whether the emoji font is used; U+2764 stays text because no variation selector
    // follows it.
    void marksStandOnADottedCircleAndEmojiComeFromTheEmojiFont_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("emoji");
        QTest::newRow("letter") << u"e"_s << u"e"_s << false;
        QTest::newRow("acute accent") << u"\u0301"_s << u"\u25cc\u0301"_s << false;
        QTest::newRow("Devanagari vowel sign, spacing") << u"\u093f"_s << u"\u25cc\u093f"_s << false;
        QTest::newRow("enclosing keycap") << u"\u20e3"_s << u"\u25cc\u20e3"_s << false;
        QTest::newRow("thumbs up") << u"\U0001F44D"_s << u"\U0001F44D"_s << true;
        QTest::newRow("skin tone") << u"\U0001F3FD"_s << u"\U0001F3FD"_s << true;
        QTest::newRow("regional indicator") << u"\U0001F1E9"_s << u"\U0001F1E9"_s << true;
        QTest::newRow("heart, text unless asked") << u"\u2764"_s << u"\u2764"_s << false;
    }

    void marksStandOnADottedCircleAndEmojiComeFromTheEmojiFont()
    {
        QFETCH(QString, character);
        QFETCH(QString, drawn);
        QFETCH(bool, emoji);
        const char32_t code = characterOfCell(character);
        // shownCharacter must agree with drawnCharacter, so the text shown and the text drawn
        // cannot drift apart.
        QCOMPARE(drawnCharacter(code), drawn);
        QCOMPARE(drawnAsEmoji(code), emoji);
        QCOMPARE(shownCharacter(code), drawn);
    }

    // Row heights must fit the tallest glyph in the list. The last column must reach the
    // viewport's right edge, and an emoji row must really be painted in colour.
    void rowsFitTheirGlyphsAndTheLastColumnFillsTheList()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        fillList(form.resultsList(), {{{u"\U0001F44D"_s, u"3"_s}, false}, {{u"e"_s, u"2"_s}, false}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* view = findControl<ListViewWidget>(form, u"ListView2"_s);
        QFont emoji = view->font();
        emoji.setFamilies({QString::fromUtf16(EmojiFontFamily)});
        // Pending events are handled before measuring, so a relayout queued by the last fill is
        // applied first.
        const auto rowHeight = [&] {
            QApplication::processEvents();
            return view->visualRect(form.resultsList().index(0, 0)).height();
        };
        const int designedHeight = rowHeight();
        // The designed row height must hold the emoji's tight bounding box in the emoji font. The
        // second row, a plain "e", must get the same height.
        QVERIFY(designedHeight >= QFontMetrics(emoji).tightBoundingRect(u"\U0001F44D"_s).height());
        QCOMPARE(view->visualRect(form.resultsList().index(1, 0)).height(), designedHeight);
        // Myanmar's letter O reaches far above and below a line of Latin.
        fillList(form.resultsList(), {{{u"\u1029"_s, u"1"_s}, false}});
        const int myanmar = QFontMetrics(view->font()).tightBoundingRect(u"\u1029"_s).height();
        QVERIFY(myanmar > designedHeight);
        // QTRY retries because the height may only change after later events; on failure the
        // message shows both heights.
        QTRY_VERIFY2(rowHeight() >= myanmar, qPrintable(u"%1 < %2"_s.arg(rowHeight()).arg(myanmar)));
        QHeaderView* header = view->header();
        // The Count column ends exactly at the viewport's width, while the Character column keeps
        // a fixed 200 pixels.
        QCOMPARE(header->sectionViewportPosition(1) + header->sectionSize(1), view->viewport()->width());
        QCOMPARE(header->sectionSize(0), 200);
        // The emoji's row is drawn from the emoji font, in colour.
        const QImage drawn = view->viewport()->grab().toImage();
        // The scan stops at the first pixel whose HSV saturation, on a scale of 0 to 255, is above
        // 100. Black or grey text stays near 0, so only a coloured glyph passes.
        bool coloured = false;
        const QRect cell = view->visualRect(form.resultsList().index(0, 0));
        for (int y = cell.top(); y <= cell.bottom() && !coloured; ++y)
            for (int x = cell.left(); x <= cell.right() && !coloured; ++x)
                coloured = drawn.pixelColor(x, y).saturation() > 100;
        QVERIFY(coloured);
    }

    void specialCharactersGetALabelAndAName()
    {
        QFETCH(QString, character);
        QFETCH(QString, label);
        QFETCH(QString, description);
        const char32_t code = characterOfCell(character);
        QCOMPARE(characterLabel(code), label);
        QCOMPARE(characterDescription(code), description);
    }

    // In one-count mode the character cell gets a label and a name tip, and the Count cell gets
    // its share of the total as a tip. For example, 6 of 6+3+1 gives 60.0% and 3 of 10 gives
    // 30.0%.
    void theListShowsLabelsAndTipsInBothModes()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        auto* delegate =
            qobject_cast<ResultsDelegate*>(findControl<ListViewWidget>(form, u"ListView2"_s)->itemDelegate());
        QVERIFY(delegate);
        ResultsListModel& results = form.resultsList();
        fillList(results, {{{u"\t"_s, u"6"_s}, false}, {{u"e"_s, u"3"_s}, false}, {{u"-1"_s, u"1"_s}, false}});
        QCOMPARE(delegate->shownLabel(results.index(0, 0)), u"TAB"_s);
        QCOMPARE(delegate->shownLabel(results.index(1, 0)), QString());
        QCOMPARE(delegate->shownLabel(results.index(0, 1)), QString());
        QCOMPARE(delegate->toolTip(results.index(1, 0)), u"U+0065 LATIN SMALL LETTER E"_s);
        QCOMPARE(delegate->toolTip(results.index(0, 1)), u"60.0%"_s);
        QCOMPARE(delegate->toolTip(results.index(1, 1)), u"30.0%"_s);
        // The "-1" cell holds two characters, so it gets no name tip.
        QCOMPARE(delegate->toolTip(results.index(2, 0)), QString());

        // Option1 switches to separate counts, which adds the Filename column first. Shares are
        // then taken within each file: /a.txt totals 3, so 1 gives 33.3%, and /b.txt's only row
        // gives 5 of 5, 100.0%.
        findControl<QRadioButton>(form, u"Option1"_s)->click();
        fillList(results, {{{u"/a.txt"_s, u"\u00a0"_s, u"1"_s}, false}, {{u"/a.txt"_s, u"x"_s, u"2"_s}, false}});
        fillList(results, {{{u"/b.txt"_s, u"y"_s, u"5"_s}, false}});
        QCOMPARE(delegate->shownLabel(results.index(0, 0)), QString());
        QCOMPARE(delegate->shownLabel(results.index(0, 1)), u"NBSP"_s);
        QCOMPARE(delegate->toolTip(results.index(0, 2)), u"33.3%"_s);
        QCOMPARE(delegate->toolTip(results.index(2, 2)), u"100.0%"_s);

        // A character beyond U+FFFF is one character to the labels and tips.
        fillList(results, {{{u"/c.txt"_s, u"\U0001F600"_s, u"4"_s}, false}});
        QCOMPARE(delegate->shownLabel(results.index(3, 1)), QString());
        QCOMPARE(delegate->toolTip(results.index(3, 1)), u"U+1F600 GRINNING FACE"_s);
    }

    // Drawing labels and bars in the cells must not leak into exported text. The bool in each
    // fillList row is its tick: the tab and no-break-space rows are ticked, and the
    // zero-width-space row is not.
    void exportsAreTheSameWithTheDrawingOn()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        ResultsListModel& results = form.resultsList();
        fillList(results, {{{u"\t"_s, u"6"_s}, true}, {{u"\u200b"_s, u"3"_s}, false}, {{u"\u00a0"_s, u"12"_s}, true}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Grabbing forces every visible cell to be painted, so the drawing code runs before both
        // exports.
        QVERIFY(!findControl<ListViewWidget>(form, u"ListView2"_s)
                     ->grab()
                     .isNull()); // every visible cell drawn with labels and bars

        findControl<QPushButton>(form, u"PushButton2"_s)->click();
        // Only ticked rows are copied, each as character, tab, count and CRLF. The first row
        // therefore starts with two tabs: the tab character itself, then the separator.
        QCOMPARE(ts.clipboard.text, std::optional<QString>(u"\t\t6\r\n\u00a0\t12\r\n"_s));

        QTemporaryDir folder;
        const QString saved = folder.filePath(u"results.txt"_s);
        ts.fileDialogs.queueSaveName(saved);
        findControl<QPushButton>(form, u"PushButton6"_s)->click();
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file holds every row, ticked or not, in windows-1252. The no-break space is
        // written as byte 0xA0, and U+200B, which has no place in that code page, is written as
        // '?'.
        QCOMPARE(file.readAll(), QByteArray("\t\t6\r\n?\t3\r\n\xa0\t12\r\n"));
    }
};

QTEST_MAIN(ResultsDrawingTest)
#include "tst_resultsdrawing.moc"
