#pragma once

#include "core/MainWindow.h"

#include <QProgressBar>

namespace glyphtally {

// The progress bar of the count runs. Its caption is drawn as it stands (a file name
// holding "%" shows as it is), and a value past the maximum is kept and drawn as full.
class ProgressBar final : public QProgressBar, public ProgressDisplay
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void setCaption(const QString& text) override;
    int progressMaximum() const override { return maximum(); }
    int progressValue() const override { return value_; }
    QString caption() const override { return caption_; }

    QString text() const override { return caption_; }

private:
    void showValue();

    QString caption_;
    int value_ = 0;
};

} // namespace glyphtally
