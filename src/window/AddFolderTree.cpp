#include "AddFolderTree.h"

#include "filelist/FolderWalk.h"
#include "platform/AnsiCodePage.h"
#include "platform/CodePageSettings.h"
#include "platform/seams/Desktop.h"
#include "window/CodeLocations.h"
#include "window/ErrorReportBox.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"
#include "window/PacedYield.h"
#include "window/Services.h"

#include <QDir>

#include <optional>

namespace glyphtally {

namespace {

// The walk's files as entries of the list, its failures as error boxes.
class FileListEntries final : public FolderWalkObserver
{
public:
    FileListEntries(HandlerTrap& callerStep, ErrorReportBox& errorBox, FileListModel& fileList, EventLoop& eventLoop)
        : callerStep_(callerStep), errorBox_(errorBox), fileList_(fileList), eventLoop_(eventLoop)
    {}

    void fileFound(const QString& path) override { fileList_.addItem(path); }

    void stepFailed(const FolderWalkFailure& failure) override
    {
        if (failure.stage == FolderWalkFailure::Stage::SubFolders)
            errorBox_.show(failure.failure.description, locations::SubFolderWalk, failure.label);
        else
            callerStep_.failed(failure.label);
    }

    void pace() override
    {
        if (pacedYield_)
            (*pacedYield_)();
        else
            eventLoop_.yield();
    }

    // From now on the events are handled only every few milliseconds: a tree of many
    // thousand files must not hold the window still while they join, nor spend its time
    // handling events.
    void paceByTime() { pacedYield_.emplace(eventLoop_); }

private:
    HandlerTrap& callerStep_;
    ErrorReportBox& errorBox_;
    FileListModel& fileList_;
    EventLoop& eventLoop_;
    std::optional<PacedYield> pacedYield_;
};

} // namespace

void addFilesFromFolderTree(HandlerTrap& step, ErrorReportBox& errorBox, FileListModel& fileList, Services& services,
                            const QString& folder, const QString& pattern)
{
    FileListEntries entries(step, errorBox, fileList, services.eventLoop);
    // A root comes with its separator and so stands here with two; the walk takes the
    // entries built from it back to one.
    QStringList folders{folder + QDir::separator()};
    step(walklabels::WalkSubFolders, [&] {
        folders = subFolderTree(services.fileSystem, configuredCodePage(services.settings), folders.front(), entries);
    });
    entries.paceByTime();
    filesOfFolders(services.fileSystem, folders, pattern, entries);
}

} // namespace glyphtally
