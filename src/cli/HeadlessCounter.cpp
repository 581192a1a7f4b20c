#include "HeadlessCounter.h"

#include "CodePageSetting.h"
#include "CountInputs.h"
#include "CountOutput.h"
#include "CountedRows.h"
#include "CounterOptions.h"
#include "CounterReport.h"
#include "PartialCount.h"
#include "counting/CountRun.h"
#include "counting/InputSource.h"
#include "documents/NativeDocumentReader.h"
#include "platform/AnsiCodePage.h"
#include "platform/CodePageSettings.h"
#include "platform/Failure.h"
#include "platform/FailureRecord.h"
#include "platform/TextEncoding.h"
#include "platform/native/IniSettingsStore.h"
#include "platform/native/PosixFileSystem.h"

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Ends a run early with its exit status, once the reason has been told.
struct ExitStatus
{
    int code;
};

constexpr int Failed = 1;
constexpr int UsageError = 2;

[[noreturn]] void usageError(const QString& message)
{
    printError(message);
    printUsageHint();
    throw ExitStatus{UsageError};
}

// How a count reads its files, from the command line and the settings.
struct CountPages
{
    AnsiCodePage codePage;
    std::optional<TextEncodingRule> textRule;
    std::optional<AnsiCodePage> documentPage;

    PartialCountKind kindOf(const CounterOptions& options) const
    {
        return {options.word ? CountRunKind::Documents : CountRunKind::TextFiles,
                options.separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles, codePage.name(),
                textRule && textRule->readsByContent(), textRule ? textRule->page().name() : documentPage->name()};
    }
};

// A bad page on the command line is a usage error; a bad setting needs mending where it is
// kept.
CountPages countPages(SettingsStore& settings, const CounterOptions& options)
{
    const auto settingError = [](const QString& key) {
        printSettingFailure(key);
        return ExitStatus{Failed};
    };
    std::optional<AnsiCodePage> codePage;
    try {
        codePage.emplace(configuredCodePage(settings));
    } catch (const Failure& failure) {
        if (options.codePage)
            usageError(failure.description());
        throw settingError(u"CodePage"_s);
    }
    // Only the fallback page can still be unknown.
    try {
        if (options.word)
            return {*codePage, std::nullopt, configuredEightBitCodePage(settings)};
        return {*codePage, configuredTextEncoding(settings), std::nullopt};
    } catch (const Failure&) {
        throw settingError(u"FallbackCodePage"_s);
    }
}

// JSON is UTF-8 whatever is asked; tsv and csv take the encoding named on the command
// line, else the code page.
AnsiCodePage rowsEncoding(const CounterOptions& options, const QString& codePage)
{
    const ResultsFormat format = options.format.value_or(ResultsFormat::Tsv);
    std::optional<AnsiCodePage> encoding;
    try {
        encoding.emplace(options.encoding ? *options.encoding : format == ResultsFormat::Json ? u"UTF-8"_s : codePage);
    } catch (const Failure& failure) {
        usageError(failure.description());
    }
    if (format == ResultsFormat::Json && !encoding->isUtf8())
        usageError(u"JSON is always written in UTF-8; --encoding "_s + *options.encoding +
                   u" cannot be used with it"_s);
    return *encoding;
}

void refuseOutputAmongInputs(FileSystem& fileSystem, const QStringList& inputs, const std::optional<QString>& output,
                             const QString& what)
{
    if (!output)
        return;
    if (const auto input = inputThatIsTheOutput(fileSystem, inputs, *output)) {
        usageError(*output + u": the output file is one of the inputs ("_s + *input + u"); nothing was "_s + what);
    }
}

void refuseEmptyCount(int fileCount)
{
    if (fileCount == 0) {
        printError(u"No files added."_s);
        throw ExitStatus{Failed};
    }
}

// Delivers a finished count's output, unless the count failed: rows that stand in for the
// true ones would mislead, so an older output file stays as it was.
int deliver(CountOutput& output, const CounterReport& report)
{
    if (report.countHasFailed())
        return Failed;
    output.commit();
    return report.anyFailed() ? Failed : 0;
}

// The run of a command, its early ends and output failures turned into exit statuses.
template <typename Run> int exitStatusOf(Run&& run)
{
    try {
        return run();
    } catch (const ExitStatus& exit) {
        return exit.code;
    } catch (const OutputFailure& failure) {
        printError(failure.message);
        return Failed;
    } catch (...) {
        printError(describeCurrentFailure());
        return Failed;
    }
}

// Each file's tally handed on as it comes, for a partial count.
class TallyHandOver final : public CountRunObserver
{
public:
    explicit TallyHandOver(CountConsumer& consumer) : consumer_(consumer) {}
    void fileCounted(const CountedFile& file, const CharacterTally* tally) override
    {
        consumer_.addFile(file);
        consumer_.addTally(*tally);
    }

private:
    CountConsumer& consumer_;
};

// The files and tallies of partial counts made into rows, as the run that counted all their
// files makes them.
class MergedTallies final : public CountConsumer
{
public:
    MergedTallies(CountedRows& rows, TableOrdering& ordering) : rows_(rows), ordering_(ordering) {}
    void addFile(const CountedFile& file) override
    {
        rows_.fileCounted(file, nullptr);
        lastPath_ = file.path;
    }
    void addTally(const CharacterTally& tally) override { ordering_.addTally(tally, lastPath_); }
    void finish() override { ordering_.finish(); }

private:
    CountedRows& rows_;
    TableOrdering& ordering_;
    QString lastPath_;
};

