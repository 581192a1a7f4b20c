#pragma once

#include "ChartData.h"

#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QComboBox;

namespace glyphtally {

struct Services;

// "Show Chart…": the shape of the results. Above, a bar chart of the most frequent rows, as
// many as fit its width; below, the rank–frequency plot on log–log axes that linguists know
// as Zipf's. In separate counts a list chooses all files together or one of them. "Save as
// PNG…" and "Save as SVG…" write both charts as one picture of the size they are shown at,
// through the save dialog.
class ChartWindow final : public QWidget
{
    Q_OBJECT

public:
    enum class PictureFormat { Png, Svg };

    ChartWindow(Services& services, const QString& applicationTitle, QWidget* parent);

    // The tables it can show; the first is shown.
    void showTables(std::vector<ChartTable> tables);
    void savePicture(PictureFormat format);

    // The two charts, as they are saved.
    QWidget& picture() const { return *picture_; }
    // The rows the bar chart shows now.
    int shownBars() const { return shownBars_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTable(int index);
    // As many of the most frequent rows as fit the bar chart's width.
    void fillBars();
    void fillRankFrequency();
    void writePicture(const QString& path, PictureFormat format);

    Services& services_;
    QString applicationTitle_;
    std::vector<ChartTable> tables_;
    int shownTable_ = 0;
    int shownBars_ = 0;
    QComboBox* tableChooser_ = nullptr;
    QWidget* picture_ = nullptr;
    QChart* barChart_ = nullptr;
    QChartView* barView_ = nullptr;
    QChart* rankChart_ = nullptr;
};

} // namespace glyphtally
