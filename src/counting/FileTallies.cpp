#include "FileTallies.h"

#include "ExchangeSortOrder.h"
#include "TextFileReader.h"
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

// The whole file on this thread, a failure kept as the run keeps it. opened, if any, is the
// text file already opened for reading.
void tallyWholeFile(const FileTallyOptions& options, FileTally& file, std::unique_ptr<ByteReader> opened = {})
{
    file.tally.reset();
    file.failure.reset();
    try {
        if (options.kind == CountRunKind::Documents)
            tallyDocument(options, file.path, file.tally);
        else if (options.encodingFailure)
            std::rethrow_exception(options.encodingFailure);
        else
            tallyTextFile(options.fileSystem, *options.encoding, file.path, file.tally, {}, std::move(opened));
    } catch (...) {
        file.failure = currentFailure(file.path);
        file.tally.reset();
        if (options.kind == CountRunKind::TextFiles)
            tallyUnreadableTextFile(file.tally);
    }
}

// The file's rows for separate counts, if they are asked for. The text keeps its room from
// the slot's file before, so that most files write their rows without an allocation.
void writeRowsIfAsked(const FileTallyOptions& options, FileTally& file)
{
    if (!options.orderTables && !options.writeRows) {
        file.rows.reset();
        return;
    }
    if (!file.rows)
        file.rows.emplace();
    file.rows->text.resize(0);
    file.rows->failure.reset();
    try {
        file.rows->table = sortByCount(file.tally);
        if (options.writeRows)
            options.writeRows(file.rows->table, file.path, file.rows->text);
    } catch (...) {
        file.rows->table = {};
        file.rows->text.resize(0);
        file.rows->failure = currentFailure(file.path);
    }
}

// Takes entry number from the source as the file's path; an entry the source no longer has
// is read as an empty path, its failure kept.
void takeEntry(InputSource& source, int number, FileTally& file)
{
    file.number = number;
    file.entryFailure.reset();
    try {
        file.path = source.entryAt(number);
    } catch (const Failure&) {
        file.path.clear();
        file.entryFailure = currentFailure(QString());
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
                   const std::function<void()>& afterChunk, std::unique_ptr<ByteReader> opened)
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
        [&] { tally.reset(); }, std::move(opened));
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
    FileTally* slot = nullptr;
    bool done = false;
    // A whole file: found large and to be read in ranges of this kind (not read yet).
    TextRanges splitAs = TextRanges::None;
    std::int64_t size = 0;
    // A range.
    bool isRange = false;
    TextRanges ranges = TextRanges::None;
    std::int64_t start = 0;
    std::optional<std::int64_t> end; // none: to the end of the file
    bool usable = true;              // read as the file's whole reading reads it
};

// Files counted on worker threads and handed on in list order by the calling thread. Each
// file is one task; a thread that finds a large text file that can be read in ranges
// leaves it to the calling thread, which, when the file's turn comes, has its ranges
// counted before everything else and merges them in order.
//
// The tallies come from a small pool: a file takes one when it is handed out and gives it
// back once it has been handed on, and the ranges of the one file being split have a slot
// per thread, so no more tallies are alive however many files and ranges there are. Files
// are handed out and on a few at a time, so that no thread wakes for each one.
class ParallelTallies
{
public:
    // More threads than this would only hold more tallies.
    static constexpr int MaxJobs = 64;

    ParallelTallies(const FileTallyOptions& options, InputSource& source, int count,
                    const std::function<void(const FileTally&)>& onReached,
                    const std::function<void(FileTally&)>& onFile)
        : options_(options), source_(source), count_(count), onReached_(onReached), onFile_(onFile),
          jobs_(std::clamp(options.jobs, 2, MaxJobs)),
          rangeBytes_(std::max<std::int64_t>(1, (options.rangeBytes + TextChunkLength - 1) / TextChunkLength) *
                      TextChunkLength)
    {
        const int poolSize = 2 * jobs_ + 1 + std::min(2 * jobs_, 16);
        batch_ = (poolSize - jobs_) / 2;
        for (int k = 0; k < poolSize; ++k) {
            slots_.push_back(std::make_unique<FileTally>(FileTally{0, {}, emptyTallyFor(options.kind), {}, {}, {}}));
            free_.push_back(slots_.back().get());
        }
        for (int k = 1; k < jobs_; ++k) // and the calling thread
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
            if (!inFlight_.empty() && inFlight_.front().number > reached_) {
                reached_ = inFlight_.front().number;
                const FileTally& head = *inFlight_.front().slot;
                lock.unlock();
                if (onReached_)
                    onReached_(head);
                lock.lock();
            } else if (!inFlight_.empty() && inFlight_.front().done) {
                const TallyTask task = inFlight_.front();
                inFlight_.pop_front();
                --doneCount_;
                lock.unlock();
                finish(task);
                lock.lock();
            } else if (nextEntry_ < count_ && (std::ssize(free_) >= batch_ || inFlight_.empty())) {
                handOutBatch(lock);
            } else if (!pending_.empty()) {
                performHere(pending_, lock);
                ++doneCount_;
            } else if (inFlight_.empty()) {
                return;
            } else {
                taskDone_.wait(lock, [this] { return mayHandOn(); });
            }
        }
    }

