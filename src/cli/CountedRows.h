#pragma once

#include "CountConsumer.h"
#include "core/MainWindow.h"
#include "counting/CharacterTally.h"
#include "output/ResultsFormats.h"
#include "platform/AnsiCodePage.h"

#include <memory>

namespace glyphtally {

class CountOutput;
class CounterReport;

// Turns a count into rows, as "Save Results As Text File" writes them after the window's
// run, and writes them out in the format and encoding asked for: with separate counts
// each file's rows as soon as its tally comes, so nothing grows with the number of files.
// Files that could not be read are told to the report as they come, and so is a count that
// failed ("Overflow"); the rows written until then are not to be delivered.
class CountedRows final : public CountConsumer
{
public:
    CountedRows(CountMode mode, CharacterTally emptyTally, ResultsFormat format, const AnsiCodePage& encoding,
                CountOutput& output, CounterReport& report);
    ~CountedRows() override;

    void addFile(const CountedFile& file) override;
    void addTally(const CharacterTally& tally) override;
    FileRowsWriter rowsWriter() const override;
    void addRows(const FileRows& rows) override;
    void finish() override;

    // Files added so far.
    int fileCount() const { return fileCount_; }

private:
    class RowsWriter;

    // The rows of a tally, unless it overflows, which fails the count.
    void writeRowsOf(const CharacterTally& tally, const QString& fileName);
    void write(const QString& rows);

    CountMode mode_;
    CharacterTally runTally_;
    std::unique_ptr<RowsWriter> writer_;
    CounterReport& report_;
    QString lastPath_;
    int fileCount_ = 0;
};

} // namespace glyphtally
