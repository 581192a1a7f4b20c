/*
 * Keeps each control's designed rectangle and rule, and on each apply computes every control
 * afresh from that rectangle and the window's excess over the designed size, so nothing drifts
 * across resizes.
 */
#include "ResizableLayout.h"

#include <QWidget>

#include <algorithm>

namespace glyphtally {

namespace {

// The file list's share of the extra height: the results are what a person reads.
constexpr int FileListShareDivisor = 3;

} // namespace

void ResizableLayout::add(QWidget& control, QRect designed, Across across, Band band)
{
    // Placed at once, so the control stands right before the first resize.
    control.setGeometry(designed);
    placements_.push_back({&control, designed, across, band});
}

void ResizableLayout::apply(QSize windowSize) const
{
    // A window smaller than designed counts as no extra, leaving every control at its design.
    const QSize extra(std::max(0, windowSize.width() - designedSize_.width()),
                      std::max(0, windowSize.height() - designedSize_.height()));
    for (const Placement& placement : placements_)
        placement.control->setGeometry(placed(placement.designed, placement.across, placement.band, extra));
}

QRect ResizableLayout::placed(QRect designed, Across across, Band band, QSize extra)
{
    // An odd extra width gives the spare pixel to the right half: 101 extra gives 50 to the left,
    // 51 to the right.
    const int leftShare = extra.width() / 2;
    switch (across) {
    case Across::Whole:
        designed.setWidth(designed.width() + extra.width());
        break;
    case Across::LeftHalf:
        designed.setWidth(designed.width() + leftShare);
        break;
    case Across::RightHalf:
        designed.translate(leftShare, 0);
        designed.setWidth(designed.width() + extra.width() - leftShare);
        break;
    }

    // Extra height 90 gives the file list 30 and the results list 60; controls between the lists
    // move down 30, those below move 90.
    const int fileListGrowth = extra.height() / FileListShareDivisor;
    switch (band) {
    case Band::FileList:
        designed.setHeight(designed.height() + fileListGrowth);
        break;
    case Band::BetweenLists:
        designed.translate(0, fileListGrowth);
        break;
    case Band::ResultsList:
        designed.translate(0, fileListGrowth);
        designed.setHeight(designed.height() + extra.height() - fileListGrowth);
        break;
    case Band::BelowLists:
        designed.translate(0, extra.height());
        break;
    }
    return designed;
}

} // namespace glyphtally
