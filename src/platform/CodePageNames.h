#pragma once

#include <QStringList>

namespace glyphtally {

// The names by which ICU knows its converters as the standards name them (MIME, IANA,
// Windows: "UTF-8", "windows-1251", "Shift_JIS"), sorted and each once: what --codepage and
// --encoding take, for a shell to offer.
QStringList standardCodePageNames();

} // namespace glyphtally
