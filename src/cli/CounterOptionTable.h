#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace glyphtally {

// The commands of glyphtally, as bits: each option names the commands that take it.
namespace commands {
inline constexpr unsigned Window = 1; // no command word: the window, with its files and folders
inline constexpr unsigned Count = 2;  // --count
inline constexpr unsigned Merge = 4;  // --merge
inline constexpr unsigned Counter = Count | Merge;
inline constexpr unsigned Any = Window | Count | Merge;
} // namespace commands

// What an option is for, which decides where it may stand and how it is shown.
enum class OptionRole {
    CommandWord, // --count, --merge: the first argument, choosing the command
    Information, // --help, --version: print and end, whatever else is there
    Setting,     // how the command runs
    PathList,    // paths read from a file
    QtWindow,    // Qt's own options, which the window's toolkit takes out of the command line
};

// What an option's value is: how it is checked and how a shell completes it.
enum class OptionValue { None, File, Count, Choice, CodePage, Text };

struct CommandOption
{
    std::string_view name; // "--format"; a Qt option with one dash, as Qt documents it
    char shortName;        // 'h' for -h, or 0
    OptionRole role;
    unsigned commands;
    OptionValue value;
    std::string_view valueName; // "FORMAT", as the help shows it
    std::span<const std::string_view> choices;
    std::string_view help; // one sentence, without its full stop
};

// Every option of glyphtally, in the order the help lists them.
std::span<const CommandOption> commandOptions();
// The option of that name ("--format", "-h", "-platform"), or null.
const CommandOption* findCommandOption(std::string_view name);

// The sections the help and the manual list the options in, in order.
struct OptionSection
{
    std::string_view title;
    bool (*holds)(const CommandOption&);
    bool namesOnly; // the help names these options in a sentence; the manual lists them all
};
std::span<const OptionSection> optionSections();

// Two options that cannot be given together, and why.
struct ExcludedPair
{
    std::string_view first, second;
    std::string_view reason;
};
std::span<const ExcludedPair> excludedOptionPairs();

// A text of the table as Qt holds text.
inline QString tableText(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The most threads --jobs takes: more would only wait on each other and the disk.
inline constexpr int MostJobs = 1024;

// The prose the help and the manual share, each paragraph one string.
struct CommandText
{
    std::string_view summary;                     // what the program is, one line
    std::span<const std::string_view> synopsis;   // the forms of the command, without "glyphtally "
    std::span<const std::string_view> paths;      // how paths, folders, '-' and lists are read
    std::span<const std::string_view> encodings;  // how text is read and rows are written
    std::span<const std::string_view> exitStatus; // "N  meaning", one a status
};
const CommandText& commandText();

} // namespace glyphtally
