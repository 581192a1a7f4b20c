/*
 * Builds the program's real platform services, hands them to the main window and runs Qt's event
 * loop until the application quits; it also turns the command-line arguments into absolute paths.
 * The services live on runMainWindow's stack for the whole of the loop. The four dialog-showing
 * seams get the window as owner only once it exists. The window starts up and is shown first, and
 * the given paths are added through a zero-delay timer, so they join once the loop is running.
 */
#include "Application.h"

#include "MainWindow.h"
#include "documents/NativeDocumentReader.h"
#include "platform/AnsiCodePage.h"
#include "platform/CodePageSettings.h"
#include "platform/native/IniSettingsStore.h"
#include "platform/native/PosixFileSystem.h"
#include "platform/spreadsheet/DesktopSpreadsheetProgram.h"
#include "platform/widgets/QtDesktop.h"
#include "platform/widgets/QtDialogs.h"
#include "window/QtEventLoop.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <random>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Flushes every C stream, then ends the process with status 0 through _exit, which skips
// destructors and atexit handlers. The window gets this as its way to end.
[[noreturn]] void endAtOnce()
{
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

QStringList pathsGivenToWindow(const QStringList& arguments)
{
    QStringList paths;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // std::exchange returns the flag's old value, so only the first "--" is dropped; a second
        // one is kept as a path, as in ["a", "--", "--"].
        if (argument == u"--"_s && !std::exchange(optionsEnded, true))
            continue;
        // Resolved against the current directory and cleaned: in /work, "docs/../x.txt" becomes
        // /work/x.txt.
        paths << QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    }
    return paths;
}

int runMainWindow(const QStringList& paths)
{
    QtMessageBoxes messages;
    QtInputBox inputBox;
    QtFileDialogs fileDialogs;
    QtFolderBrowser folderBrowser;
    QtClipboard clipboard;
    DesktopShell shell;
    QtEventLoop eventLoop;
    IniSettingsStore settings;
    PosixFileSystem fileSystem;
    DesktopSpreadsheetProgram spreadsheet(settings);
    // Seeded from the seconds since midnight, as the home-page chance always was.
    std::mt19937 generator(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    // Yields values in [0, 1) for the window's chance draws.
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    MainWindow window(Services{messages, inputBox, fileDialogs, folderBrowser, clipboard, shell, eventLoop, settings,
                               fileSystem, spreadsheet,
                               [&]() -> std::unique_ptr<DocumentReader> {
                                   // Each call makes a new reader with the eight-bit code page
                                   // read from the settings at that moment, so a changed setting
                                   // applies to the next reader.
                                   return std::make_unique<NativeDocumentReader>(configuredEightBitCodePage(settings));
                               },
                               [&] { return unit(generator); }, endAtOnce, QCoreApplication::applicationDirPath()});
    for (OwnedByWindow* seam :
         std::initializer_list<OwnedByWindow*>{&messages, &inputBox, &fileDialogs, &folderBrowser})
        seam->setOwner(&window);

    window.startUp();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window is placed in a rectangle of its own size at the origin.
    window.showOnScreen(screen ? screen->availableGeometry() : QRect(QPoint(), window.size()));
    // Once the window is on screen: a big folder takes a while.
    QTimer::singleShot(0, &window, [&window, paths] { window.addGivenPaths(paths); });
    return QApplication::exec();
}

} // namespace glyphtally
