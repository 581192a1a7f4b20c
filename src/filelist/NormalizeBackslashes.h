#pragma once

#include <QChar>
#include <QDir>
#include <QString>

namespace glyphtally {

// Collapses each pair of adjacent separators into one, scanning once from the left (a run
// of three or four becomes two). A path that begins with separators keeps a fixed lead:
// two for the backslash, where they mark a network path, and one for the slash, where a
// second adds nothing.
QString normalizeBackslashes(const QString& path, QChar separator = QDir::separator());

} // namespace glyphtally
