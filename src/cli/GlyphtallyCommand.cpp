/*
 * Turns the arguments after the program's name into an exit status. It parses them, prints the
 * help or version on standard output, and hands counts, merges and listings to their runners once
 * their path lists are read. A usage fault exits 2 with a hint line; unreadable lists or an
 * unwritable standard output exit 1. No status means the window is to open.
 */
#include "GlyphtallyCommand.h"

#include "CountOutput.h"
#include "CounterHelp.h"
#include "CounterOptions.h"
#include "CounterReport.h"
#include "FileListing.h"
#include "HeadlessCounter.h"
#include "PathLists.h"
#include "platform/Failure.h"
#include "platform/native/PosixFileSystem.h"
#include "platform/native/StandardInput.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr int Failed = 1;
constexpr int UsageError = 2;

int printToStandardOutput(const QString& text)
{
    try {
        writeToStandardOutput(text.toLocal8Bit());
        // The flush sits inside the try, so a failure to deliver the text also ends with status 1.
        flushStandardOutput();
        return 0;
    } catch (const Failure& failure) {
        printError(failure.description());
        return Failed;
    }
}

// The count, merge or listing, once the paths of its lists have joined the command line's.
int runCounter(const CommandLine& line)
{
    CounterOptions options = line.options;
    try {
        PosixFileSystem fileSystem;
        options.paths = pathsWithLists(options, fileSystem);
        // The lists' paths now stand in paths, so the runners find no lists left to expand.
        options.pathLists.clear();
    } catch (const Failure& failure) {
        printError(failure.description());
        return Failed;
    }
    // A count of no files says so itself; a merge needs a partial count to know what it merges.
    if (line.action == CommandAction::Merge && options.paths.isEmpty()) {
        printError(u"no partial counts to merge"_s);
        return Failed;
    }
    switch (line.action) {
    case CommandAction::Merge:
        return runMerge(options);
    case CommandAction::ListFiles:
        return runListFiles(options);
    // Count is the only other action runUnlessWindow sends here.
    default:
        return runCount(options);
    }
}

} // namespace

std::optional<int> runUnlessWindow(const QStringList& arguments)
{
    CommandLine line;
    try {
        line = parseCommandLine(arguments, standardInputIsTerminal());
    } catch (const UsageFault& fault) {
        printError(fault.message);
        printUsageHint();
        return UsageError;
    }
    switch (line.action) {
    case CommandAction::Window:
        return std::nullopt;
    case CommandAction::Help:
        return printToStandardOutput(helpText());
    case CommandAction::Version:
        return printToStandardOutput(versionText());
    case CommandAction::Count:
    case CommandAction::Merge:
    case CommandAction::ListFiles:
        return runCounter(line);
    }
    // Reached only for a value outside the listed actions.
    return std::nullopt;
}

} // namespace glyphtally
