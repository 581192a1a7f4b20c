#include "OutputHandlers.h"

#include "output/ResultsFileLine.h"
#include "output/ResultsTextFile.h"
#include "platform/CodePageSettings.h"
#include "platform/PathChecks.h"
#include "platform/seams/Desktop.h"
#include "platform/seams/FileDialogs.h"
#include "window/CodeLocations.h"
#include "window/HandlerTrap.h"
#include "window/Messages.h"
#include "window/ResultsListModel.h"
#include "window/Services.h"
#include "window/WindowControls.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// OFN_READONLY + OFN_ALLOWMULTISELECT + OFN_EXPLORER + OFN_LONGNAMES: no overwrite prompt of
// the dialog's own, the handler asks itself.
constexpr int SaveDialogFlags = 2621953;

// One line of the results text file: three cells in separate counts, two in one count over
// all files.
QString resultsFileLine(const ResultRow& row, CountMode mode)
{
    QString line;
    appendResultsFileLine(line, row, mode);
    return line;
}

} // namespace

void OutputHandlers::saveTextFile()
{
    HandlerTrap step(errorBox_, locations::SaveTextFile);

    FileDialogRequest dialog;
    step(106, [&] { dialog.fileName.clear(); });
    step(108, [&] { dialog.flags = SaveDialogFlags; });
    step(110, [&] { dialog.title = u"Save List"_s; });
    step(112, [&] { dialog.filter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s; });
    step(114, [&] { dialog.fileName = services_.fileDialogs.showSave(dialog); });
    // The name is used exactly as chosen: no extension is added.
    const QString name = step(116, [&] { return dialog.fileName; }).value_or(QString());
    if (name.isEmpty()) // [118] cancelled
        return;

    bool replace = true; // [124]
    if (step(120, [&] { return fileExists(services_.fileSystem, name); }).value_or(false)) {
        replace = step(122, [&] {
                      return askYesNo(services_.messages, window_.applicationTitle(),
                                      u"Are you sure you wish to overwrite "_s + name + u" ?"_s);
                  }).value_or(false);
    }
    if (!replace) // [126]
        return;

    step(128, [&] { window_.setMousePointer(pointers::Hourglass); });
    ResultsTextFile file;
    const bool opened =
        step(130, [&] { file.open(services_.fileSystem, configuredCodePage(services_.settings), name); });
    ResultsListModel& results = window_.resultsList();
    // A file that could not be opened has been reported once; every row would only fail again.
    const int rows = opened ? step(132, [&] { return results.itemCount(); }).value_or(0) : 0;
    for (int r = 1; r <= rows; ++r) {
        step(134, [&] { services_.eventLoop.yield(); });
        // [136, 140] The mode is read for every row, as it may change while we yield.
        if (window_.separateCountsSelected())
            step(138, [&] { file.writeLine(resultsFileLine(results.row(r), CountMode::SeparateCountsPerFile)); });
        else if (window_.oneCountSelected())
            step(142, [&] { file.writeLine(resultsFileLine(results.row(r), CountMode::OneCountForAllFiles)); });
    }
    step(146, [&] { file.close(); });
    step(148, [&] { window_.setMousePointer(pointers::Default); });
}

} // namespace glyphtally
