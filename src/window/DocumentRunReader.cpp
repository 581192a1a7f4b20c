#include "DocumentRunReader.h"

#include "documents/DocumentReader.h"
#include "platform/Failure.h"
#include "window/Services.h"
#include "window/WindowControls.h"

#include <memory>

namespace glyphtally {

QString readDocumentForRun(WindowControls& window, Services& services, const QString& path)
{
    const auto hourglass = [&window] { window.setMousePointer(pointers::Hourglass); };

    hourglass();
    QString text;
    {
        const std::unique_ptr<DocumentReader> reader = services.makeDocumentReader();
        if (!reader)
            throw Failure::cannotCreateObject();
        hourglass(); // started
        // Opening, taking the main range, taking its text and closing are one call of
        // the reader; the pointer is set after each of them all the same.
        text = reader->readDocument(path);
        hourglass(); // opened
        hourglass(); // range taken
        hourglass(); // text taken
        hourglass(); // closed
    }
    hourglass(); // reader ended
    return text;
}

} // namespace glyphtally