private:
    // Takes slots for the next entries, asks the source for them with the lock released (it
    // may take its time), and hands them out.
    void handOutBatch(std::unique_lock<std::mutex>& lock)
    {
        std::vector<FileTally*> batch;
        while (!free_.empty() && nextEntry_ + static_cast<int>(batch.size()) < count_) {
            batch.push_back(free_.back());
            free_.pop_back();
        }
        lock.unlock();
        for (FileTally* slot : batch)
            takeEntry(source_, ++nextEntry_, *slot);
        lock.lock();
        for (FileTally* slot : batch) {
            TallyTask task;
            task.number = slot->number;
            task.slot = slot;
            inFlight_.push_back(task);
            pending_.push_back(&inFlight_.back());
        }
        workReady_.notify_all();
    }

    // The calling thread counts too rather than wait: one thread fewer to switch between.
    void performHere(std::deque<TallyTask*>& queue, std::unique_lock<std::mutex>& lock)
    {
        TallyTask& task = *queue.front();
        queue.pop_front();
        lock.unlock();
        perform(task);
        lock.lock();
        task.done = true;
    }

    // The calling thread has files to hand on, and either several of them or threads that
    // are about to need more work.
    bool mayHandOn() const
    {
        return !inFlight_.empty() && inFlight_.front().done && (pending_.empty() || doneCount_ >= batch_);
    }

    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            workReady_.wait(lock, [this] { return stopping_ || !pending_.empty() || !urgent_.empty(); });
            if (stopping_)
                return;
            std::deque<TallyTask*>& queue = urgent_.empty() ? pending_ : urgent_;
            TallyTask& task = *queue.front();
            queue.pop_front();
            if (pending_.empty() && mayHandOn())
                taskDone_.notify_one(); // more files to hand out, while this thread is busy
            lock.unlock();
            perform(task);
            lock.lock();
            task.done = true;
            if (task.isRange) {
                taskDone_.notify_one();
            } else {
                ++doneCount_;
                if (mayHandOn())
                    taskDone_.notify_one();
            }
        }
    }

    void perform(TallyTask& task)
    {
        FileTally& file = *task.slot;
        if (task.isRange) {
            performRange(task);
            return;
        }
        file.failure.reset();
        std::unique_ptr<ByteReader> opened;
        task.splitAs = rangesFor(file.path, opened, task.size);
        if (task.splitAs == TextRanges::None) {
            tallyWholeFile(options_, file, std::move(opened));
            writeRowsIfAsked(options_, file);
        }
    }

    // How a text file larger than a range can be read in ranges, if it can; one to be read
    // whole is left open in opened (its size comes with opening it).
    TextRanges rangesFor(const QString& path, std::unique_ptr<ByteReader>& opened, std::int64_t& size) const
    {
        if (options_.kind != CountRunKind::TextFiles || !options_.encoding)
            return TextRanges::None;
        try {
            opened = options_.fileSystem.openForReading(path);
        } catch (...) {
            return TextRanges::None; // the whole file's reading tells what is wrong
        }
        const std::optional<std::int64_t> known = opened->regularFileSize();
        if (!known || *known <= rangeBytes_)
            return TextRanges::None;
        size = *known;
        TextRanges ranges = TextRanges::None;
        try {
            ranges = textRangesOf(options_.fileSystem, *options_.encoding, path);
        } catch (...) {
            // the whole file's reading tells what is wrong
        }
        if (ranges != TextRanges::None)
            opened.reset();
        return ranges;
    }

    void performRange(TallyTask& task)
    {
        FileTally& range = *task.slot;
        range.failure.reset();
        range.tally.reset();
        if (abandoned_) {
            task.usable = false; // another range found it is not UTF-8
            return;
        }
        try {
            task.usable = readTextFileRange(options_.fileSystem, *options_.encoding, task.ranges, range.path,
                                            task.start, task.end, [&](const TextChunk& chunk) {
                                                chunk.addTo(range.tally);
                                                range.tally.addRun(ChunkJointSpace, 1);
                                            });
        } catch (...) {
            task.usable = false; // the whole file's reading tells what is wrong
        }
        if (!task.usable)
            abandoned_ = true;
    }

    // On the calling thread, in list order.
    void finish(const TallyTask& task)
    {
        if (task.splitAs != TextRanges::None) {
            tallyInRanges(*task.slot, task.splitAs, task.size);
            writeRowsIfAsked(options_, *task.slot);
        }
        onFile_(*task.slot);
        task.slot->tally.reset();
        free_.push_back(task.slot);
    }

    // Counts the file's ranges before everything else, on slots of their own (the pool may
    // be held by later files waiting for this one), two per thread so that each has its
    // next range at hand, and merges them in order. A file that is not UTF-8 after all is
    // read in its fallback page, in ranges again where that page is single-byte.
    void tallyInRanges(FileTally& file, TextRanges ranges, std::int64_t size)
    {
        const int rangeCount = static_cast<int>((size + rangeBytes_ - 1) / rangeBytes_);
        if (rangeSlots_.empty()) {
            rangeSlots_.reserve(static_cast<std::size_t>(2 * jobs_));
            for (int k = 0; k < 2 * jobs_; ++k)
                rangeSlots_.push_back(FileTally{0, {}, emptyTallyFor(options_.kind), {}, {}, {}});
        }
        abandoned_ = false;
        std::deque<TallyTask>& tasks = rangeTasks_;
        tasks.clear();
        bool usable = true;
        file.tally.reset();
        std::unique_lock lock(mutex_);
        for (int next = 0, merged = 0; merged < rangeCount;) {
            if (next < rangeCount && next - merged < 2 * jobs_) {
                TallyTask task;
                task.number = file.number;
                task.slot = rangeSlots_.data() + next % (2 * jobs_);
                task.slot->number = file.number;
                task.slot->path = file.path;
                task.isRange = true;
                task.ranges = ranges;
                task.start = next * rangeBytes_;
                if (++next < rangeCount)
                    task.end = task.start + rangeBytes_;
                tasks.push_back(task);
                urgent_.push_back(&tasks.back());
                workReady_.notify_one();
                continue;
            }
            if (!tasks.front().done && !urgent_.empty()) {
                performHere(urgent_, lock);
                continue;
            }
            taskDone_.wait(lock, [&tasks] { return tasks.front().done; });
            usable = usable && tasks.front().usable;
            if (usable)
                file.tally.merge(tasks.front().slot->tally);
            tasks.pop_front();
            ++merged;
        }
        lock.unlock();
        if (usable)
            return;
        if (ranges == TextRanges::Utf8 && options_.encoding->page().isSingleByte())
            tallyInRanges(file, TextRanges::SingleByte, size);
        else
            tallyWholeFile(options_, file); // a multi-byte fallback page, or the file changed
    }

    const FileTallyOptions& options_;
    InputSource& source_;
    const int count_;
    const std::function<void(const FileTally&)>& onReached_;
    const std::function<void(FileTally&)>& onFile_;
    const int jobs_;
    const std::int64_t rangeBytes_;
    // Files handed out and handed on a few at a time, so that no thread wakes for each file.
    std::ptrdiff_t batch_ = 1;

    // The calling thread's own.
    std::vector<std::unique_ptr<FileTally>> slots_;
    std::vector<FileTally*> free_;
    std::vector<FileTally> rangeSlots_;
    int nextEntry_ = 0; // entries taken from the source
    int reached_ = 0;   // files told to onReached

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable taskDone_;
    std::deque<TallyTask> inFlight_;      // files handed out, in list order
    std::ptrdiff_t doneCount_ = 0;        // of them finished
    std::deque<TallyTask*> pending_;      // files no thread has taken yet
    std::deque<TallyTask*> urgent_;       // ranges, taken before the files
    std::deque<TallyTask> rangeTasks_;    // of the file being split; outlive a failure there
    std::atomic<bool> abandoned_ = false; // a range found its file not UTF-8, or failed
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace

void tallyFiles(const FileTallyOptions& options, InputSource& source,
                const std::function<void(const FileTally&)>& onReached, const std::function<void(FileTally&)>& onFile)
{
    const int count = source.entryCount();
    if (options.jobs > 1 && count > 0) {
        ParallelTallies(options, source, count, onReached, onFile).run();
        return;
    }
    FileTally file{0, {}, emptyTallyFor(options.kind), {}, {}, {}};
    for (int number = 1; number <= count; ++number) {
        takeEntry(source, number, file);
        if (onReached)
            onReached(file);
        tallyWholeFile(options, file);
        writeRowsIfAsked(options, file);
        onFile(file);
    }
}

void tallyFiles(const FileTallyOptions& options, const QStringList& paths,
                const std::function<void(FileTally&)>& onFile)
{
    PathList list(paths);
    tallyFiles(options, list, {}, onFile);
}

} // namespace glyphtally
