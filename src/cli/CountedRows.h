#pragma once

#include "counting/CountMode.h"
#include "counting/CountRun.h"
#include "output/ResultsFormats.h"
#include "platform/AnsiCodePage.h"

#include <memory>

namespace glyphtally {

class CountOutput;
class CounterReport;

// Writes a count's ordered tables as rows, as "Save Results As Text File" writes them after
// the window's run, in the format and encoding asked for: with separate counts each file's
// rows as soon as its table comes, so nothing grows with the number of files. Files that
// could not be read are told to the report as they come, and so is a count that failed
// ("Overflow"); the rows written until then are not to be delivered.
class CountedRows final : public CountRunObserver
{
public:
    CountedRows(CountMode mode, ResultsFormat format, const AnsiCodePage& encoding, CountOutput& output,
                CounterReport& report);
    ~CountedRows() override;

    // With separate counts, each file's rows written as text by the run's threads.
    FileRowsWriter rowsWriter() const;

    void fileCounted(const CountedFile& file, const CharacterTally* tally) override;
    void tableOrdered(const FrequencyTable& table, const QString& file) override;
    void rowsWritten(const QString& rows) override;
    void countFailed(const FailureRecord& failure) override;
    // After the last table. Throws Failure when the output cannot be written.
    void finish();

    // Files counted so far.
    int fileCount() const { return fileCount_; }

private:
    class RowsWriter;

    void write(const QString& rows);

    CountMode mode_;
    std::unique_ptr<RowsWriter> writer_;
    CounterReport& report_;
    int fileCount_ = 0;
};

} // namespace glyphtally
