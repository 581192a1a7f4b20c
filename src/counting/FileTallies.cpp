#include "FileTallies.h"

#include "TextFileReader.h"
#include "core/HandlerTrap.h"
#include "documents/DocumentReader.h"
#include "platform/Failure.h"
#include "platform/TextEncoding.h"
#include "platform/seams/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace glyphtally {

namespace {

// Each chunk of a text file is joined to the next with CR, LF and a space; the line breaks
// never reach the counter, so of the joint only the space is counted.
constexpr char16_t ChunkJointSpace = u' ';

void tallyDocument(const FileTallyOptions& options, const QString& path, CharacterTally& tally)
{
    const std::unique_ptr<DocumentReader> reader = options.makeReader ? options.makeReader() : nullptr;
    if (!reader)
        throw Failure::cannotCreateObject();
    tally.add(reader->readDocument(path));
}

// The whole file on this thread, a failure kept as the run keeps it.
void tallyWholeFile(const FileTallyOptions& options, FileTally& file)
{
    file.tally.reset();
    file.failure.reset();
    try {
        if (options.kind == CountRunKind::Documents)
            tallyDocument(options, file.path, file.tally);
        else
            tallyTextFile(options.fileSystem, *options.encoding, file.path, file.tally);
    } catch (...) {
        file.failure = HandlerTrap::describeCurrentFailure();
        file.tally.reset();
        if (options.kind == CountRunKind::TextFiles)
            tallyUnreadableTextFile(file.tally);
    }
}

} // namespace

CharacterTally emptyTallyFor(CountRunKind kind)
{
    if (kind == CountRunKind::Documents)
        return CharacterTally{u'\r', u'\n', u'\a'};
    return CharacterTally{u'\r', u'\n'};
}

void tallyTextFile(FileSystem& fileSystem, const TextEncodingRule& encoding, const QString& path, CharacterTally& tally,
                   const std::function<void()>& afterChunk)
{
    tally.reset();
    readTextFileChunks(
        fileSystem, encoding, path,
        [&](const TextChunk& chunk) {
            chunk.addTo(tally);
            tally.addRun(ChunkJointSpace, 1);
            if (afterChunk)
                afterChunk();
        },
        [&] { tally.reset(); });
}

void tallyUnreadableTextFile(CharacterTally& tally)
{
    tally.reset();
    tally.addRun(ChunkJointSpace, 1);
}

namespace {

// One piece of work for a thread: a whole file, or one range of a large text file.
struct TallyTask
{
    int number = 0; // the file's, 1-based
    int range = -1; // -1: the whole file
    int rangeCount = 0;
    TextRanges ranges = TextRanges::None;
    std::int64_t start = 0;
    std::optional<std::int64_t> end; // none: to the end of the file
    FileTally* slot = nullptr;
    bool usable = true; // the range was read as the file's whole reading reads it
    bool done = false;
};

// Files counted on worker threads and handed on in list order by the calling thread, which
// plans the work, merges the ranges of a file in order and calls onFile. The tallies come
// from a small pool: a task takes one when it is handed out and gives it back once it has
// been handed on or merged, so no more than the pool's tallies are ever alive however many
// files and ranges there are.
class ParallelTallies
{
public:
    // More threads than this would only hold more tallies.
    static constexpr int MaxJobs = 64;

    ParallelTallies(const FileTallyOptions& options, const QStringList& paths,
                    const std::function<void(FileTally&)>& onFile)
        : options_(options), paths_(paths), onFile_(onFile), jobs_(std::clamp(options.jobs, 2, MaxJobs)),
          rangeBytes_(std::max<std::int64_t>(1, (options.rangeBytes + TextChunkLength - 1) / TextChunkLength) *
                      TextChunkLength)
    {
        // The file being merged keeps one; the rest keep every thread busy while finished
        // tasks wait for the ones before them.
        for (int k = 0; k < 2 * jobs_ + 1; ++k) {
            slots_.push_back(std::make_unique<FileTally>(FileTally{0, {}, emptyTallyFor(options.kind), {}}));
            free_.push_back(slots_.back().get());
        }
        for (int k = 0; k < jobs_; ++k)
            workers_.emplace_back([this] { work(); });
    }

