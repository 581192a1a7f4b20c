#pragma once

namespace glyphtally {

// Builds the real services, creates the main window, runs its start-up and shows it.
int runMainWindow();

} // namespace glyphtally
