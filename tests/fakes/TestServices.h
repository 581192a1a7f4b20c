#pragma once

#include "Fakes.h"
#include "FaultyFileSystem.h"
#include "window/Services.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace glyphtally {

class DocumentReader;

// Every seam with its fake, bundled for a test; files are real unless a fault is injected.
struct TestServices
{
    FakeMessageBoxes messages;
    FakeInputBox inputBox;
    FakeFileDialogs fileDialogs;
    FakeFolderBrowser folderBrowser;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeEventLoop eventLoop;
    FakeSettingsStore settings;
    FaultyFileSystem fileSystem;
    FakeSpreadsheetProgram spreadsheet;
    FakeRunPauses countRunPauses;
    // One thread, so that a test acting at a pause knows which entries the run has read.
    int countJobs = 1;
    std::function<std::unique_ptr<DocumentReader>()> makeDocumentReader;
    double nextRandom = 0.5;
    int programEnds = 0;
    QTemporaryDir programFolder;

    Services services();
};

} // namespace glyphtally
