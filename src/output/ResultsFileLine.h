#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace glyphtally {

// One line of the results text file, appended: the row's cells as they stand, joined by
// tabs, ended by CR LF.
void appendResultsFileLine(QString& text, std::initializer_list<QStringView> cells);

} // namespace glyphtally
