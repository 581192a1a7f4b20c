/*
 * Builds the window's Services from the fixture's fakes. The callbacks capture this and read
 * makeDocumentReader and nextRandom only when called, so a test may change them after services().
 * An unset reader factory gives nullptr, and each end-of-program request and run pause is
 * recorded.
 */
#include "TestServices.h"

#include "documents/DocumentReader.h"

namespace glyphtally {

Services TestServices::services()
{
    return Services{messages,
                    inputBox,
                    fileDialogs,
                    folderBrowser,
                    clipboard,
                    shell,
                    eventLoop,
                    settings,
                    fileSystem,
                    spreadsheet,
                    [this] { return makeDocumentReader ? makeDocumentReader() : nullptr; },
                    [this] { return nextRandom; },
                    [this] { ++programEnds; },
                    programFolder.path(),
                    countJobs,
                    [this] { countRunPauses.pause(); }};
}

} // namespace glyphtally
