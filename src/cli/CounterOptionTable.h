#pragma once

#include <QString>

#include <span>
#include <string>
#include <string_view>

namespace glyphtally {

// The commands of glyphtally, as bits: each option names the commands that take it.
namespace commands {
inline constexpr unsigned Window = 1;    // no command word: the window, with its files and folders
inline constexpr unsigned Count = 2;     // --count
inline constexpr unsigned Merge = 4;     // --merge
inline constexpr unsigned ListFiles = 8; // --list-files
inline constexpr unsigned Counter = Count | Merge;
inline constexpr unsigned Any = Window | Count | Merge | ListFiles;
} // namespace commands

// A command word and the command it chooses.
struct NamedCommand
{
    std::string_view name;    // "--count"
    unsigned command;         // commands::Count
    std::string_view operand; // what its other arguments are, as a shell's completion says: "path"
};
// The command words, in the order the help lists them.
std::span<const NamedCommand> namedCommands();
// The command word's command, or 0 when the argument is none.
unsigned commandNamed(std::string_view name);
// "--count", "--count and --merge", "--count, --merge and --list-files"
std::string commandsNamed(unsigned commandBits);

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

// How a section lists its options.
enum class SectionListing {
    Described,   // each with its help, in the help and the manual
    NamedInHelp, // the help names them in a sentence; the manual describes them
    Named,       // both name them in a sentence: they are described in another section
};

// The sections the help and the manual list the options in, in order.
struct OptionSection
{
    std::string_view title;
    bool (*holds)(const CommandOption&);
    SectionListing listing;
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