    ~ParallelTallies()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        workReady_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    ParallelTallies(const ParallelTallies&) = delete;
    ParallelTallies& operator=(const ParallelTallies&) = delete;

    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!inFlight_.empty() && inFlight_.front().done) {
                const TallyTask task = inFlight_.front();
                inFlight_.pop_front();
                lock.unlock();
                finish(task);
                lock.lock();
            } else if (!free_.empty() && hasMoreWork()) {
                lock.unlock();
                TallyTask task = nextTask();
                task.slot = free_.back();
                free_.pop_back();
                lock.lock();
                inFlight_.push_back(task);
                pending_.push_back(&inFlight_.back());
                workReady_.notify_one();
            } else if (inFlight_.empty()) {
                return;
            } else {
                taskDone_.wait(lock, [this] { return inFlight_.front().done; });
            }
        }
    }

private:
    bool hasMoreWork() const { return rangesLeft_ > 0 || nextPath_ < paths_.size(); }

    // The next task in list order: the next range of the file being split, or the next
    // file, split when it is a large text file that can be read in ranges.
    TallyTask nextTask()
    {
        if (rangesLeft_ == 0) {
            planned_ = TallyTask{};
            planned_.number = static_cast<int>(++nextPath_);
            planRanges(paths_[nextPath_ - 1]);
            rangesLeft_ = std::max(planned_.rangeCount, 1);
        }
        TallyTask task = planned_;
        --rangesLeft_;
        if (task.rangeCount > 0) {
            task.range = task.rangeCount - 1 - rangesLeft_;
            task.start = task.range * rangeBytes_;
            if (rangesLeft_ > 0)
                task.end = task.start + rangeBytes_;
        }
        return task;
    }

    void planRanges(const QString& path)
    {
        if (options_.kind != CountRunKind::TextFiles)
            return;
        const std::optional<std::int64_t> size = options_.fileSystem.regularFileSize(path);
        if (!size || *size <= rangeBytes_)
            return;
        try {
            planned_.ranges = textRangesOf(options_.fileSystem, *options_.encoding, path);
        } catch (...) {
            return; // the whole file's reading tells what is wrong
        }
        if (planned_.ranges != TextRanges::None)
            planned_.rangeCount = static_cast<int>((*size + rangeBytes_ - 1) / rangeBytes_);
    }

    void work()
    {
        for (;;) {
            TallyTask* task = nullptr;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [this] { return stopping_ || !pending_.empty() || !urgent_.empty(); });
                if (stopping_)
                    return;
                std::deque<TallyTask*>& queue = urgent_.empty() ? pending_ : urgent_;
                task = queue.front();
                queue.pop_front();
            }
            perform(*task);
            {
                const std::lock_guard lock(mutex_);
                task->done = true;
            }
            taskDone_.notify_one();
        }
    }

    void perform(TallyTask& task)
    {
        FileTally& file = *task.slot;
        file.number = task.number;
        file.path = paths_[task.number - 1];
        if (task.range < 0) {
            tallyWholeFile(options_, file);
            return;
        }
        file.failure.reset();
        file.tally.reset();
        if (task.ranges == TextRanges::Utf8 && notUtf8_ == task.number) {
            task.usable = false; // another range found it is not
            return;
        }
        try {
            task.usable = readTextFileRange(options_.fileSystem, *options_.encoding, task.ranges, file.path, task.start,
                                            task.end, [&](const TextChunk& chunk) {
                                                chunk.addTo(file.tally);
                                                file.tally.addRun(ChunkJointSpace, 1);
                                            });
        } catch (...) {
            task.usable = false; // the whole file's reading tells what is wrong
        }
        if (!task.usable && task.ranges == TextRanges::Utf8)
            notUtf8_ = task.number;
    }

    // On the calling thread, in list order.
    void finish(const TallyTask& task)
    {
        FileTally* file = task.slot;
        if (task.range > 0) {
            merged_->usable = merged_->usable && task.usable;
            if (merged_->usable)
                merged_->slot->tally.merge(task.slot->tally);
            release(task.slot);
            file = merged_->slot;
        } else if (task.range == 0) {
            merged_ = task;
        }
        if (task.range >= 0 && task.range < task.rangeCount - 1)
            return;
        if (task.range >= 0 && !merged_->usable)
            tallyAgain(task, *file);
        merged_.reset();
        onFile_(*file);
        release(file);
    }

    // A file that turned out not to be UTF-8 is read in its fallback page, in ranges again
    // where that page is single-byte. These ranges go before everything else and use slots
    // of their own, as the pool may be held by later files waiting for this one.
    void tallyAgain(const TallyTask& first, FileTally& file)
    {
        if (first.ranges != TextRanges::Utf8 || !options_.encoding->page().isSingleByte()) {
            tallyWholeFile(options_, file);
            return;
        }
        std::vector<FileTally> ownSlots(static_cast<std::size_t>(jobs_),
                                        FileTally{0, {}, emptyTallyFor(CountRunKind::TextFiles), {}});
        std::deque<TallyTask> ranges;
        bool usable = true;
        file.tally.reset();
        std::unique_lock lock(mutex_);
        for (int next = 0, merged = 0; merged < first.rangeCount;) {
            if (next < first.rangeCount && next - merged < jobs_) {
                TallyTask task = first;
                task.ranges = TextRanges::SingleByte;
                task.range = next;
                task.start = next * rangeBytes_;
                task.end = next + 1 < first.rangeCount ? std::optional(task.start + rangeBytes_) : std::nullopt;
                task.slot = ownSlots.data() + next++ % jobs_;
                task.usable = true;
                task.done = false;
                ranges.push_back(task);
                urgent_.push_back(&ranges.back());
                workReady_.notify_one();
                continue;
            }
            taskDone_.wait(lock, [&ranges] { return ranges.front().done; });
            usable = usable && ranges.front().usable;
            if (usable)
                file.tally.merge(ranges.front().slot->tally);
            ranges.pop_front();
            ++merged;
        }
        lock.unlock();
        if (!usable)
            tallyWholeFile(options_, file); // the file changed while it was read
    }

    void release(FileTally* slot)
    {
        slot->tally.reset();
        free_.push_back(slot);
    }

    const FileTallyOptions& options_;
    const QStringList& paths_;
    const std::function<void(FileTally&)>& onFile_;
    const int jobs_;
    const std::int64_t rangeBytes_;

    // The calling thread's own.
    std::vector<std::unique_ptr<FileTally>> slots_;
    std::vector<FileTally*> free_;
    qsizetype nextPath_ = 0;
    TallyTask planned_;
    int rangesLeft_ = 0;
    std::optional<TallyTask> merged_; // the first range of the file being merged, with its slot

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable taskDone_;
    std::deque<TallyTask> inFlight_; // handed out, in list order
    std::deque<TallyTask*> pending_; // not yet taken by a thread
    std::deque<TallyTask*> urgent_;  // taken before the pending ones
    std::atomic<int> notUtf8_ = 0;   // a file being read in ranges that is not UTF-8
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace

void tallyFiles(const FileTallyOptions& options, const QStringList& paths,
                const std::function<void(FileTally&)>& onFile)
{
    if (options.jobs > 1 && !paths.isEmpty()) {
        ParallelTallies(options, paths, onFile).run();
        return;
    }
    FileTally file{0, {}, emptyTallyFor(options.kind), {}};
    for (qsizetype k = 0; k < paths.size(); ++k) {
        file.number = static_cast<int>(k + 1);
        file.path = paths[k];
        tallyWholeFile(options, file);
        onFile(file);
    }
}

} // namespace glyphtally
