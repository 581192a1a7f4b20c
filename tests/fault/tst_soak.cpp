// A thousand count runs in one process: every run must give the same rows as the first run
// of its kind. The resident memory it reports is judged by bench/soak/run.sh, not here: a
// loaded or sanitized machine may grow it for reasons of its own.

#include "documents/WordTestDocuments.h"
#include "fakes/WindowOverFakes.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using namespace glyphtally::test;

namespace {

constexpr int Runs = 1000;
constexpr int WarmUpRuns = 50;

// The resident set size of this process, from the kernel's own account.
qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression vmRss(uR"(^VmRSS:\s+(\d+) kB$)"_s, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = vmRss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void aThousandCountRunsGiveTheSameRows()
    {
        WindowOverFakes window;
        window.listFile(u"pangrams.txt"_s, QByteArray("The quick brown fox jumps over the lazy dog.\r\n"
                                                      "Pack my box with five dozen liquor jugs!\r\n")
                                               .repeated(20));
        window.listFile(u"accents.txt"_s, QByteArray("Caf\xE9, cr\xE8me br\xFBl\xE9"
                                                     "e, na\xEFve \x80 5\r\n")
                                              .repeated(30));
        window.listFile(u"table.txt"_s, QByteArray("2021\t2075\t402\t3\r\n2022\t1640\t356\t0\r\n").repeated(25));
        window.listFile(u"empty.txt"_s, {});
        window.listFile(
            u"letter.docx"_s,
            docx(u"<w:p><w:r><w:t>Dear Ann,</w:t></w:r></w:p>"
                 u"<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Tea</w:t></w:r></w:p></w:tc>"
                 u"<w:tc><w:p><w:r><w:t>3</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                 u"<w:p><w:r><w:t xml:space=\"preserve\">Yours, </w:t><w:tab/><w:t>Bo</w:t></w:r></w:p>"_s));

        // The rows of the first run of each kind and mode, which every later one must repeat.
        QMap<int, QStringList> firstRows;
        qint64 afterWarmUp = 0;
        for (int run = 0; run < Runs; ++run) {
            // Every tenth run reads the list as Word documents; the modes alternate in both kinds.
            const bool word = run % 10 == 0;
            const bool separate = word ? (run / 10) % 2 == 1 : run % 2 == 1;
            if (separate)
                window.selectSeparateCounts();
            else
                window.selectOneCount();
            window.ts.messages.clear();

            if (word)
                window.countWordDocuments();
            else
                window.countTextFiles();

            QCOMPARE(window.ts.messages.shown(), QStringList{u"Done."_s});
            const int kindAndMode = int(word) * 2 + int(separate);
            const QStringList rows = window.rows();
            QVERIFY(!rows.isEmpty());
            QCOMPARE(rows, firstRows.value(kindAndMode, rows));
            firstRows.insert(kindAndMode, rows);
            window.clearResults();
            if (run + 1 == WarmUpRuns)
                afterWarmUp = residentKiB();
        }
        const qint64 atEnd = residentKiB();

        QCOMPARE(firstRows.size(), 4);
        QVERIFY(window.isIdle());
        qInfo("resident memory after %d runs: %lld KiB; after %d runs: %lld KiB; growth %lld KiB", WarmUpRuns,
              afterWarmUp, Runs, atEnd, atEnd - afterWarmUp);
    }
};

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
