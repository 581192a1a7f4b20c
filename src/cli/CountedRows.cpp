#include "CountedRows.h"

#include "CountOutput.h"
#include "CounterReport.h"
#include "counting/ExchangeSortOrder.h"
#include "counting/FileTallies.h"
#include "counting/ResultRows.h"

namespace glyphtally {

// Formats rows and encodes them into the output in large pieces; one encoder for the whole
// output, so a byte-order mark comes once, at its start.
class CountedRows::RowsWriter
{
public:
    RowsWriter(ResultsFormat format, CountMode mode, const AnsiCodePage& encoding, CountOutput& output)
        : formatter_(format, mode, encoding), encoder_(encoding), output_(output)
    {
        put(formatter_.begin());
    }

    void write(const std::vector<ListViewModel::Item>& rows)
    {
        for (const ListViewModel::Item& row : rows)
            put(formatter_.row(row, rowCount_++ == 0));
    }

    void finish()
    {
        put(formatter_.end(rowCount_ == 0));
        flush(true);
    }

private:
    // Text is encoded in large pieces: one call of the converter a row would cost more
    // than the row.
    static constexpr qsizetype FlushLength = 1 << 15;

    void put(const QString& piece)
    {
        pending_ += piece;
        if (pending_.size() >= FlushLength)
            flush(false);
    }

    void flush(bool last)
    {
        output_.write(encoder_.encode(pending_, last));
        pending_.resize(0);
    }

    ResultsFormatter formatter_;
    AnsiCodePage::StreamEncoder encoder_;
    CountOutput& output_;
    QString pending_;
    qint64 rowCount_ = 0;
};

CountedRows::CountedRows(CountMode mode, CharacterTally emptyTally, ResultsFormat format, const AnsiCodePage& encoding,
                         CountOutput& output, CounterReport& report)
    : mode_(mode), runTally_(std::move(emptyTally)),
      writer_(std::make_unique<RowsWriter>(format, mode, encoding, output)), report_(report)
{}

CountedRows::~CountedRows() = default;

void CountedRows::addFile(const CountedFile& file)
{
    ++fileCount_;
    lastPath_ = file.path;
    if (file.unreadable)
        report_.fileUnreadable(*file.unreadable);
}

void CountedRows::addTally(const CharacterTally& tally)
{
    if (mode_ == CountMode::OneCountForAllFiles)
        runTally_.merge(tally);
    else
        writeRowsOf(tally, lastPath_);
}

void CountedRows::addRows(const FileRows& rows)
{
    if (rows.failure)
        report_.countFailed(*rows.failure);
    else
        write(rows.items);
}

void CountedRows::finish()
{
    if (mode_ == CountMode::OneCountForAllFiles)
        writeRowsOf(runTally_, {});
    if (!report_.countHasFailed())
        writer_->finish();
}

void CountedRows::writeRowsOf(const CharacterTally& tally, const QString& fileName)
{
    std::optional<FrequencyTable> table;
    try {
        table = sortByCount(tally);
    } catch (...) {
        report_.countFailed(currentFailure(fileName));
        return;
    }
    write(resultRows(*table, mode_, fileName));
}

void CountedRows::write(const std::vector<ListViewModel::Item>& rows)
{
    // After a failed count each later file is still judged, so that every file the count
    // fails at is named, but its rows would be of no use.
    if (!report_.countHasFailed())
        writer_->write(rows);
}

} // namespace glyphtally
