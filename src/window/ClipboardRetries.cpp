/*
 * Clears the clipboard or sets its text through attemptRepeatedly, which calls an attempt until it
 * returns true or ClipboardAttempts calls are used.
 */
#include "ClipboardRetries.h"

#include "platform/seams/Desktop.h"

namespace glyphtally {

namespace {

template <typename Attempt> bool attemptRepeatedly(Attempt attempt)
{
    for (int made = 0; made < ClipboardAttempts; ++made) {
        if (attempt())
            return true;
    }
    return false;
}

} // namespace

void clearClipboard(Clipboard& clipboard)
{
    // The result is dropped, so a clipboard that stays held keeps its content unreported.
    attemptRepeatedly([&] { return clipboard.clear(); });
}

bool setClipboardText(Clipboard& clipboard, const QString& text, int format)
{
    return attemptRepeatedly([&] { return clipboard.setText(text, format); });
}

} // namespace glyphtally
