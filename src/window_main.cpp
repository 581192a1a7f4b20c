#include "window/Application.h"

#include <QApplication>

// The window, which glyphtally becomes when it is started for anything but counting or
// merging.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return glyphtally::runMainWindow();
}
