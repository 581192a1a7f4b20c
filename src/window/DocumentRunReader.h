#pragma once

#include <QString>

namespace glyphtally {

class WindowControls;
struct Services;

// The text of a document's main story, read by a word-processor reader started for this
// document alone and dropped afterwards. Shows the hourglass before each of its steps and
// after the last, and never restores the pointer. Throws Failure 429 when no reader can be
// started, or the reader's failure when the document cannot be read.
QString readDocumentForRun(WindowControls& window, Services& services, const QString& path);

} // namespace glyphtally
