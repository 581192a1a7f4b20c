#pragma once

#include "output/ResultsFormats.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace glyphtally {

// A file that lists paths, whose paths join those of the command line where it stood.
struct PathListFile
{
    QString file; // "-" for standard input
    char separator = '\n';
    qsizetype position = 0; // how many paths of the command line come before its paths
};

// The command line of the counter, after "--count", "--merge" or "--list-files".
struct CounterOptions
{
    bool separate = false;
    bool word = false;
    // Write the tally for a later --merge instead of rows.
    bool partial = false;
    std::optional<QString> codePage;
    std::optional<QString> encoding;
    std::optional<ResultsFormat> format;
    std::optional<QString> output;
    int jobs = 1;
    // Ranges of this many bytes for the engine to split large text files into, in place of
    // its own; no option sets it, tests do, to split files at awkward points.
    std::optional<std::int64_t> rangeBytes;
    QStringList paths;             // files and folders to count, or the partial counts to merge; "-" is standard input
    QList<PathListFile> pathLists; // --files-from and --files0-from, read by expandPathLists()
};

// What glyphtally is asked to do.
enum class CommandAction { Window, Count, Merge, ListFiles, Help, Version };

struct CommandLine
{
    CommandAction action = CommandAction::Window;
    CounterOptions options; // of Count, Merge and ListFiles; --jobs defaults to the number of cores
};

// A command line glyphtally cannot take, said in one line without the program's name.
struct UsageFault
{
    QString message;
};

// The arguments after the program's name, checked against the option table
// (CounterOptionTable.h): --opt VALUE and --opt=VALUE alike, "--" ending the options, "-"
// a path. A --count with no path and no list counts standard input unless it is a
// terminal. Throws UsageFault.
CommandLine parseCommandLine(const QStringList& arguments, bool standardInputIsTerminal);

} // namespace glyphtally
