#include "HeadlessCounter.h"

#include "ConsoleServices.h"
#include "CountInputs.h"
#include "CountOutput.h"
#include "CountedRows.h"
#include "CounterOptions.h"
#include "CounterReport.h"
#include "PartialCount.h"
#include "core/CodePageSettings.h"
#include "core/HandlerTrap.h"
#include "counting/FileTallies.h"
#include "documents/NativeDocumentReader.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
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

// Ends the count and delivers its output, unless the count failed: rows that stand in for
// the true ones would mislead, so an older output file stays as it was.
int deliver(CountConsumer& count, CountOutput& output, const CounterReport& report)
{
    count.finish();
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
        printError(HandlerTrap::describeCurrentFailure());
        return Failed;
    }
}

// Hands every file and its tally, in list order, to count.
void tallyInOrder(const QStringList& files, const CountPages& pages, const CounterOptions& options,
                  FileSystem& fileSystem, CountConsumer& count)
{
    const AnsiCodePage documentPage = pages.documentPage.value_or(AnsiCodePage());
    FileTallyOptions engine{
        .kind = options.word ? CountRunKind::Documents : CountRunKind::TextFiles,
        .fileSystem = fileSystem,
        .encoding = pages.textRule ? &*pages.textRule : nullptr,
        .makeReader = [&documentPage] { return std::make_unique<NativeDocumentReader>(documentPage); },
        .jobs = options.jobs,
        .writeRows = count.rowsWriter()};
    if (options.rangeBytes)
        engine.rangeBytes = *options.rangeBytes;
    tallyFiles(engine, files, [&count](FileTally& file) {
        count.addFile({file.path, file.failure});
        if (file.rows)
            count.addRows(*file.rows);
        else
            count.addTally(file.tally);
    });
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
    const QStringList files = countedFiles(options.paths, settings, fileSystem, report);
    // A shard may be an empty folder; the merge tells when all of them are.
    if (!options.partial)
        refuseEmptyCount(static_cast<int>(files.size()));
    refuseOutputAmongInputs(fileSystem, files, options.output, u"counted or written"_s);

    if (options.partial) {
        const std::unique_ptr<CountOutput> output = CountOutput::streamed(fileSystem, options.output);
        PartialCountWriter partial(kind, emptyTallyFor(kind.run), *output);
        tallyInOrder(files, pages, options, fileSystem, partial);
        return deliver(partial, *output, report);
    }
    const std::unique_ptr<CountOutput> output = CountOutput::heldBack(fileSystem, options.output);
    CountedRows rows(kind.mode, emptyTallyFor(kind.run), options.format.value_or(ResultsFormat::Tsv), *encoding,
                     *output, report);
    tallyInOrder(files, pages, options, fileSystem, rows);
    return deliver(rows, *output, report);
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
    CountedRows rows(kind.mode, emptyTallyFor(kind.run), options.format.value_or(ResultsFormat::Tsv), encoding, *output,
                     report);
    CharacterTally scratch = emptyTallyFor(kind.run);
    for (const QString& path : options.paths) {
        try {
            PartialCountReader partial(fileSystem, path);
            if (partial.kind() != kind)
                throw PartialCountError{path + u": changed while it was merged"_s, false};
            partial.readCount(rows, scratch);
        } catch (const PartialCountError& error) {
            refusePartial(error);
        }
    }
    refuseEmptyCount(rows.fileCount());
    return deliver(rows, *output, report);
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
