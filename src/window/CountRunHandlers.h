#pragma once

#include "InterfaceThreadQueue.h"
#include "counting/CountMode.h"
#include "counting/FileTallies.h"
#include "platform/FailureRecord.h"

#include <QString>

#include <memory>
#include <optional>

namespace glyphtally {

class ErrorReportBox;
class WindowControls;
struct FrequencyTable;
struct Services;

// The two start buttons: a text run and a word-processor run over the file list. The run
// itself is the engine's, on a thread of its own; what it tells comes back here, on the
// interface thread, and is shown step by step as the design shows it: the caption and the
// hourglass as each file is reached, an error box for each file that cannot be read (the run
// waits until it is closed), the progress, the rows in the order the run gives them laid out
// for the option selected when they come, and at the end "Done.".
class CountRunHandlers
{
public:
    CountRunHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox);
    // Ends a run still going, without showing anything more.
    ~CountRunHandlers();
    CountRunHandlers(const CountRunHandlers&) = delete;
    CountRunHandlers& operator=(const CountRunHandlers&) = delete;

    void countTextFiles();     // "Start Counting Character Frequency In Text File(s)"
    void countWordDocuments(); // "Start Counting Character Frequency In Word Document(s)"

    // A run's thread is at work, or its last events are still to be shown.
    bool isCounting() const { return run_ != nullptr; }

private:
    class Run;

    void start(CountRunKind kind);
    // The steps of one run's events, on the interface thread.
    void showFileStarted(const QString& path, const std::optional<FailureRecord>& entryFailure);
    void showFileCounted(int number, const std::optional<FailureRecord>& unreadable);
    void showTable(const FrequencyTable& table, const QString& file);
    void showCountFailure(const FailureRecord& failure);
    // The run's last steps: "Done." and the window at rest again.
    void endRun(CountRunKind kind);
    // Where the run lets a test act in its middle (see Services::countRunPause).
    void pauseForTests(int label);

    WindowControls& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
    InterfaceThreadQueue events_;
    std::unique_ptr<Run> run_;
};

} // namespace glyphtally
