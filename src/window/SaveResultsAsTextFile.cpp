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

// The labels of the handler's steps, as the error box shows them.
namespace label {
constexpr int ClearFileName = 106;
constexpr int SetTitle = 110;
constexpr int SetFilter = 112;
constexpr int ShowDialog = 114;
constexpr int TakeFileName = 116;
constexpr int TestFileExists = 120;
constexpr int AskOverwrite = 122;
constexpr int ShowHourglass = 128;
constexpr int OpenFile = 130;
constexpr int TakeRowCount = 132;
constexpr int PassRow = 134;
constexpr int WriteSeparateCountsRow = 138;
constexpr int WriteOneCountRow = 142;
constexpr int CloseFile = 146;
constexpr int RestorePointer = 148;
} // namespace label

// One line of the results text file: three cells in separate counts, two in one count over
// all files, then those of the columns a person added.
QString resultsFileLine(const ResultsListModel& results, int number, CountMode mode)
{
    QString line;
    appendResultsFileLine(line, results.row(number), results.columnsFor(mode));
    return line;
}

} // namespace

void OutputHandlers::saveTextFile()
{
    HandlerTrap step(errorBox_, locations::SaveTextFile);

    FileDialogRequest dialog;
    step(label::ClearFileName, [&] { dialog.fileName.clear(); });
    step(label::SetTitle, [&] { dialog.title = u"Save List"_s; });
    step(label::SetFilter, [&] { dialog.filter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s; });
    // The dialog asks nothing before a file is replaced: the handler asks itself.
    step(label::ShowDialog, [&] { dialog.fileName = services_.fileDialogs.showSave(dialog); });
    // The name is used exactly as chosen: no extension is added.
    const QString name = step(label::TakeFileName, [&] { return dialog.fileName; }).value_or(QString());
    if (name.isEmpty()) // [118] cancelled
        return;

    bool replace = true; // [124]
    if (step(label::TestFileExists, [&] { return fileExists(services_.fileSystem, name); }).value_or(false)) {
        replace = step(label::AskOverwrite, [&] {
                      return askYesNo(services_.messages, window_.applicationTitle(),
                                      u"Are you sure you wish to overwrite "_s + name + u" ?"_s);
                  }).value_or(false);
    }
    if (!replace) // [126]
        return;

    step(label::ShowHourglass, [&] { window_.setMousePointer(pointers::Hourglass); });
    ResultsTextFile file;
    const bool opened =
        step(label::OpenFile, [&] { file.open(services_.fileSystem, configuredCodePage(services_.settings), name); });
    ResultsListModel& results = window_.resultsList();
    // A file that could not be opened has been reported once; every row would only fail again.
    const int rows = opened ? step(label::TakeRowCount, [&] { return results.itemCount(); }).value_or(0) : 0;
    for (int r = 1; r <= rows; ++r) {
        step(label::PassRow, [&] { services_.eventLoop.yield(); });
        // [136, 140] The mode is read for every row, as it may change while we yield.
        if (window_.separateCountsSelected())
            step(label::WriteSeparateCountsRow,
                 [&] { file.writeLine(resultsFileLine(results, r, CountMode::SeparateCountsPerFile)); });
        else if (window_.oneCountSelected())
            step(label::WriteOneCountRow,
                 [&] { file.writeLine(resultsFileLine(results, r, CountMode::OneCountForAllFiles)); });
    }
    step(label::CloseFile, [&] { file.close(); });
    step(label::RestorePointer, [&] { window_.setMousePointer(pointers::Default); });
}

} // namespace glyphtally