// Counts the files as the window's runs count them, telling observer.
void countInOrder(const QStringList& files, const CountPages& pages, const CounterOptions& options,
                  FileSystem& fileSystem, CountRunObserver& observer, bool ordersTables, FileRowsWriter writeRows)
{
    const AnsiCodePage documentPage = pages.documentPage.value_or(AnsiCodePage());
    CountRunOptions run{.kind = options.word ? CountRunKind::Documents : CountRunKind::TextFiles,
                        .mode = options.separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles,
                        .fileSystem = fileSystem,
                        .encoding = pages.textRule ? std::make_shared<TextEncodingRule>(*pages.textRule) : nullptr,
                        .makeReader = [documentPage] { return std::make_unique<NativeDocumentReader>(documentPage); },
                        .jobs = options.jobs,
                        .ordersTables = ordersTables,
                        .writeRows = std::move(writeRows)};
    if (options.rangeBytes)
        run.rangeBytes = *options.rangeBytes;
    PathList list(files);
    CountRun(std::move(run)).run(list, observer);
}

int countFiles(const CounterOptions& options)
{
    IniSettingsStore userSettings;
    CodePageSetting settings(userSettings, options.codePage);
    const CountPages pages = countPages(settings, options);
    const PartialCountKind kind = pages.kindOf(options);
    const std::optional<AnsiCodePage> encoding =
        options.partial ? std::nullopt : std::optional(rowsEncoding(options, kind.codePage));

    CounterReport report;
    PosixFileSystem fileSystem;
    const QStringList files = filesToCount(options.paths, fileSystem, pages.codePage, report);
    // A shard may be an empty folder; the merge tells when all of them are.
    if (!options.partial)
        refuseEmptyCount(static_cast<int>(files.size()));
    refuseOutputAmongInputs(fileSystem, files, options.output, u"counted or written"_s);

    if (options.partial) {
        const std::unique_ptr<CountOutput> output = CountOutput::streamed(fileSystem, options.output);
        PartialCountWriter partial(kind, emptyTallyFor(kind.run), *output);
        TallyHandOver handOver(partial);
        countInOrder(files, pages, options, fileSystem, handOver, false, {});
        partial.finish();
        return deliver(*output, report);
    }
    const std::unique_ptr<CountOutput> output = CountOutput::heldBack(fileSystem, options.output);
    CountedRows rows(kind.mode, options.format.value_or(ResultsFormat::Tsv), *encoding, *output, report);
    countInOrder(files, pages, options, fileSystem, rows, true, rows.rowsWriter());
    rows.finish();
    return deliver(*output, report);
}

[[noreturn]] void refusePartial(const PartialCountError& error)
{
    printError(error.message);
    if (error.usage)
        printUsageHint();
    throw ExitStatus{error.usage ? UsageError : Failed};
}

// The kind every partial count was made as; refuses partials not made alike.
PartialCountKind commonKind(FileSystem& fileSystem, const QStringList& partials)
{
    std::optional<PartialCountKind> first;
    for (const QString& path : partials) {
        try {
            const PartialCountKind kind = PartialCountReader(fileSystem, path).kind();
            if (first && kind != *first)
                throw PartialCountError{path + u": made as "_s + kind.describe() + u", unlike "_s + partials.front() +
                                            u" ("_s + first->describe() + u"); only partial counts made alike merge"_s,
                                        true};
            first = kind;
        } catch (const PartialCountError& error) {
            refusePartial(error);
        }
    }
    return *first;
}

int mergePartials(const CounterOptions& options)
{
    PosixFileSystem fileSystem;
    const PartialCountKind kind = commonKind(fileSystem, options.paths);
    const AnsiCodePage encoding = rowsEncoding(options, kind.codePage);
    refuseOutputAmongInputs(fileSystem, options.paths, options.output, u"merged or written"_s);

    CounterReport report;
    const std::unique_ptr<CountOutput> output = CountOutput::heldBack(fileSystem, options.output);
    CountedRows rows(kind.mode, options.format.value_or(ResultsFormat::Tsv), encoding, *output, report);
    TableOrdering ordering(kind.mode, emptyTallyFor(kind.run), rows);
    MergedTallies merged(rows, ordering);
    CharacterTally scratch = emptyTallyFor(kind.run);
    for (const QString& path : options.paths) {
        try {
            PartialCountReader partial(fileSystem, path);
            if (partial.kind() != kind)
                throw PartialCountError{path + u": changed while it was merged"_s, false};
            partial.readCount(merged, scratch);
        } catch (const PartialCountError& error) {
            refusePartial(error);
        }
    }
    refuseEmptyCount(rows.fileCount());
    merged.finish();
    rows.finish();
    return deliver(*output, report);
}

} // namespace

int runCount(const CounterOptions& options)
{
    return exitStatusOf([&] { return countFiles(options); });
}

int runMerge(const CounterOptions& options)
{
    return exitStatusOf([&] { return mergePartials(options); });
}

} // namespace glyphtally
