#pragma once

#include "core/ListViewModel.h"
#include "core/MainWindow.h"

#include <optional>

namespace glyphtally {

class AnsiCodePage;

enum class ResultsFormat { Tsv, Csv, Json };

std::optional<ResultsFormat> resultsFormatNamed(const QString& name);

// Writes result rows for scripts, piece by piece so a long table never has to be held
// twice: "tsv" is exactly the results text file; "csv" has a title line and quotes as
// RFC 4180 says; "json" is an array of objects with character, codePoint, count and, in
// separate counts, file.
class ResultsFormatter
{
public:
    // Characters the target encoding cannot hold are escaped in JSON rather than lost.
    ResultsFormatter(ResultsFormat format, CountMode mode, const AnsiCodePage& target);

    QString begin() const;
    QString row(const ListViewModel::Item& item, bool first) const;
    QString end(bool empty) const;

private:
    QString csvRow(const ListViewModel::Item& item) const;
    QString jsonRow(const ListViewModel::Item& item) const;
    QString jsonString(const QString& text) const;

    ResultsFormat format_;
    CountMode mode_;
    const AnsiCodePage& target_;
};

} // namespace glyphtally
