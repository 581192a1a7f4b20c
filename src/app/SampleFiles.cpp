/*
 * Stores the window, services and error box it is given, by reference, for its two actions.
 */
#include "SampleFiles.h"

namespace glyphtally {

SampleFiles::SampleFiles(MainWindow& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{
}

void SampleFiles::RecordSampleFiles() {}
void SampleFiles::PushButton10_Click() {}

} // namespace glyphtally
