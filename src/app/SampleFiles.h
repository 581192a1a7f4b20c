#pragma once

namespace glyphtally {

class ErrorReportBox;
class MainWindow;
struct Services;

// The sample files beside the program: recorded at the first start, loaded by a button.
class SampleFiles
{
public:
    SampleFiles(MainWindow& window, Services& services, ErrorReportBox& errorBox);

    // Lets failures travel to the start-up's trap.
    void RecordSampleFiles();
    void PushButton10_Click(); // "Load Sample/Example Files"

private:
    MainWindow& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
};

} // namespace glyphtally
