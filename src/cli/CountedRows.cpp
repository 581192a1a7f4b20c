#include "CountedRows.h"

#include "CountOutput.h"
#include "CounterReport.h"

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

    const ResultsFormatter& formatter() const { return formatter_; }

    // A run of rows as the formatter writes them; one without rows is left out.
    void write(const QString& rows)
    {
        if (rows.isEmpty())
            return;
        if (anyRows_)
            put(formatter_.runJoint());
        put(rows);
        anyRows_ = true;
    }

    void finish()
    {
        put(formatter_.end(!anyRows_));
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
    bool anyRows_ = false;
};

CountedRows::CountedRows(CountMode mode, ResultsFormat format, const AnsiCodePage& encoding, CountOutput& output,
                         CounterReport& report)
    : mode_(mode), writer_(std::make_unique<RowsWriter>(format, mode, encoding, output)), report_(report)
{}

CountedRows::~CountedRows() = default;

void CountedRows::fileCounted(const CountedFile& file, const CharacterTally*)
{
    ++fileCount_;
    if (file.unreadable)
        report_.fileUnreadable(*file.unreadable);
}

FileRowsWriter CountedRows::rowsWriter() const
{
    if (mode_ != CountMode::SeparateCountsPerFile)
        return {};
    const ResultsFormatter* formatter = &writer_->formatter();
    return [formatter](const FrequencyTable& table, const QString& path, QString& text) {
        formatter->appendRows(text, table, path);
    };
}

void CountedRows::tableOrdered(const FrequencyTable& table, const QString& file)
{
    QString rows;
    writer_->formatter().appendRows(rows, table, file);
    write(rows);
}

void CountedRows::rowsWritten(const QString& rows)
{
    write(rows);
}

void CountedRows::countFailed(const FailureRecord& failure)
{
    report_.countFailed(failure);
}

void CountedRows::finish()
{
    if (!report_.countHasFailed())
        writer_->finish();
}

void CountedRows::write(const QString& rows)
{
    // After a failed count each later file is still judged, so that every file the count
    // fails at is named, but its rows would be of no use.
    if (!report_.countHasFailed())
        writer_->write(rows);
}

} // namespace glyphtally
