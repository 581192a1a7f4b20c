#pragma once

namespace glyphtally {

class ErrorReportBox;
class MainWindow;
struct Services;

// The two start buttons: a text run and a word-processor run over the file list.
class CountRunHandlers
{
public:
    CountRunHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox);

    void PushButton4_Click(); // "Start Counting Character Frequency In Text File(s)"
    void PushButton7_Click(); // "Start Counting Character Frequency In Word Document(s)"

private:
    MainWindow& window_;
    Services& services_;
    ErrorReportBox& errorBox_;
};

} // namespace glyphtally
