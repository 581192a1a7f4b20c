/*
 * Tests CharacterTally. Each case builds a tally from text, from code-page bytes or from UTF-8
 * bytes, then compares its entries, as rendered by entriesOf, with those of the same text added
 * whole. Seeded generators feed the inputs in random pieces, so every run repeats. Tallies built
 * apart are merged, to show that splitting and merging change neither the first-occurrence order,
 * nor the counts, nor the overflow. Other cases check the progress reports of the sorting passes
 * and which damaged UTF-8 addUtf8 refuses.
 */
#include "FailureNumber.h"
#include "counting/CharacterTally.h"
#include "counting/ExchangeSortOrder.h"
#include "counting/ProgressDisplay.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/TextEncoding.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Records each maximum and value report as a string, in call order, so a test can compare the
// whole sequence. Captions are ignored, and the getters return nothing useful.
class RecordingProgress final : public ProgressDisplay
{
public:
    QStringList reports;
    void setProgressMaximum(int maximum) override { reports << u"max %1"_s.arg(maximum); }
    void setProgressValue(int value) override { reports << u"value %1"_s.arg(value); }
    void setCaption(const QString&) override {}
    int progressMaximum() const override { return 0; }
    int progressValue() const override { return 0; }
    QString caption() const override { return {}; }
};

// A default-built tally fed one whole text.
CharacterTally tallyOf(QStringView text)
{
    CharacterTally tally;
    tally.add(text);
    return tally;
}

// Distinct code units from U+0100 on: no space, no line break.
QString distinctUnits(int count)
{
    QString text;
    // Units start at U+0100. At the largest count used, 32767, the last is U+80FE, still below the
    // surrogate range, so each one is a distinct, lone code unit.
    for (int k = 0; k < count; ++k)
        text += QChar(char16_t(0x100 + k));
    return text;
}

// Renders the entries as "code:count" in the tally's own order. If entries() throws a Failure, the
// list holds its description instead, so two overflowing tallies still compare equal.
QStringList entriesOf(const CharacterTally& tally)
{
    QStringList entries;
    try {
        for (const auto& entry : tally.entries())
            entries << QString::number(quint32(entry.character)) + u':' + QString::number(entry.count);
    } catch (const Failure& failure) {
        entries << failure.description();
    }
    return entries;
}

} // namespace

