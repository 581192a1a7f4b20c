#include "CountRunHandlers.h"

#include "CodeLocations.h"
#include "ErrorReportBox.h"
#include "FileListModel.h"
#include "HandlerTrap.h"
#include "Messages.h"
#include "ResultsListModel.h"
#include "Services.h"
#include "WindowControls.h"
#include "counting/CountRun.h"
#include "counting/ExchangeSortOrder.h"
#include "counting/InputSource.h"
#include "platform/CodePageSettings.h"
#include "platform/TextEncoding.h"

#include <QDir>
#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The labels of the steps one branch of a run takes, as the error box shows them; 0 for a
// step the branch does not have.
struct BranchLabels
{
    int showFileCount; // as the progress bar's maximum
    int takeFileCount;
    // For each entry, in this order.
    int passEntry; // where the run lets events be handled before it reads the entry
    int takePath;
    int showCaption;
    int passCaption; // and once the caption names it
    int showHourglass;
    int read;
    int showProgress;
    int makeRows; // each file's in separate counts, the run's at its end in one count
};

struct RunLabels
{
    int testRunning;
    int markRunning;
    int testNoFiles;
    int tellNoFiles;
    int testOneCount;
    BranchLabels oneCount;
    int testSeparate;
    BranchLabels separate;
    // The end.
    int tellDone;
    int restorePointer;
    int resetProgress; // also the caption where resetCaption is 0
    int resetCaption;
    int enableResults;
    int clearRunning; // also after "No files added."
    bool doneFirst;   // "Done." before the window is at rest again, or after
};

constexpr RunLabels TextRunLabels{
    .testRunning = 106,
    .markRunning = 108,
    .testNoFiles = 110,
    .tellNoFiles = 202,
    .testOneCount = 112,
    .oneCount = {.showFileCount = 116,
                 .takeFileCount = 118,
                 .passEntry = 120,
                 .takePath = 122,
                 .showCaption = 124,
                 .passCaption = 126,
                 .showHourglass = 128,
                 .read = 130,
                 .showProgress = 140,
                 .makeRows = 150},
    .testSeparate = 152,
    .separate = {.showFileCount = 156,
                 .takeFileCount = 158,
                 .passEntry = 160,
                 .takePath = 162,
                 .showCaption = 164,
                 .passCaption = 166,
                 .showHourglass = 168,
                 .read = 170,
                 .showProgress = 180,
                 .makeRows = 188},
    .tellDone = 192,
    .restorePointer = 194,
    .resetProgress = 196,
    .resetCaption = 198,
    .enableResults = 200,
    .clearRunning = 204,
    .doneFirst = true,
};

// The word-processor run shows neither caption nor progress for its documents.
constexpr RunLabels WordRunLabels{
    .testRunning = 106,
    .markRunning = 108,
    .testNoFiles = 110,
    .tellNoFiles = 176,
    .testOneCount = 112,
    .oneCount = {.showFileCount = 0,
                 .takeFileCount = 116,
                 .passEntry = 118,
                 .takePath = 120,
                 .showCaption = 0,
                 .passCaption = 0,
                 .showHourglass = 122,
                 .read = 124,
                 .showProgress = 0,
                 .makeRows = 138},
    .testSeparate = 140,
    .separate = {.showFileCount = 0,
                 .takeFileCount = 144,
                 .passEntry = 146,
                 .takePath = 148,
                 .showCaption = 0,
                 .passCaption = 0,
                 .showHourglass = 150,
                 .read = 152,
                 .showProgress = 0,
                 .makeRows = 164},
    .tellDone = 168,
    .restorePointer = 170,
    .resetProgress = 172,
    .resetCaption = 0,
    .enableResults = 174,
    .clearRunning = 178,
    .doneFirst = false,
};

const RunLabels& labelsOf(CountRunKind kind)
{
    return kind == CountRunKind::TextFiles ? TextRunLabels : WordRunLabels;
}

const QString& locationOf(CountRunKind kind)
{
    return kind == CountRunKind::TextFiles ? locations::CountTextFiles : locations::CountWordDocuments;
}

// The unit, the normalization and case folding chosen in the results list's context menu,
// handed to the engine's run.
// TODO(lead): CountRunOptions does not take them yet; set them here once the engine does.
void handOverCountOptions(CountRunOptions& /*run*/, const WindowCountOptions& /*chosen*/)
{}

QString fileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QDir::separator()) + 1);
}

} // namespace

