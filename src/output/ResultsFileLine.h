#pragma once

#include "ResultCells.h"

#include <QString>

#include <span>

namespace glyphtally {

// One line of the results text file (and of the counter's tsv), appended: the row's cells in
// the mode's columns as they stand, joined by tabs, ended by CR LF.
void appendResultsFileLine(QString& text, const ResultRow& row, CountMode mode);
// The same line in the columns given: the mode's and those a person added after them.
void appendResultsFileLine(QString& text, const ResultRow& row, std::span<const ResultsColumn> columns);

} // namespace glyphtally
