// "Add Text Or Word Doc File(s)": files chosen in the open dialog, or named on the window's
// command line.

#include "AddFolderTree.h"
#include "FileListHandlers.h"
#include "IgnoringFailures.h"
#include "filelist/NormalizeBackslashes.h"
#include "filelist/PathTests.h"
#include "platform/Failure.h"
#include "platform/PathChecks.h"
#include "platform/seams/FileDialogs.h"
#include "window/CodeLocations.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/ListViewModel.h"
#include "window/Messages.h"
#include "window/Services.h"
#include "window/WindowControls.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

struct DialogResult
{
    QString text;
    bool tooManyFiles = false;
};

// The dialog's text, or the note that the selection did not fit in its result buffer.
DialogResult showOpenDialog(FileDialogs& dialogs, const FileDialogRequest& request)
{
    try {
        return {dialogs.showOpen(request)};
    } catch (const Failure& failure) {
        if (failure.number() != errors::BufferTooSmall)
            throw;
        return {{}, true};
    }
}

// The labels of the handler's steps, as the error box shows them.
constexpr int ShowDialogLabel = 108;

// The labels of the test, the append and the refusal of one chosen file.
struct AddLabels
{
    int test, append, refusal;
};
constexpr AddLabels SingleFileLabels{.test = 118, .append = 120, .refusal = 122};
constexpr AddLabels NamedFileLabels{.test = 136, .append = 138, .refusal = 140};

void addChosenFile(HandlerTrap& step, AddLabels labels, WindowControls& window, Services& services, const QString& path)
{
    if (!step(labels.test, [&] { return pathHasBadCharacters(services.fileSystem, path); }).value_or(true))
        step(labels.append, [&] { window.fileList().addItem(path); });
    else
        step(labels.refusal, [&] {
            tell(services.messages, window.applicationTitle(),
                 path + u"\r\r"_s + u"was not added because it has bad characters in the filename."_s);
        });
}

} // namespace

void FileListHandlers::addFiles()
{
    HandlerTrap step(errorBox_, locations::AddFiles);
    const FileDialogRequest request{{},
                                    u"Add File(s) - Hold Ctrl to select multiple files"_s,
                                    u"Text Files (*.txt)|*.txt|Word Documents (*.doc)|*.doc|All Files (*.*)|*.*|"_s};

    const DialogResult chosen =
        step(ShowDialogLabel, [&] { return showOpenDialog(services_.fileDialogs, request); }).value_or(DialogResult{});
    if (chosen.tooManyFiles) {
        tell(services_.messages, window_.applicationTitle(),
             u"You've selected too many files to add."_s + u"\r\r"_s +
                 u"Please try adding via the \"Add All\" button."_s);
        return;
    }
    if (chosen.text.isEmpty())
        return;

    // One path as it is, or a folder followed by the names chosen in it.
    const QStringList parts = chosen.text.split(QChar(0));
    if (parts.size() == 1) {
        addChosenFile(step, SingleFileLabels, window_, services_, parts[0]);
        return;
    }
    for (qsizetype name = 1; name < parts.size(); ++name) {
        // A folder that ends in a separator, such as a root, must not give a doubled one.
        const QString path = normalizeBackslashes(joinPath(parts[0], parts[name]));
        addChosenFile(step, NamedFileLabels, window_, services_, path);
    }
}

void FileListHandlers::addGivenPaths(const QStringList& paths)
{
    HandlerTrap step(errorBox_, locations::AddFiles);
    HandlerTrap untrapped = HandlerTrap::untrapped();
    for (const QString& path : paths) {
        if (isDirectory(services_.fileSystem, path))
            ignoringFailures(
                [&] { addFilesFromFolderTree(untrapped, errorBox_, window_.fileList(), services_, path, u"*.*"_s); });
        else
            addChosenFile(step, SingleFileLabels, window_, services_, path);
    }
}

} // namespace glyphtally
