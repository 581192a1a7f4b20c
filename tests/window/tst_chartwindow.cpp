// "Show Chart…": the chart window over the results of one count and of separate counts, its
// tables, and the pictures it saves, read back.

#include "fakes/ResultsFixture.h"
#include "fakes/WindowOverFakes.h"
#include "window/ChartData.h"
#include "window/ChartWindow.h"
#include "window/ResultsContextMenu.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Triggers the results context menu's "Show Chart…" entry, then looks for the chart window among
// the form's children. It returns null both when no chart exists and when one exists but is never
// exposed, so a caller's QVERIFY(chart) covers both cases.
ChartWindow* showChart(WindowOverFakes& window)
{
    window.form.resultsContextMenu().entry(u"Show Chart…"_s)->trigger();
    auto* chart = window.form.findChild<ChartWindow*>();
    if (chart && !QTest::qWaitForWindowExposed(chart))
        return nullptr;
    return chart;
}

QStringList tableTitles(const ChartWindow& chart)
{
    // The chooser is dereferenced without a check, so this helper needs a chart that has a
    // "TableChooser" combo box; titles come back in the chooser's order.
    const auto* chooser = chart.findChild<QComboBox*>(u"TableChooser"_s);
    QStringList titles;
    for (int k = 0; k < chooser->count(); ++k)
        titles << chooser->itemText(k);
    return titles;
}

// Gives rows entries with code points counting up from 0x4E00 and counts running down from rows to
// 1. Rank r therefore has count rows - r + 1; for example, rows 3 gives counts 3, 2, 1.
std::vector<RankedCount> descending(int rows)
{
    std::vector<RankedCount> counts;
    for (int k = 0; k < rows; ++k)
        counts.push_back({static_cast<char32_t>(0x4E00 + k), rows - k});
    return counts;
}

} // namespace

class ChartWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theTablesOfOneCountAndOfSeparateCounts()
    {
        TestServices ts;
        MainWindow form(ts.services());
        form.startUp();
        // Rows of one count hold a character and its count; the "-1" row appears in no table, so
        // only e and the thumbs-up character are charted.
        fillList(form.resultsList(), {{{u"e"_s, u"5"_s}}, {{u"\U0001F44D"_s, u"3"_s}}, {{u"-1"_s, u"1"_s}}});
        std::vector<ChartTable> tables = chartTables(form.resultsList());
        QCOMPARE(tables.size(), 1u);
        QCOMPARE(tables[0].title, u"All files"_s);
        QCOMPARE(tables[0].counts, (std::vector<RankedCount>{{U'e', 5}, {U'\U0001F44D', 3}}));

        // With separate counts, each row carries the file name before the character. Table 0
        // merges every file and ranks by total: e is 1 + 4 = 5, so the order is q 6, e 5, x 2.
        // Each further table takes a run of consecutive rows with the same file, in list order.
        findControl<QRadioButton>(form, u"Option1"_s)->click();
        fillList(form.resultsList(), {{{u"/a.txt"_s, u"x"_s, u"2"_s}},
                                      {{u"/a.txt"_s, u"e"_s, u"1"_s}},
                                      {{u"/b.txt"_s, u"e"_s, u"4"_s}},
                                      {{u"/a.txt"_s, u"q"_s, u"6"_s}}});
        tables = chartTables(form.resultsList());
        QCOMPARE(tables.size(), 4u);
        QCOMPARE(tables[0].counts, (std::vector<RankedCount>{{U'q', 6}, {U'e', 5}, {U'x', 2}}));
        QCOMPARE(tables[1].title, u"/a.txt"_s);
        QCOMPARE(tables[1].counts, (std::vector<RankedCount>{{U'x', 2}, {U'e', 1}}));
        QCOMPARE(tables[2].counts, (std::vector<RankedCount>{{U'e', 4}}));
        // A file listed twice is counted twice: a table for each.
        QCOMPARE(tables[3].title, u"/a.txt"_s);
        QCOMPARE(tables[3].counts, (std::vector<RankedCount>{{U'q', 6}}));
    }

    void theRankFrequencyPlotThinsOutLongTables()
    {
        // Three rows give one point per rank, (rank, count). With 200000 rows, fewer than 5000
        // points are kept. Point 999 is rank 1000 with count 200000 - 1000 + 1 = 199001, so the
        // first thousand ranks are all kept. The last rank is kept too, ranks only increase, and
        // no rows give no points.
        QCOMPARE(rankFrequencyPoints(descending(3)),
                 (std::vector<QPointF>{QPointF(1, 3), QPointF(2, 2), QPointF(3, 1)}));
        const std::vector<QPointF> points = rankFrequencyPoints(descending(200000));
        QVERIFY(points.size() < 5000);
        QCOMPARE(points[999], QPointF(1000, 199001));
        QCOMPARE(points.back(), QPointF(200000, 1));
        for (std::size_t k = 1; k < points.size(); ++k)
            QVERIFY(points[k].x() > points[k - 1].x());
        QVERIFY(rankFrequencyPoints({}).empty());
    }

    void theChartOpensForOneCountAndShowsAsManyBarsAsFit()
    {
        WindowOverFakes w;
        QByteArray text;
        // Character '0' + k appears k + 1 times, so the sixty characters have counts 1 to 60:
        // sixty bars in all, of which the window shows only part.
        for (int k = 0; k < 60; ++k)
            text += QByteArray(k + 1, static_cast<char>('0' + k));
        w.listFile(u"a.txt"_s, text);
        w.countTextFiles();
        ChartWindow* chart = showChart(w);
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QCOMPARE(tableTitles(*chart), QStringList{u"All files"_s});
        QVERIFY(!chart->findChild<QComboBox*>(u"TableChooser"_s)->isVisible());
        const int bars = chart->shownBars();
        QVERIFY(bars > 5 && bars < 60);
        chart->resize(chart->width() * 2, chart->height());
        // QTRY_VERIFY waits for the resize to be laid out before the wider window is expected to
        // show more bars.
        QTRY_VERIFY(chart->shownBars() > bars);
        // Opened again, the same window shows the rows as they are now.
        w.form.resultsList().removeAllItems();
        QCOMPARE(showChart(w), chart);
        QCOMPARE(chart->shownBars(), 0);
    }

    void theChartOpensForSeparateCountsWithAChooser()
    {
        // Counts: a.txt gives a 2, b 1; b.txt gives b 3, c 1. The "All files" table has a, b, c,
        // which makes three bars; table 2, b.txt's, has two.
        WindowOverFakes w(CountMode::SeparateCountsPerFile);
        const QString a = w.listFile(u"a.txt"_s, "aab");
        const QString b = w.listFile(u"b.txt"_s, "bbbc");
        w.countTextFiles();
        ChartWindow* chart = showChart(w);
        QVERIFY(chart);
        QCOMPARE(tableTitles(*chart), (QStringList{u"All files"_s, a, b}));
        QVERIFY(chart->findChild<QComboBox*>(u"TableChooser"_s)->isVisible());
        QCOMPARE(chart->shownBars(), 3);
        // Emitting activated directly stands in for the user choosing the third entry.
        chart->findChild<QComboBox*>(u"TableChooser"_s)->activated(2);
        QCOMPARE(chart->shownBars(), 2);
    }

    void thePicturesAreSavedAsPngAndSvg()
    {
        WindowOverFakes w;
        w.listFile(u"a.txt"_s, "banana band \xf0\x9f\x91\x8d");
        w.countTextFiles();
        ChartWindow* chart = showChart(w);
        QVERIFY(chart);
        // The picture's logical size is used below for the saved PNG's pixel size and the SVG's
        // viewBox.
        const QSize size = chart->picture().size();
        QVERIFY(!size.isEmpty());

        const QString png = w.folder.filePath(u"chart.png"_s);
        w.ts.fileDialogs.queueSaveName(png);
        chart->savePicture(ChartWindow::PictureFormat::Png);
        const QImage image(png);
        QCOMPARE(image.size(), size * chart->picture().devicePixelRatio());
        // One of two points, in the upper and lower halves, must differ from the corner's colour,
        // so the saved picture is not one flat colour.
        QVERIFY(image.pixelColor(0, 0) != image.pixelColor(size.width() / 2, size.height() / 4) ||
                image.pixelColor(0, 0) != image.pixelColor(size.width() / 3, size.height() * 3 / 4));

        const QString svg = w.folder.filePath(u"chart.svg"_s);
        w.ts.fileDialogs.queueSaveName(svg);
        chart->savePicture(ChartWindow::PictureFormat::Svg);
        QSvgRenderer picture(svg);
        QVERIFY(picture.isValid());
        QCOMPARE(picture.viewBox(), QRect(QPoint(), size));
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svgFile);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg"_s);
        const auto millimetres = [&](const char16_t* attribute) {
            return xml.attributes().value(QString::fromUtf16(attribute)).chopped(2).toDouble(); // "211.667mm"
        };
        // The SVG gives its size in millimetres; at 25.4 mm per inch and 96 pixels per inch, for
        // example, 211.667 mm gives 800 pixels, which must round to the picture's width.
        QCOMPARE(qRound(millimetres(u"width") / 25.4 * 96), size.width());
        QCOMPARE(qRound(millimetres(u"height") / 25.4 * 96), size.height());
        QCOMPARE(w.ts.fileDialogs.saveRequests().back().title, u"Save Chart"_s);
        QVERIFY(w.ts.messages.shown().size() == 1); // only the count's "Done."
    }

    void savingAsksBeforeReplacingAndSaysWhenItCannot()
    {
        WindowOverFakes w;
        w.listFile(u"a.txt"_s, "ab");
        w.countTextFiles();
        w.ts.messages.clear();
        ChartWindow* chart = showChart(w);
        QVERIFY(chart);
        const QString existing = w.makeFile(u"old.png"_s, "old");
        w.ts.fileDialogs.queueSaveName(existing);
        // Answering No to the overwrite question must leave the existing file's bytes untouched.
        w.ts.messages.queueAnswer(MessageAnswer::No);
        chart->savePicture(ChartWindow::PictureFormat::Png);
        QCOMPARE(w.ts.messages.shown(), QStringList{u"Are you sure you wish to overwrite "_s + existing + u" ?"_s});
        QFile old(existing);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));

        w.ts.messages.clear();
        // The folder in this path does not exist, so the save fails and exactly one message begins
        // with the failure text and the path.
        const QString unwritable = w.folder.filePath(u"no such folder/chart.svg"_s);
        w.ts.fileDialogs.queueSaveName(unwritable);
        chart->savePicture(ChartWindow::PictureFormat::Svg);
        QCOMPARE(w.ts.messages.shown().size(), 1);
        QVERIFY(w.ts.messages.shown().front().startsWith(u"The chart could not be saved as "_s + unwritable));
    }
};

QTEST_MAIN(ChartWindowTest)
#include "tst_chartwindow.moc"
