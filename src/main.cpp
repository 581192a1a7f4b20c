#include "app/Application.h"
#include "cli/HeadlessCounter.h"

#include <QApplication>

#include <cstring>

int main(int argc, char* argv[])
{
    // Counting and merging from the command line show no window, so they need no display either.
    if (argc > 1 && (std::strcmp(argv[1], "--count") == 0 || std::strcmp(argv[1], "--merge") == 0)) {
        QCoreApplication application(argc, argv);
        const QStringList arguments = QCoreApplication::arguments().mid(2);
        if (std::strcmp(argv[1], "--merge") == 0)
            return glyphtally::RunPartialMerge(arguments);
        return glyphtally::RunHeadlessCounter(arguments);
    }
    QApplication application(argc, argv);
    return glyphtally::RunMainWindow();
}
