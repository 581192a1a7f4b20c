#pragma once

#include <QString>

namespace glyphtally {

class Clipboard;

// Another program may hold the clipboard for a moment, so each operation is attempted up to
// this many times in a row, without a pause; failures are not reported.
inline constexpr int ClipboardAttempts = 1000;

void clearClipboard(Clipboard& clipboard);
// format 0 is plain text. True when the last attempt succeeded.
bool setClipboardText(Clipboard& clipboard, const QString& text, int format);

} // namespace glyphtally
