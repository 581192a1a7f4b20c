#pragma once

#include <QStringList>

namespace glyphtally {

// Builds the real services, creates the main window, runs its start-up, shows it and
// then puts paths (the files and folders named on the command line) into its file list.
int runMainWindow(const QStringList& paths);

// The paths among the window's arguments once Qt has taken out its own: all of them but a
// first "--", each made absolute as the file dialog gives them.
QStringList pathsGivenToWindow(const QStringList& arguments);

} // namespace glyphtally
