#pragma once

#include "ResultCells.h"
#include "counting/CountMode.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace glyphtally {

class AnsiCodePage;
struct FrequencyTable;

enum class ResultsFormat { Tsv, Csv, Json };

std::optional<ResultsFormat> resultsFormatNamed(const QString& name);

// Writes result rows for scripts, piece by piece so a long table never has to be held
// twice: "tsv" is exactly the results text file; "csv" has a title line and quotes as
// RFC 4180 says; "json" is an array of objects with character, codePoint, count and, in
// separate counts, file. A formatter is never changed once made, so threads may share one.
class ResultsFormatter
{
public:
    // Characters the target encoding cannot hold are escaped in JSON rather than lost.
    ResultsFormatter(ResultsFormat format, CountMode mode, const AnsiCodePage& target);

    QString begin() const;
    // The rows of one ordered table (in separate counts one file's, fileName its path), one
    // per entry except the space, as a run that could open the rows: runs after the first
    // are joined to the one before by runJoint(), and a run without rows is left out.
    void appendRows(QString& text, const FrequencyTable& table, const QString& fileName) const;
    QString runJoint() const;
    QString end(bool empty) const;

private:
    void appendRow(QString& text, const ResultRow& row, bool first) const;
    void appendCsvRow(QString& text, const ResultRow& row) const;
    void appendJsonRow(QString& text, const ResultRow& row) const;
    void appendJsonString(QString& text, QStringView string) const;

    ResultsFormat format_;
    CountMode mode_;
    const AnsiCodePage& target_;
};

} // namespace glyphtally
