#pragma once

#include "window/WindowControls.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

namespace glyphtally {

// The progress bar of the count runs. Its caption is drawn as it stands (a file name
// holding "%" shows as it is), and a value past the maximum is kept and drawn as full.
// A run sets caption and value for every file; the screen shows them at most thirty times
// a second (painting each of many thousand small files would cost more than reading
// them), and the latest state always shows within a frame.
class ProgressBar final : public QProgressBar, public ProgressDisplay
{
    Q_OBJECT

public:
    static constexpr int FrameMilliseconds = 33;

    explicit ProgressBar(QWidget* parent = nullptr);

    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void setCaption(const QString& text) override;
    int progressMaximum() const override { return maximum_; }
    int progressValue() const override { return value_; }
    QString caption() const override { return caption_; }

    // What the bar draws: the caption as last shown.
    QString text() const override { return shownCaption_; }

private:
    void showSoon();
    void showNow();

    QString caption_;
    QString shownCaption_;
    int value_ = 0;
    int maximum_ = 100;
    QElapsedTimer sinceShown_;
    QTimer pending_;
};

} // namespace glyphtally
