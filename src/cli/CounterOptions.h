#pragma once

#include "output/ResultsFormats.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace glyphtally {

// The command line of the counter, after "--count" or "--merge".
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
    QStringList paths; // files and folders to count, or the partial counts to merge
};

// Files and folders; none when the command line is not one of
// glyphtally --count [--separate] [--word] [--codepage NAME] [--jobs N] [--format F] [--encoding NAME]
//                    [--output FILE] PATH...
// glyphtally --count [--separate] [--word] [--codepage NAME] [--jobs N] --partial [--output FILE] PATH...
// --jobs defaults to the number of cores.
std::optional<CounterOptions> parseCountOptions(const QStringList& arguments);

// glyphtally --merge [--format F] [--encoding NAME] [--output FILE] PARTIAL...
std::optional<CounterOptions> parseMergeOptions(const QStringList& arguments);

// The usage lines alone, and with them how the code page is chosen.
void printUsageLines();
void printUsage();

} // namespace glyphtally
