#include "platform/native/WindowDisplay.h"
#include "window/Application.h"

#include <QApplication>

#include <cstdio>

// The window, which glyphtally becomes when it is started for anything but the help,
// counting or merging. The files and folders named after Qt's own options go into the file
// list.
int main(int argc, char* argv[])
{
    // Without a display Qt would abort with a message about its plugins.
    QStringList arguments;
    for (int k = 1; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);
    if (!glyphtally::windowHasDisplay(arguments)) {
        std::fputs(glyphtally::NoDisplayMessage, stderr);
        return 1;
    }
    QApplication application(argc, argv);
    return glyphtally::runMainWindow(glyphtally::pathsGivenToWindow(QApplication::arguments().mid(1)));
}
