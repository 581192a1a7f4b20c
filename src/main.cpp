#include "app/Application.h"
#include "app/HeadlessCounter.h"

#include <QApplication>

#include <cstring>

int main(int argc, char* argv[])
{
    // Counting from the command line shows no window, so it needs no display either.
    if (argc > 1 && std::strcmp(argv[1], "--count") == 0) {
        QCoreApplication application(argc, argv);
        return glyphtally::RunHeadlessCounter(QCoreApplication::arguments().mid(2));
    }
    QApplication application(argc, argv);
    return glyphtally::RunMainWindow();
}
