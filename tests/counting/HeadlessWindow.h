#pragma once

#include "window/ListViewModel.h"
#include "window/WindowControls.h"

namespace glyphtally {

// The main window's state without any widget: both lists, the option buttons, the pointer,
// the count-run flag and the progress bar's values. Lets a count run work where no window
// is shown, for the tests of the row making.
class HeadlessWindow final : public WindowControls, private ProgressDisplay
{
public:
    explicit HeadlessWindow(CountMode mode, QString title = {});

    QString applicationTitle() const override { return title_; }
    ListViewModel& fileList() override { return fileList_; }
    ListViewModel& resultsList() override { return resultsList_; }
    MousePointer mousePointer() const override { return mousePointer_; }
    void setMousePointer(MousePointer pointer) override { mousePointer_ = pointer; }
    bool countRunFlag() const override { return countRunFlag_; }
    void setCountRunFlag(bool running) override { countRunFlag_ = running; }
    bool separateCountsSelected() const override { return separateCounts_; }
    bool oneCountSelected() const override { return oneCount_; }
    ProgressDisplay& progressBar() override { return *this; }
    void enableResultsList() override {}
    std::optional<int> selectedFileEntry() const override { return std::nullopt; }
    void selectFileEntry(int) override {}
    std::optional<int> selectedResultRow() const override { return std::nullopt; }

    // Selects the option of a mode, or none.
    void selectOptions(bool separateCounts, bool oneCount);

private:
    void setProgressMaximum(int maximum) override { progressMaximum_ = maximum; }
    void setProgressValue(int value) override { progressValue_ = value; }
    void setCaption(const QString& text) override { caption_ = text; }
    int progressMaximum() const override { return progressMaximum_; }
    int progressValue() const override { return progressValue_; }
    QString caption() const override { return caption_; }

    QString title_;
    ListViewModel fileList_{false};
    ListViewModel resultsList_{true};
    MousePointer mousePointer_ = pointers::Default;
    bool countRunFlag_ = false;
    bool separateCounts_ = false;
    bool oneCount_ = false;
    int progressMaximum_ = 100;
    int progressValue_ = 0;
    QString caption_;
};

} // namespace glyphtally
