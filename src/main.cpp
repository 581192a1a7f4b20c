#include "cli/HeadlessCounter.h"
#include "platform/native/ProgramStart.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

// The program a user starts. Counting and merging run here on Qt Core alone, so that they
// need no display and a script's count does not wait for the window's libraries to load;
// anything else becomes the window, the program beside this one.
int main(int argc, char* argv[])
{
    // The window gets the arguments as they came, whatever Qt takes out of them here.
    const std::vector<char*> asStarted(argv, argv + argc + 1);
    QCoreApplication application(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "--count") == 0 || std::strcmp(argv[1], "--merge") == 0)) {
        const QStringList arguments = QCoreApplication::arguments().mid(2);
        if (std::strcmp(argv[1], "--merge") == 0)
            return glyphtally::runPartialMerge(arguments);
        return glyphtally::runHeadlessCounter(arguments);
    }
    const QString window = QCoreApplication::applicationDirPath() + u"/glyphtally-window"_s;
    const int error = glyphtally::becomeProgram(window, asStarted.data());
    std::fprintf(stderr, "glyphtally: %s: %s\n", qPrintable(window), std::strerror(error));
    return 1;
}