class CharacterTallyTest : public QObject
{
    Q_OBJECT

private slots:
    void progressReportsTheEntriesThenEachPass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reports");
        // "abcc" gives three entries (a, b, c), so the maximum is 3 and each pass reports its
        // index: 0, 1, 2. Two spaces give one entry. Empty text gives no report at all, not even a
        // maximum.
        QTest::newRow("three entries") << u"abcc"_s
                                       << QStringList{u"max 3"_s, u"value 0"_s, u"value 1"_s, u"value 2"_s};
        QTest::newRow("the space is an entry") << u"  "_s << QStringList{u"max 1"_s, u"value 0"_s};
        QTest::newRow("empty text reports nothing") << QString() << QStringList{};
    }

    void progressReportsTheEntriesThenEachPass()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, reports);
        RecordingProgress progress;
        reportOrderingPasses(sortByCount(tallyOf(text)), progress);
        QCOMPARE(progress.reports, reports);
    }

    void removedLineBreaksDoNotFillTheTable()
    {
        // Built with \r and \n, this tally gives "\r\n" no entry. 32767 distinct units plus a line
        // break yield exactly 32767 entries, and a lone "\r" added next leaves that size
        // unchanged.
        CharacterTally tally{u'\r', u'\n'};
        tally.add(distinctUnits(32767) + u"\r\n"_s);
        QCOMPARE(tally.entries().size(), std::size_t(32767));
        tally.add(u"\r"_s);
        QCOMPARE(tally.entries().size(), std::size_t(32767));
        tally.add(u"\u0100"_s);
        // U+0100 is already an entry, yet once it is added after the lone "\r", the test expects
        // entries() to fail with errors::Overflow.
        QCOMPARE(failureNumber([&] { tally.entries(); }), errors::Overflow);
    }

    // However a text is fed (whole, in pieces, as code-page bytes, or in tallies merged
    // one after another), the entries and the overflow come out the same.
    // The bytes come from a few letters, or from all 256 (many new units in one piece).
    void feedingInPiecesChangesNothing_data()
    {
        QTest::addColumn<int>("distinct");
        QTest::addColumn<bool>("anyByte");
        QTest::newRow("few units, few letters") << 6 << false;
        QTest::newRow("few units, any byte") << 6 << true;
        // Six units leave plenty of room. 32767 - 200 = 32567 leaves 200 places, which up to 256
        // byte values may overrun, so some rounds compare overflow descriptions.
        QTest::newRow("table just full, any byte") << 32767 - 200 << true;
    }

    void feedingInPiecesChangesNothing()
    {
        QFETCH(int, distinct);
        QFETCH(bool, anyByte);
        const AnsiCodePage codePage(u"windows-1252"_s);
        // Seeded by the row's distinct count, so each row replays the same rounds.
        QRandomGenerator random(distinct);
        for (int round = 0; round < 40; ++round) {
            // A prefix of other units, then code-page bytes weighted towards line breaks.
            const QString prefix = distinctUnits(distinct);
            QByteArray bytes;
            // Lengths run from 1 to 399 bytes, or up to 3999 when any byte may appear.
            const int length = random.bounded(1, anyByte ? 4000 : 400);
            for (int k = 0; k < length; ++k) {
                static const char common[] = "\r\n a\x81\xE9";
                // With anyByte set, one byte in three takes any value 0..255. The rest come from
                // the six characters of the literal; index 0..5 never reaches its terminating
                // zero.
                bytes += anyByte && random.bounded(3) == 0 ? char(random.bounded(256)) : common[random.bounded(6)];
            }
            const QString text = prefix + codePage.decode(bytes);

            CharacterTally whole{u'\r', u'\n'};
            whole.add(text);
            CharacterTally pieces{u'\r', u'\n'};
            pieces.add(prefix);
            // The cut may be 0 or the full length, which leaves one side empty. It may also fall
            // between "\r" and "\n", so the merged tally must come out as if the break had stayed
            // whole.
            const qsizetype cut = random.bounded(bytes.size() + 1);
            // The prefix goes in as text and the bytes go through the table, so this also checks
            // the byte path against decode().
            pieces.addBytes(QByteArrayView(bytes).first(cut), codePage.byteTable());
            CharacterTally rest{u'\r', u'\n'};
            rest.addBytes(QByteArrayView(bytes).sliced(cut), codePage.byteTable());
            pieces.merge(rest);

            QCOMPARE(entriesOf(pieces), entriesOf(whole));
        }
    }

    // Code-page bytes are counted a mebibyte at a time; units first met in a later piece, or
    // at a piece's very edge, still take their places in first-occurrence order.
    void aByteFeedLongerThanOnePieceCountsAsItsText()
    {
        const AnsiCodePage codePage(u"windows-1252"_s);
        constexpr qsizetype Mebibyte = 1 << 20;
        // 2.5 MiB of 'a'. The first z is the last byte of the first mebibyte, 0xE9 and b come in
        // the second, 0x81 is the first byte of the third, and '\r' ends the feed.
        QByteArray bytes(5 * Mebibyte / 2, 'a');
        bytes[Mebibyte - 1] = 'z';
        bytes[Mebibyte + 7] = '\xE9';
        bytes[Mebibyte + 9] = 'b';
        bytes[2 * Mebibyte] = '\x81';
        bytes[2 * Mebibyte + 5] = 'z';
        bytes[bytes.size() - 1] = '\r';

        CharacterTally fromBytes{u'\r', u'\n'};
        fromBytes.addBytes(bytes, codePage.byteTable());
        CharacterTally fromText{u'\r', u'\n'};
        fromText.add(codePage.decode(bytes));
        QCOMPARE(entriesOf(fromBytes), entriesOf(fromText));
        // The fixed count of five keeps two empty tallies, or two that both failed, from passing
        // the comparison.
        QCOMPARE(entriesOf(fromBytes).size(), 5);
    }

    // A page may give several bytes one unit (U+FFFD for those it leaves unmapped): the unit
    // takes its place where the first of them occurs, whichever byte value that is.
    void bytesSharingAUnitTakeThePlaceOfTheFirstOfThem()
    {
        ByteTable table;
        // An identity table, except that 0x81 and 0xF0 both give U+FFFD.
        for (int b = 0; b < 256; ++b)
            table[b] = static_cast<char16_t>(b);
        table[0x81] = u'\uFFFD';
        table[0xF0] = u'\uFFFD';
        CharacterTally tally{u'\r', u'\n'};
        tally.addBytes(QByteArray("b\r\xF0z\x81\xF0") + "ab", table);
        // Over b, \r, F0, z, 81, F0, a, b, the order is b (two), U+FFFD (three bytes, placed where
        // the first F0 stands), z, a. The \r gives no entry.
        QCOMPARE(entriesOf(tally), (QStringList{u"98:2"_s, u"65533:3"_s, u"122:1"_s, u"97:1"_s}));
    }

    // UTF-8 bytes fed straight to a tally count as their decoded text would: one entry per
    // character, first-occurrence order, overflow, however the bytes are split (on
    // character boundaries) and merged.
    void utf8BytesCountAsTheirText_data()
    {
        QTest::addColumn<int>("distinct");
        QTest::newRow("few characters") << 0;
        // 32767 - 300 leaves 300 places. The 15 characters take at most two UTF-16 units each, so
        // this row tests order next to a nearly full table.
        QTest::newRow("table just full") << 32767 - 300;
    }

    void utf8BytesCountAsTheirText()
    {
        QFETCH(int, distinct);
        // A fixed seed, so both rows replay the same character sequences.
        QRandomGenerator random(12);
        const QString prefix = distinctUnits(distinct);
        // Includes the edges between UTF-8 lengths (U+07FF and U+0800) and three characters beyond
        // U+FFFF, which take four bytes.
        static const char32_t characters[] = {U'\r',     U'\n',     U' ',          U'a',          U'e',
                                              U'\t',     U'\u00E9', U'\u0416',     U'\u07FF',     U'\u0800',
                                              U'\u4E2D', U'\uFFFD', U'\U0001F600', U'\U00020000', U'\U0010FFFF'};
        for (int round = 0; round < 60; ++round) {
            QList<QByteArray> pieces; // whole characters each
            QString text = prefix;
            const int length = random.bounded(1, 3000);
            // The prefix goes into the first piece as UTF-8. A piece closes only after a whole
            // character, with a 1-in-40 chance each time, so no character is ever split.
            QByteArray piece = prefix.toUtf8();
            for (int k = 0; k < length; ++k) {
                const char32_t c = characters[random.bounded(int(std::size(characters)))];
                const QString character = QString::fromUcs4(&c, 1);
                text += character;
                piece += character.toUtf8();
                if (random.bounded(40) == 0) {
                    pieces << piece;
                    piece.clear();
                }
            }
            pieces << piece;

            CharacterTally whole{u'\r', u'\n'};
            whole.add(text);
            CharacterTally fed{u'\r', u'\n'};
            for (const QByteArray& bytes : pieces) {
                // One piece in three goes through its own tally and a merge; the rest go straight
                // into fed. This compares both paths and their mix.
                if (random.bounded(3) == 0) {
                    CharacterTally part{u'\r', u'\n'};
                    QVERIFY(part.addUtf8(bytes));
                    fed.merge(part);
                } else {
                    QVERIFY(fed.addUtf8(bytes));
                }
            }
            QCOMPARE(entriesOf(fed), entriesOf(whole));
        }
    }

    // Mostly-ASCII text whose two-byte letters change lead now and then (the tally counts
    // the most frequent lead's letters with its byte histogram), with a few longer
    // characters, fed in pieces cut where characters start, long enough to span several of
    // the tally's own pieces; then with one byte changed, refused exactly when a UTF-8
    // decoder refuses it, and counted as the decoded text when it is still valid.
    void latinUtf8CountsAsItsText()
    {
        QRandomGenerator random(34);
        static const char32_t letters[] = {U'\u00E9', U'\u00E0', U'\u00E7', U'\u0153', U'\u0142', U'\u0151',
                                           U'\u0416', U'\u0436', U'\u0080', U'\u07FF', U'\u2014', U'\U0001F600'};
        static const char16_t ascii[] = u"etaoin shrdlu\r\n\t\x7F";
        // Picks from the first size elements. ascii passes its length minus one, so the literal's
        // terminating zero is never picked.
        const auto pick = [&random](const auto& from, int size) { return from[random.bounded(size)]; };
        for (int round = 0; round < 40; ++round) {
            QString text;
            QByteArray bytes;
            QList<qsizetype> ends; // where the pieces end
            char32_t favored = letters[0];
            // Every fourth round, starting with round 0, runs up to 149999 characters; the others
            // stay below 3000. bounded may return 0, so a round can be empty.
            const int length = random.bounded(round % 4 == 0 ? 150000 : 3000);
            for (int k = 0; k < length; ++k) {
                // About one character in 2000 changes the favored letter, so the most frequent
                // lead byte of the letters shifts now and then.
                if (random.bounded(2000) == 0)
                    favored = pick(letters, int(std::size(letters)));
                const int roll = random.bounded(100);
                // Rolls 0-6 (7%) give the favored letter, 7-8 (2%) give any letter, and 9-99 (91%)
                // give ASCII.
                const char32_t c = roll < 7   ? favored
                                   : roll < 9 ? pick(letters, int(std::size(letters)))
                                              : char32_t(pick(ascii, int(std::size(ascii)) - 1));
                const QString character = QString::fromUcs4(&c, 1);
                text += character;
                bytes += character.toUtf8();
                // A piece ends after about one character in 5000, and once more at the very end,
                // so every cut falls where a character starts.
                if (random.bounded(5000) == 0)
                    ends << bytes.size();
            }
            ends << bytes.size();

            CharacterTally whole{u'\r', u'\n'};
            whole.add(text);
            CharacterTally fed{u'\r', u'\n'};
            qsizetype from = 0;
            for (const qsizetype end : std::as_const(ends)) {
                QVERIFY(fed.addUtf8(QByteArrayView(bytes).sliced(from, end - from)));
                from = end;
            }
            QCOMPARE(entriesOf(fed), entriesOf(whole));

            // An empty round has no byte to damage.
            if (bytes.isEmpty())
                continue;
            QByteArray damaged = bytes;
            // The new value may equal the old one. The expected answer comes from validUtf8Prefix:
            // the bytes are valid only if the valid prefix covers their whole length.
            damaged[random.bounded(damaged.size())] = char(random.bounded(256));
            const bool valid = validUtf8Prefix(damaged).valid == damaged.size();
            CharacterTally tally{u'\r', u'\n'};
            QCOMPARE(tally.addUtf8(damaged), valid);
            // Only a feed the tally accepted is compared with the decoded text.
            if (valid) {
                CharacterTally decoded{u'\r', u'\n'};
                decoded.add(QString::fromUtf8(damaged));
                QCOMPARE(entriesOf(tally), entriesOf(decoded));
            }
        }
    }

    void damagedUtf8IsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // The largest of each length: U+007F, U+07FF, U+FFFF and U+10FFFF.
        QTest::newRow("last of each length") << QByteArray("\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF") << true;
        // The smallest of each multi-byte length: U+0080, U+0800 and U+10000.
        QTest::newRow("first of each length") << QByteArray("\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 9) << true;
        QTest::newRow("a stray continuation byte") << QByteArray("ab\x80") << false;
        QTest::newRow("continuation first") << QByteArray("\xA9") << false;
        QTest::newRow("one continuation too many") << QByteArray("caf\xC3\xA9\xA9") << false;
        // The literal is split because a hex escape takes every hex digit after it, so "\xB8a"
        // would read as one escape.
        QTest::newRow("three-byte one short") << QByteArray("\xE4\xB8"
                                                            "a")
                                              << false;
        QTest::newRow("four-byte one short") << QByteArray("\xF0\x9F\x98"
                                                           "abc")
                                             << false;
        QTest::newRow("cut at the end") << QByteArray("abc\xC3") << false;
        QTest::newRow("windows-1252 letter") << QByteArray("caf\xE9 noir") << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("overlong four-byte") << QByteArray("\xF0\x80\x80\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("F5") << QByteArray("\xF5\x80\x80\x80") << false;
        QTest::newRow("FF after ASCII run") << QByteArray("abcdefghijklmnop\xFF") << false;
        QTest::newRow("continuation after eight ASCII") << QByteArray("abcdefgh\x80") << false;
        // Around the 64-byte blocks the bytes are checked in.
        const QByteArray run(62, 'a');
        QTest::newRow("letter across a block joint") << run + "b\xC3\xA9" << true;
        QTest::newRow("letter cut by a block joint") << run + "b\xC3"
                                                              "a"
                                                     << false;
        QTest::newRow("continuation opening a block") << run + "bc\xA9" << false;
        // The emoji's four bytes sit at indices 62-65. In the last two rows, 0xC1 never leads a
        // valid sequence, and 0xFF sits at index 7 of a block that also holds a valid two-byte
        // letter.
        QTest::newRow("emoji across a block joint") << run + "\xF0\x9F\x98\x80" << true;
        QTest::newRow("C1 in a Latin block") << run + "\xC3\xA9\xC1\xA9" << false;
        QTest::newRow("FF in a Latin block") << QByteArray("caf\xC3\xA9 \xFF") + run << false;
    }

    void damagedUtf8IsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        // A default-built tally: only the validity of the bytes matters here.
        CharacterTally tally;
        QCOMPARE(tally.addUtf8(bytes), valid);
    }
};

QTEST_GUILESS_MAIN(CharacterTallyTest)
#include "tst_charactertally.moc"
