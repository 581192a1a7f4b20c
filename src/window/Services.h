#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace glyphtally {

class MessageBoxes;
class InputBox;
class FileDialogs;
class FolderBrowser;
class Clipboard;
class Shell;
class EventLoop;
class SettingsStore;
class FileSystem;
class DocumentReader;
class SpreadsheetProgram;

// Everything outside the program that a handler may reach, each behind its seam.
struct Services
{
    MessageBoxes& messages;
    InputBox& inputBox;
    FileDialogs& fileDialogs;
    FolderBrowser& folderBrowser;
    Clipboard& clipboard;
    Shell& shell;
    EventLoop& eventLoop;
    SettingsStore& settings;
    FileSystem& fileSystem;
    SpreadsheetProgram& spreadsheet;
    // A fresh document reader for each document, as the word processor is started anew.
    std::function<std::unique_ptr<DocumentReader>()> makeDocumentReader;
    // Random numbers in [0, 1) for the start-up's chance of opening the home page.
    std::function<double()> random;
    // Ends the process at once; the window's close box calls it.
    std::function<void()> endProgram;
    // The folder that holds the program, its pointer files and its samples.
    QString programFolder;
    // The threads a count run counts with; 0 for one a core, as the headless counter's --jobs.
    int countJobs = 0;
    // Tests act in the middle of a count run here: on the interface thread, before each entry
    // is read and (in a text run) once the caption names the entry, the run waiting meanwhile.
    // None in the program, which never waits on the window.
    std::function<void()> countRunPause = {};
};

} // namespace glyphtally
