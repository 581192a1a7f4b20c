#pragma once

#include "core/ListViewModel.h"
#include "core/MainWindow.h"

#include <QStringView>

#include <initializer_list>

namespace glyphtally {

// One line of the results text file: the row's cells as they stand, joined by tabs, ended
// by CR LF; three cells in separate counts, two in one count over all files.
QString resultsFileLine(const ListViewModel::Item& row, CountMode mode);
// The same line from its cells, appended.
void appendResultsFileLine(QString& text, std::initializer_list<QStringView> cells);

} // namespace glyphtally
