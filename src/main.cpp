#include "cli/GlyphtallyCommand.h"
#include "platform/native/ProgramStart.h"
#include "platform/native/WindowDisplay.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

// The program a user starts. The help, counting and merging run here on Qt Core alone, so
// that they need no display and a script's count does not wait for the window's libraries to
// load; the window is the program beside this one, which this process becomes.
int main(int argc, char* argv[])
{
    // The window gets the arguments as they came, whatever Qt takes out of them here.
    const std::vector<char*> asStarted(argv, argv + argc + 1);
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (const std::optional<int> status = glyphtally::runUnlessWindow(arguments))
        return *status;
    if (!glyphtally::windowHasDisplay(arguments)) {
        std::fputs(glyphtally::NoDisplayMessage, stderr);
        return 1;
    }
    const QString window = QCoreApplication::applicationDirPath() + u"/glyphtally-window"_s;
    const int error = glyphtally::becomeProgram(window, asStarted.data());
    std::fprintf(stderr, "glyphtally: %s: %s\n", qPrintable(window), std::strerror(error));
    return 1;
}
