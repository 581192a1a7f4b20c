#pragma once

#include "counting/CountMode.h"

#include <QString>

#include <optional>

namespace glyphtally {

class ListViewModel;

// The values of the window's mouse pointer; the hourglass doubles as the busy signal.
namespace pointers {
inline constexpr int Default = 0;
inline constexpr int Hourglass = 11;
inline constexpr int Custom = 99;
} // namespace pointers

// What a count run shows on the progress bar.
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

// The parts of the main window that the handlers of every subsystem work on.
class MainWindow
{
public:
    virtual ~MainWindow() = default;

    // The title of every message box that names none of its own.
    virtual QString applicationTitle() const = 0;

    virtual ListViewModel& fileList() = 0;    // ListView1
    virtual ListViewModel& resultsList() = 0; // ListView2

    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int value) = 0;
    bool isBusy() const { return mousePointer() == pointers::Hourglass; }

    virtual bool countRunFlag() const = 0;
    virtual void setCountRunFlag(bool running) = 0;

    virtual bool separateCountsSelected() const = 0; // "Give separate counts for each file"
    virtual bool oneCountSelected() const = 0;       // "Give one count for all files"
    // The one-count option (Option2) is tested first, then the separate-counts one
    // (Option1); neither selected gives no mode.
    std::optional<CountMode> countMode() const
    {
        if (oneCountSelected())
            return CountMode::OneCountForAllFiles;
        if (separateCountsSelected())
            return CountMode::SeparateCountsPerFile;
        return std::nullopt;
    }

    virtual ProgressDisplay& progressBar() = 0;
    virtual void enableResultsList() = 0;

    // The selected item of each list, numbered from 1, if any.
    virtual std::optional<int> selectedFileEntry() const = 0;
    virtual void selectFileEntry(int number) = 0;
    virtual std::optional<int> selectedResultRow() const = 0;
};

} // namespace glyphtally
