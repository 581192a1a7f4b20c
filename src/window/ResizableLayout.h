#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace glyphtally {

// How the window's controls follow its size. At the designed size each stands where the
// design put it. Extra width widens the lists, the full-width buttons, the frame and the
// progress bar, and is shared by the two buttons of a pair; extra height goes to the two
// lists (a third to the file list, the rest to the results) and moves down what stands
// below each.
class ResizableLayout
{
public:
    enum class Across { Whole, LeftHalf, RightHalf };
    enum class Band { FileList, BetweenLists, ResultsList, BelowLists };

    explicit ResizableLayout(QSize designedSize) : designedSize_(designedSize) {}

    // Places the control at its designed geometry and has it follow the window from then on.
    void add(QWidget& control, QRect designed, Across across, Band band);
    // Every control at its place for a window of this size (never smaller than designed).
    void apply(QSize windowSize) const;

    // A control's place when the window is extra larger than designed.
    static QRect placed(QRect designed, Across across, Band band, QSize extra);

private:
    struct Placement
    {
        QWidget* control;
        QRect designed;
        Across across;
        Band band;
    };

    QSize designedSize_;
    std::vector<Placement> placements_;
};

} // namespace glyphtally
