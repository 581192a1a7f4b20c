// "Add All File(s) In Folder": every file with one extension in a folder tree.

#include "AddFolderTree.h"
#include "FileListHandlers.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"
#include "platform/seams/SettingsStore.h"
#include "window/CodeLocations.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/Services.h"
#include "window/WindowControls.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The labels of the handler's steps, as the error box shows them.
namespace label {
constexpr int AskExtension = 100;
constexpr int RememberExtension = 104;
constexpr int AskFolder = 106;
constexpr int RememberFolder = 334;
constexpr int ShowHourglass = 110;
constexpr int RestorePointer = 132;
} // namespace label

} // namespace

void FileListHandlers::addFolderTree()
{
    // Each step runs under its label; when a step yields no value, value_or gives the empty string
    // used below.
    HandlerTrap step(errorBox_, locations::AddFolderTree);
    SettingsStore& settings = services_.settings;

    // The box starts with the last extension used, or "txt" the first time.
    const QString extension = step(label::AskExtension, [&] {
                                  return services_.inputBox.ask(
                                      u"Enter file extension to load:"_s + u"\r\r"_s +
                                          u"(* for all files, txt for all txt files, doc for all doc files, etc.)"_s,
                                      window_.applicationTitle(), settings.read(u"Extension"_s, u"txt"_s));
                              }).value_or(QString());
    // An empty answer ends the handler before anything is asked or stored.
    if (extension.isEmpty())
        return;
    // The extension is stored before the folder is asked for, so it is kept even if the folder is
    // then cancelled.
    step(label::RememberExtension, [&] { settings.write(u"Extension"_s, extension); });

    const QString folder = step(label::AskFolder, [&] {
                               // The browser opens at the last folder chosen, or with no folder
                               // the first time.
                               return services_.folderBrowser.browse(u"Please select folder:"_s,
                                                                     settings.read(u"LastFolder"_s, QString()));
                           }).value_or(QString());
    if (folder.isEmpty())
        return;
    step(label::RememberFolder, [&] { settings.write(u"LastFolder"_s, folder); });

    // The hourglass shows while the folder tree is searched and is set back to the default pointer
    // once the search returns.
    step(label::ShowHourglass, [&] { window_.setMousePointer(pointers::Hourglass); });
    // "*" gives "*.*", every file; "txt" gives "*.txt".
    addFilesFromFolderTree(step, errorBox_, window_.fileList(), services_, folder, u"*."_s + extension);
    step(label::RestorePointer, [&] { window_.setMousePointer(pointers::Default); });
}

} // namespace glyphtally
