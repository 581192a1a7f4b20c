#pragma once

#include "ResultCells.h"

#include <QString>

namespace glyphtally {

// One line of the results text file (and of the counter's tsv), appended: the row's cells in
// the mode's columns as they stand, joined by tabs, ended by CR LF.
void appendResultsFileLine(QString& text, const ResultRow& row, CountMode mode);

} // namespace glyphtally
