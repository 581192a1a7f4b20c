/*
 * Stores references to the window, services and error box, so each must outlive these handlers.
 */
#include "CountRunHandlers.h"

namespace glyphtally {

CountRunHandlers::CountRunHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{
}

void CountRunHandlers::PushButton4_Click() {}
void CountRunHandlers::PushButton7_Click() {}

} // namespace glyphtally
