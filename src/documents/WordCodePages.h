#pragma once

#include <QString>
#include <QtGlobal>

namespace glyphtally {

// The Windows code page (by its ICU name) that 8-bit text of a language is written in,
// or an empty string when the language does not decide it.
QString codePageOfLanguage(quint16 lid);

// The Windows code page of a font's character set (chs), or an empty string for the
// ANSI, default, symbol and OEM sets, whose text is in the document's own page.
QString codePageOfCharacterSet(quint8 characterSet);

} // namespace glyphtally
