#pragma once

#include "counting/CountMode.h"
#include "counting/ProgressDisplay.h"
#include "window/WindowCountOptions.h"

#include <QString>

#include <optional>

namespace glyphtally {

class FileListModel;
class ResultsListModel;

// The window's mouse pointers, valued as the design numbers them; the hourglass doubles as
// the busy signal.
namespace pointers {
enum MousePointer : int { Default = 0, Hourglass = 11, Custom = 99 };
} // namespace pointers
using pointers::MousePointer;

// The parts of the main window that the handlers of every subsystem work on.
class WindowControls
{
public:
    virtual ~WindowControls() = default;

    // The title of every message box that names none of its own.
    virtual QString applicationTitle() const = 0;

    virtual FileListModel& fileList() = 0;       // ListView1
    virtual ResultsListModel& resultsList() = 0; // ListView2

    virtual MousePointer mousePointer() const = 0;
    virtual void setMousePointer(MousePointer pointer) = 0;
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

    // What the next count counts, as the results list's context menu chose it.
    virtual WindowCountOptions countOptions() const = 0;
};

} // namespace glyphtally
