#pragma once

#include "platform/FailureRecord.h"

#include <QString>

namespace glyphtally {

// Writes "glyphtally: TEXT" on standard error.
void printError(const QString& text);
// The line after a usage error, which points to the help.
void printUsageHint();
// Writes "glyphtally: SETTINGS-FILE: setting "KEY": WHY" for the failure being handled.
void printSettingFailure(const QString& key);

// What went wrong in one run of the counter, told on standard error as it happens. A file
// that could not be read leaves the count standing (the file counts as empty); a count
// that failed as a whole ("Overflow") has no rows to write.
class CounterReport
{
public:
    void fileUnreadable(const FailureRecord& failure);
    void countFailed(const FailureRecord& failure);
    // Any other trouble that sets the exit status, such as a folder that could not be walked.
    void otherFailure(const QString& description);

    bool anyFailed() const { return anyFailed_; }
    bool countHasFailed() const { return countFailed_; }

private:
    static void print(const FailureRecord& failure);

    bool anyFailed_ = false;
    bool countFailed_ = false;
};

} // namespace glyphtally
