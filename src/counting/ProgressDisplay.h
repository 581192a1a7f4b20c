#pragma once

#include <QString>

namespace glyphtally {

// What a count run shows on a progress bar: a caption, and a value against a maximum.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0; // may pass the maximum
    virtual void setCaption(const QString& text) = 0;
    virtual int progressMaximum() const = 0;
    virtual int progressValue() const = 0;
    virtual QString caption() const = 0;
};

} // namespace glyphtally
