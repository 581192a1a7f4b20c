/*
 * Keeps the value given apart from the one drawn and clamps it only for display, so a later,
 * larger maximum shows it truly.
 */
#include "ProgressBar.h"

#include <algorithm>

namespace glyphtally {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void ProgressBar::setProgressMaximum(int maximum)
{
    // A negative maximum is taken as 0, and the kept value is then clamped again.
    setRange(0, std::max(maximum, 0));
    showValue();
}

void ProgressBar::setProgressValue(int value)
{
    value_ = value;
    showValue();
}

void ProgressBar::setCaption(const QString& text)
{
    caption_ = text;
    update();
}

void ProgressBar::showValue()
{
    setValue(std::clamp(value_, 0, maximum()));
    update();
}

} // namespace glyphtally
