/*
 * A top-level window with a table chooser, two save buttons and two charts stacked in one picture
 * widget. showTables stores the tables and shows the first. showTable redraws both charts for the
 * chosen table. The bar chart is also refilled whenever its view is resized, through the event
 * filter, since the number of bars that fit depends on the width. Saving asks for a path through
 * the file-dialog seam and confirms an overwrite. It then renders the picture widget to PNG or SVG
 * through a QSaveFile, which replaces the target only on commit.
 */
#include "ChartWindow.h"

#include "CharacterLabels.h"
#include "IgnoringFailures.h"
#include "Messages.h"
#include "Services.h"
#include "platform/seams/FileDialogs.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The narrowest a bar and its label may be, and the room the chart takes beside its bars.
constexpr int BarPixels = 22;
constexpr int ChartMarginPixels = 100;
constexpr int LabelMarginPixels = 16;
constexpr QSize OpeningSize(820, 720);
constexpr int PixelsPerInch = 96;
constexpr int ChooserCharacters = 40;

QChart* makeChart(const QString& title)
{
    // Made without a parent; the QChartView it is given to takes it over.
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    return chart;
}

// The axis names characters: an emoji among them comes from the emoji font, in colour.
QFont characterAxisFont(const QFont& font)
{
    QFont withEmoji(font);
    // The label font's own family comes first; the emoji font serves the glyphs it lacks.
    withEmoji.setFamilies({font.family(), QString::fromUtf16(EmojiFontFamily)});
    return withEmoji;
}

QLogValueAxis* logAxis(const QString& title, double largest)
{
    auto* axis = new QLogValueAxis;
    axis->setTitleText(title);
    axis->setBase(10);
    axis->setLabelFormat(u"%g"_s);
    // A log axis cannot start at 0, so it runs from 1. Its top is at least 10, with half the
    // largest value as headroom: a largest value of 400 gives 600, and one of 2 gives 10.
    axis->setRange(1, std::max(10.0, largest * 1.5));
    return axis;
}

} // namespace

ChartWindow::ChartWindow(Services& services, const QString& applicationTitle, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), applicationTitle_(applicationTitle)
{
    setObjectName(u"ChartWindow"_s);
    setWindowTitle(applicationTitle + u" – Chart"_s);

    tableChooser_ = new QComboBox(this);
    tableChooser_->setObjectName(u"TableChooser"_s);
    // As wide as a long path, not as the longest of a hundred thousand files it may list.
    tableChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tableChooser_->setMinimumContentsLength(ChooserCharacters);
    // activated fires only on the user's choice, so the setCurrentIndex in showTable does not call
    // back here.
    connect(tableChooser_, &QComboBox::activated, this, [this](int index) { showTable(index); });
    auto* savePng = new QPushButton(u"Save as PNG…"_s, this);
    savePng->setObjectName(u"SavePngButton"_s);
    connect(savePng, &QPushButton::clicked, this, [this] { savePicture(PictureFormat::Png); });
    auto* saveSvg = new QPushButton(u"Save as SVG…"_s, this);
    saveSvg->setObjectName(u"SaveSvgButton"_s);
    connect(saveSvg, &QPushButton::clicked, this, [this] { savePicture(PictureFormat::Svg); });

    picture_ = new QWidget(this);
    picture_->setObjectName(u"ChartPicture"_s);
    barChart_ = makeChart(u"Most frequent characters"_s);
    barView_ = new QChartView(barChart_, picture_);
    barView_->setRenderHint(QPainter::Antialiasing);
    // Its resizes reach eventFilter, which refits the bars to the new width.
    barView_->installEventFilter(this);
    rankChart_ = makeChart(u"Rank–frequency (log–log)"_s);
    auto* rankView = new QChartView(rankChart_, picture_);
    rankView->setRenderHint(QPainter::Antialiasing);
    auto* charts = new QVBoxLayout(picture_);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->addWidget(barView_, 1);
    charts->addWidget(rankView, 1);

    auto* controls = new QHBoxLayout;
    controls->addWidget(tableChooser_);
    controls->addStretch(1);
    controls->addWidget(savePng);
    controls->addWidget(saveSvg);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(picture_, 1);
    resize(OpeningSize);
}

void ChartWindow::showTables(std::vector<ChartTable> tables)
{
    tables_ = std::move(tables);
    QStringList titles;
    for (const ChartTable& table : tables_)
        titles << table.title;
    tableChooser_->clear();
    tableChooser_->addItems(titles);
    // With one table or none there is nothing to choose, so the chooser is hidden.
    tableChooser_->setVisible(tables_.size() > 1);
    showTable(0);
}

void ChartWindow::showTable(int index)
{
    // Kept inside the table list; with no tables it stays 0, and both fill methods then draw an
    // empty list.
    shownTable_ = std::clamp(index, 0, std::max(0, static_cast<int>(tables_.size()) - 1));
    tableChooser_->setCurrentIndex(shownTable_);
    fillBars();
    fillRankFrequency();
}