// One run going on: the engine's count on a thread of its own, reading the file list's
// entries as they stand when it reaches each, and posting what it tells to the interface
// thread.
class CountRunHandlers::Run final : public InputSource, public CountRunObserver
{
public:
    Run(CountRunHandlers& handlers, CountRunKind runKind, const BranchLabels& branchLabels, int fileCount,
        CountRunOptions options)
        : kind(runKind), labels(branchLabels), handlers_(handlers), entries_(handlers.window_.fileList()),
          fileCount_(fileCount), pauses_(static_cast<bool>(handlers.services_.countRunPause)),
          count_(std::move(options))
    {}
    ~Run() override { join(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void start()
    {
        thread_ = std::thread([this] { work(); });
    }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    const CountRunKind kind;
    const BranchLabels& labels;

    // On the run's thread, from here on.
    int entryCount() override { return fileCount_; }

    QString entryAt(int number) override
    {
        if (pauses_)
            post(true, [handlers = &handlers_, label = labels.passEntry] { handlers->pauseForTests(label); });
        return entries_.entryAt(number);
    }

    void fileStarted(int, const QString& path, const std::optional<FailureRecord>& entryFailure) override
    {
        post(entryFailure.has_value(),
             [handlers = &handlers_, path, entryFailure] { handlers->showFileStarted(path, entryFailure); });
    }

    void fileCounted(const CountedFile& file, const CharacterTally*) override
    {
        post(file.unreadable.has_value(), [handlers = &handlers_, number = file.number, failure = file.unreadable] {
            handlers->showFileCounted(number, failure);
        });
    }

    void tableOrdered(const FrequencyTable& table, const QString& file) override
    {
        post(false, [handlers = &handlers_, table, file] { handlers->showTable(table, file); });
    }

    void countFailed(const FailureRecord& failure) override
    {
        post(true, [handlers = &handlers_, failure] { handlers->showCountFailure(failure); });
    }

private:
    // An error box is modal: the run goes on once it is closed.
    void post(bool waitUntilShown, std::function<void()> event)
    {
        if (waitUntilShown)
            handlers_.events_.postAndWait(std::move(event));
        else
            handlers_.events_.post(std::move(event));
    }

    void work()
    {
        try {
            count_.run(*this, *this);
        } catch (const InterfaceThreadQueue::Closed&) {
            return;
        } catch (...) {
            try {
                countFailed(currentFailure(QString()));
            } catch (const InterfaceThreadQueue::Closed&) {
                return;
            }
        }
        try {
            post(false, [handlers = &handlers_, kind = kind] { handlers->endRun(kind); });
        } catch (const InterfaceThreadQueue::Closed&) {
        }
    }

    CountRunHandlers& handlers_;
    FileListModel& entries_;
    const int fileCount_;
    const bool pauses_;
    const CountRun count_;
    std::thread thread_;
};

CountRunHandlers::CountRunHandlers(WindowControls& window, Services& services, ErrorReportBox& errorBox)
    : window_(window), services_(services), errorBox_(errorBox)
{}

CountRunHandlers::~CountRunHandlers()
{
    events_.close();
    if (run_)
        run_->join();
}

void CountRunHandlers::countTextFiles()
{
    start(CountRunKind::TextFiles);
}

void CountRunHandlers::countWordDocuments()
{
    start(CountRunKind::Documents);
}

void CountRunHandlers::start(CountRunKind kind)
{
    const RunLabels& labels = labelsOf(kind);
    HandlerTrap step(errorBox_, locationOf(kind));
    FileListModel& fileList = window_.fileList();

    if (step(labels.testRunning, [&] { return window_.countRunFlag(); }).value_or(false))
        return;
    step(labels.markRunning, [&] { window_.setCountRunFlag(true); });
    if (step(labels.testNoFiles, [&] { return fileList.itemCount() == 0; }).value_or(false)) {
        step(labels.tellNoFiles, [&] { tell(services_.messages, window_.applicationTitle(), u"No files added."_s); });
        step(labels.clearRunning, [&] { window_.setCountRunFlag(false); });
        return;
    }

    std::optional<CountMode> mode;
    if (step(labels.testOneCount, [&] { return window_.oneCountSelected(); }).value_or(false))
        mode = CountMode::OneCountForAllFiles;
    else if (step(labels.testSeparate, [&] { return window_.separateCountsSelected(); }).value_or(false))
        mode = CountMode::SeparateCountsPerFile;
    if (!mode) {
        endRun(kind);
        return;
    }

    const BranchLabels& branch = *mode == CountMode::OneCountForAllFiles ? labels.oneCount : labels.separate;
    if (branch.showFileCount)
        step(branch.showFileCount, [&] { window_.progressBar().setProgressMaximum(fileList.itemCount()); });
    // Files added from here on are not counted; entries moved are read where they stand when
    // the run reaches them.
    const int fileCount = step(branch.takeFileCount, [&] { return fileList.itemCount(); }).value_or(0);

    CountRunOptions options{.kind = kind,
                            .mode = *mode,
                            .fileSystem = services_.fileSystem,
                            .makeReader = services_.makeDocumentReader,
                            .jobs = services_.countJobs > 0 ? services_.countJobs : QThread::idealThreadCount()};
    handOverCountOptions(options, window_.countOptions());
    if (kind == CountRunKind::TextFiles) {
        // Looked up once for the whole run; a page that is not known fails every file.
        try {
            options.encoding = std::make_shared<TextEncodingRule>(configuredTextEncoding(services_.settings));
        } catch (...) {
            options.encodingFailure = std::current_exception();
        }
    }
    run_ = std::make_unique<Run>(*this, kind, branch, fileCount, std::move(options));
    run_->start();
}

void CountRunHandlers::pauseForTests(int label)
{
    HandlerTrap step(errorBox_, locationOf(run_->kind));
    step(label, [&] { services_.countRunPause(); });
}

void CountRunHandlers::showFileStarted(const QString& path, const std::optional<FailureRecord>& entryFailure)
{
    const BranchLabels& labels = run_->labels;
    const QString& location = locationOf(run_->kind);
    HandlerTrap step(errorBox_, location);
    // An entry the list no longer has is read as an empty path.
    if (entryFailure)
        errorBox_.show(entryFailure->description, location, labels.takePath);
    if (labels.showCaption)
        step(labels.showCaption, [&] { window_.progressBar().setCaption(u"Processing: "_s + fileNameOfPath(path)); });
    if (labels.passCaption && services_.countRunPause)
        pauseForTests(labels.passCaption);
    step(labels.showHourglass, [&] { window_.setMousePointer(pointers::Hourglass); });
}

void CountRunHandlers::showFileCounted(int number, const std::optional<FailureRecord>& unreadable)
{
    const BranchLabels& labels = run_->labels;
    const QString& location = locationOf(run_->kind);
    // A file that cannot be read has counted as an empty text.
    if (unreadable)
        errorBox_.show(unreadable->description, location, labels.read);
    if (labels.showProgress) {
        HandlerTrap step(errorBox_, location);
        step(labels.showProgress, [&] { window_.progressBar().setProgressValue(number); });
    }
}

void CountRunHandlers::showTable(const FrequencyTable& table, const QString& file)
{
    HandlerTrap step(errorBox_, locationOf(run_->kind));
    step(run_->labels.makeRows, [&] {
        reportOrderingPasses(table, window_.progressBar());
        // Laid out for the option selected now, which may have changed since the run started.
        if (const std::optional<CountMode> mode = window_.countMode())
            window_.resultsList().appendTable(table, file, *mode);
    });
}

void CountRunHandlers::showCountFailure(const FailureRecord& failure)
{
    errorBox_.show(failure.description, locationOf(run_->kind), run_->labels.makeRows);
}

void CountRunHandlers::endRun(CountRunKind kind)
{
    const RunLabels& labels = labelsOf(kind);
    HandlerTrap step(errorBox_, locationOf(kind));
    const auto tellDone = [&] {
        step(labels.tellDone, [&] { tell(services_.messages, window_.applicationTitle(), u"Done."_s); });
    };

    if (labels.doneFirst)
        tellDone();
    step(labels.restorePointer, [&] { window_.setMousePointer(pointers::Default); });
    step(labels.resetProgress, [&] {
        window_.progressBar().setProgressValue(0);
        if (!labels.resetCaption)
            window_.progressBar().setCaption(u"Progress Bar"_s);
    });
    if (labels.resetCaption)
        step(labels.resetCaption, [&] { window_.progressBar().setCaption(u"Progress Bar"_s); });
    if (!labels.doneFirst)
        tellDone();
    step(labels.enableResults, [&] { window_.enableResultsList(); });
    step(labels.clearRunning, [&] { window_.setCountRunFlag(false); });

    if (run_) {
        run_->join();
        run_.reset();
    }
}

} // namespace glyphtally
