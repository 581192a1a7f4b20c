/*
 * Keeps the latest maximum, value and caption as set, and copies them onto the drawn bar at most
 * once a frame, either at once or from one single-shot timer.
 */
#include "ProgressBar.h"

#include <algorithm>

namespace glyphtally {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, maximum_);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    pending_.setSingleShot(true);
    connect(&pending_, &QTimer::timeout, this, &ProgressBar::showNow);
}

void ProgressBar::setProgressMaximum(int maximum)
{
    // A negative maximum becomes 0, so the range and the clamp below stay valid.
    maximum_ = std::max(maximum, 0);
    showSoon();
}

void ProgressBar::setProgressValue(int value)
{
    value_ = value;
    showSoon();
}

void ProgressBar::setCaption(const QString& text)
{
    caption_ = text;
    showSoon();
}

void ProgressBar::showSoon()
{
    // The first change, or one a frame or more after the last showing, draws at once; otherwise
    // one timer covers the rest of the frame, so 10 ms after a showing it fires in 23 ms.
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= FrameMilliseconds) {
        showNow();
        return;
    }
    if (!pending_.isActive())
        pending_.start(static_cast<int>(FrameMilliseconds - sinceShown_.elapsed()));
}

void ProgressBar::showNow()
{
    // Stopped so that a direct showing leaves no pending timer to draw again.
    pending_.stop();
    sinceShown_.start();
    shownCaption_ = caption_;
    // QProgressBar paints at once when its value moves; one deferred paint a frame is enough.
    setUpdatesEnabled(false);
    setRange(0, maximum_);
    // Only the drawn value is clamped; 150 of 100 draws full while progressValue still reports
    // 150.
    setValue(std::clamp(value_, 0, maximum_));
    setUpdatesEnabled(true);
    update();
}

} // namespace glyphtally