bool ChartWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == barView_ && event->type() == QEvent::Resize)
        fillBars();
    // Passed on, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ChartWindow::fillBars()
{
    const std::vector<RankedCount> none;
    const std::vector<RankedCount>& counts =
        tables_.empty() ? none : tables_[static_cast<std::size_t>(shownTable_)].counts;
    // As many bars as fit with every label whole: a bar is at least as wide as the widest
    // label among them ("TAB", "U+200B").
    const int room = barView_->width() - ChartMarginPixels;
    // Measured with a category axis's default label font plus the emoji fallback, the same font
    // the real axis gets below.
    const QFontMetrics labelMetrics(characterAxisFont(QBarCategoryAxis().labelsFont()));
    int widestLabel = 0;
    shownBars_ = 0;
    for (const RankedCount& row : counts) {
        widestLabel = std::max(widestLabel, labelMetrics.horizontalAdvance(shownCharacter(row.character)));
        // The widest label so far sets every bar's width, plus a margin. If room is 700 and the
        // widest label measures 50, each bar takes 66, so 10 bars fit and the 11th (726) stops the
        // loop. With narrow labels, the 22-pixel minimum allows 31.
        if ((shownBars_ + 1) * std::max(BarPixels, widestLabel + LabelMarginPixels) > room)
            break;
        ++shownBars_;
    }
    // Series and axes are rebuilt from nothing on every refill.
    barChart_->removeAllSeries();
    for (QAbstractAxis* axis : barChart_->axes())
        barChart_->removeAxis(axis);
    auto* bars = new QBarSet(u"Count"_s);
    QStringList labels;
    for (int k = 0; k < shownBars_; ++k) {
        const RankedCount& row = counts[static_cast<std::size_t>(k)];
        *bars << static_cast<qreal>(row.count);
        labels << shownCharacter(row.character);
    }
    auto* series = new QBarSeries;
    series->append(bars);
    barChart_->addSeries(series);
    auto* characters = new QBarCategoryAxis;
    characters->append(labels);
    characters->setLabelsFont(characterAxisFont(characters->labelsFont()));
    barChart_->addAxis(characters, Qt::AlignBottom);
    series->attachAxis(characters);
    auto* countAxis = new QValueAxis;
    countAxis->setLabelFormat(u"%d"_s);
    // The counts fall, so the first is the largest; an empty table gets a range of 0 to 1.
    // applyNiceNumbers then rounds both ends.
    countAxis->setRange(0, counts.empty() ? 1 : static_cast<qreal>(counts.front().count));
    countAxis->applyNiceNumbers();
    barChart_->addAxis(countAxis, Qt::AlignLeft);
    series->attachAxis(countAxis);
}

void ChartWindow::fillRankFrequency()
{
    const std::vector<RankedCount> none;
    const std::vector<RankedCount>& counts =
        tables_.empty() ? none : tables_[static_cast<std::size_t>(shownTable_)].counts;
    rankChart_->removeAllSeries();
    for (QAbstractAxis* axis : rankChart_->axes())
        rankChart_->removeAxis(axis);
    auto* series = new QLineSeries;
    for (const QPointF& point : rankFrequencyPoints(counts))
        series->append(point);
    rankChart_->addSeries(series);
    // The rank axis spans the number of rows, with the same headroom as the count axis.
    QLogValueAxis* ranks = logAxis(u"Rank"_s, static_cast<double>(counts.size()));
    rankChart_->addAxis(ranks, Qt::AlignBottom);
    series->attachAxis(ranks);
    QLogValueAxis* frequencies = logAxis(u"Count"_s, counts.empty() ? 1.0 : static_cast<double>(counts.front().count));
    rankChart_->addAxis(frequencies, Qt::AlignLeft);
    series->attachAxis(frequencies);
}

void ChartWindow::savePicture(PictureFormat format)
{
    ignoringFailures([&] {
        const bool svg = format == PictureFormat::Svg;
        const QString path =
            services_.fileDialogs.showSave({svg ? u"chart.svg"_s : u"chart.png"_s, u"Save Chart"_s,
                                            svg ? u"SVG Pictures (*.svg)|*.svg|All Files (*.*)|*.*|"_s
                                                : u"PNG Pictures (*.png)|*.png|All Files (*.*)|*.*|"_s});
        // An empty path ends the save with nothing written.
        if (path.isEmpty())
            return;
        // Asked only when the file exists; answering no writes nothing.
        if (QFileInfo::exists(path) &&
            !askYesNo(services_.messages, applicationTitle_, u"Are you sure you wish to overwrite "_s + path + u" ?"_s))
            return;
        writePicture(path, format);
    });
}

void ChartWindow::writePicture(const QString& path, PictureFormat format)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && format == PictureFormat::Png) {
        // Sized in device pixels, so a high-density screen saves at full sharpness: 800×600 at a
        // ratio of 2 gives 1600×1200. Setting the ratio lets render paint in the widget's own
        // coordinates.
        QImage image(picture_->size() * picture_->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(picture_->devicePixelRatio());
        // A new image's pixels are not initialised, so it is filled white before the charts are
        // drawn onto it.
        image.fill(Qt::white);
        QPainter painter(&image);
        picture_->render(&painter);
        painter.end();
        written = image.save(&file, "PNG");
    } else if (written) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // Its size in millimetres, at the 96 pixels an inch that browsers draw SVG at.
        svg.setResolution(PixelsPerInch);
        // Size and view box are both in the widget's logical pixels, so the SVG keeps the shown
        // proportions.
        svg.setSize(picture_->size());
        svg.setViewBox(QRect(QPoint(), picture_->size()));
        svg.setTitle(windowTitle());
        QPainter painter(&svg);
        picture_->render(&painter);
        // end reports whether the SVG was written to the file.
        written = painter.end();
    }
    // Commits only a complete write; otherwise the QSaveFile discards its data, and an existing
    // file is left as it was.
    if (!written || !file.commit()) {
        tell(services_.messages, applicationTitle_,
             u"The chart could not be saved as "_s + path + u": "_s + file.errorString());
    }
}

} // namespace glyphtally
