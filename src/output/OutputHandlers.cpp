/*
 * Binds the output handlers to the window, services and error box they are given; each click and
 * key handler here returns at once, and the Excel check answers false.
 */
#include "OutputHandlers.h"

namespace glyphtally {

OutputHandlers::OutputHandlers(MainWindow& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{
}

void OutputHandlers::PushButton2_Click() {}
void OutputHandlers::PushButton6_Click() {}
void OutputHandlers::PushButton3_Click() {}
bool OutputHandlers::SaveResultsAsExcelFileIsExcelInstalled() { return false; }
void OutputHandlers::PushButton9_Click() {}
void OutputHandlers::ListView2_DblClick() {}
void OutputHandlers::ListView2_KeyDown(int, int) {}

} // namespace glyphtally
