/*
 * Holds the constant tables the command line is parsed against and the help is written from. They
 * cover the command words and every option with its role, the commands it belongs to, its kind of
 * value and its help sentence. They also hold the help's sections, the pairs of options that
 * exclude each other, and the shared prose. The lookups search these arrays from the start, and
 * the spans handed out point into them, valid for the whole program. Each array's order is the
 * order the help prints.
 */
#include "CounterOptionTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace glyphtally {

namespace {

using namespace std::string_view_literals;
using enum OptionRole;
using V = OptionValue;
using commands::Any;
using commands::Count;
using commands::Counter;
using commands::ListFiles;
using commands::Window;

// commandNamed looks only here, so a word missing from this array is never taken as a command.
constexpr NamedCommand Commands[] = {
    {"--count", Count, "path"}, {"--merge", commands::Merge, "partial count"}, {"--list-files", ListFiles, "path"}};

// The only values --format accepts; checkValue compares them exactly, so "TSV" is refused.
constexpr std::array Formats{"tsv"sv, "csv"sv, "json"sv};

// Each entry's commands bits decide where it may be given: --codepage, with Count | ListFiles,
// fits --count and --list-files but not --merge.
constexpr CommandOption Options[] = {
    {"--count",
     0,
     CommandWord,
     Window,
     V::None,
     {},
     {},
     "count the characters of the files and folders without the window, and write the rows"},
    {"--merge",
     0,
     CommandWord,
     Window,
     V::None,
     {},
     {},
     "write the rows of one count over all the files of the partial counts, in the order given"},
    {"--list-files",
     0,
     CommandWord,
     Window,
     V::None,
     {},
     {},
     "write the files a --count of the paths would count, in its order, each ended by a NUL character"},

    {"--separate", 0, Setting, Count, V::None, {}, {}, "give a separate count for each file"},
    {"--word",
     0,
     Setting,
     Count,
     V::None,
     {},
     {},
     "read the files as documents: Word 97-2003 and 6.0/95, Office Open XML, OpenDocument text, RTF or plain "
     "text, told apart by their content"},
    {"--codepage",
     0,
     Setting,
     Count | ListFiles,
     V::CodePage,
     "NAME",
     {},
     "read every text file in code page NAME (an ICU converter name such as windows-1251 or Shift_JIS), with no "
     "detection"},
    {"--jobs",
     0,
     Setting,
     Count,
     V::Count,
     "N",
     {},
     "count with N threads, 1 to 1024 (by default one for each core); the rows are the same whatever N is"},
    {"--partial",
     0,
     Setting,
     Count,
     V::None,
     {},
     {},
     "write the tally of the files instead of rows, for a later --merge"},
    {"--format", 0, Setting, Counter, V::Choice, "FORMAT", Formats,
     "write the rows as tsv (the default: what \"Save Results As Text File\" writes), csv or json"},
    {"--encoding",
     0,
     Setting,
     Counter,
     V::CodePage,
     "NAME",
     {},
     "write tsv and csv in encoding NAME (an ICU converter name) instead of the locale's"},
    {"--output",
     0,
     Setting,
     Counter,
     V::File,
     "FILE",
     {},
     "write to FILE instead of standard output; a regular file is replaced only once all is written"},
    {"--files-from",
     0,
     PathList,
     Counter | ListFiles,
     V::File,
     "FILE",
     {},
     "add the paths listed in FILE, one a line ('-': standard input)"},
    {"--files0-from",
     0,
     PathList,
     Counter | ListFiles,
     V::File,
     "FILE",
     {},
     "add the paths listed in FILE, each ended by a NUL character, as find -print0 writes them ('-': standard "
     "input)"},

    {"--help", 'h', Information, Any, V::None, {}, {}, "show this help and exit"},
    {"--version", 'V', Information, Any, V::None, {}, {}, "show the version and exit"},

    // Qt takes these out of the window's command line; Qt also reads them with two dashes.
    {"-platform", 0, QtWindow, Window, V::Text, "NAME", {}, "the platform plugin, such as xcb, wayland or offscreen"},
    {"-platformpluginpath", 0, QtWindow, Window, V::Text, "PATH", {}, "where to look for platform plugins"},
    {"-platformtheme", 0, QtWindow, Window, V::Text, "NAME", {}, "the platform theme"},
    {"-plugin", 0, QtWindow, Window, V::Text, "NAME", {}, "another plugin to load"},
    {"-display", 0, QtWindow, Window, V::Text, "DISPLAY", {}, "the X display to open the window on"},
    {"-style", 0, QtWindow, Window, V::Text, "STYLE", {}, "the widget style"},
    {"-stylesheet", 0, QtWindow, Window, V::File, "FILE", {}, "a style sheet"},
    {"-qwindowgeometry", 0, QtWindow, Window, V::Text, "GEOMETRY", {}, "the window's size and place"},
    {"-geometry", 0, QtWindow, Window, V::Text, "GEOMETRY", {}, "the window's size and place"},
    {"-qwindowtitle", 0, QtWindow, Window, V::Text, "TITLE", {}, "the window's title"},
    {"-title", 0, QtWindow, Window, V::Text, "TITLE", {}, "the window's title"},
    {"-qwindowicon", 0, QtWindow, Window, V::File, "FILE", {}, "the window's icon"},
    {"-icon", 0, QtWindow, Window, V::File, "FILE", {}, "the window's icon"},
    {"-session", 0, QtWindow, Window, V::Text, "ID", {}, "the session to restore"},
    {"-name", 0, QtWindow, Window, V::Text, "NAME", {}, "the application's name for the X resources"},
    {"-reverse", 0, QtWindow, Window, V::None, {}, {}, "lay the window out right to left"},
    {"-widgetcount", 0, QtWindow, Window, V::None, {}, {}, "tell how many widgets were left at the end"},
    {"-nograb", 0, QtWindow, Window, V::None, {}, {}, "never grab the mouse or keyboard"},
    {"-dograb", 0, QtWindow, Window, V::None, {}, {}, "grab the mouse and keyboard even under a debugger"},
    {"-sync", 0, QtWindow, Window, V::None, {}, {}, "talk to the X server synchronously"},
};

constexpr bool setsRun(const CommandOption& o)
{
    // Only settings and path lists are sorted into sections by command; command words, information
    // and Qt options have sections of their own.
    return o.role == Setting || o.role == PathList;
}
constexpr bool setsCount(const CommandOption& o)
{
    // Masking with Counter keeps the --count and --merge bits: --codepage (Count | ListFiles)
    // gives Count and lands here, while --format (Counter) gives Counter and does not.
    return setsRun(o) && (o.commands & Counter) == Count;
}
constexpr bool setsCounter(const CommandOption& o)
{
    // Options that both counting commands take, such as --format and --files-from.
    return setsRun(o) && (o.commands & Counter) == Counter;
}
// The listing takes what decides which files a count reads; they are described above it.
constexpr bool setsListing(const CommandOption& o)
{
    // Any ListFiles bit counts, so --codepage, --files-from and --files0-from show here as well as
    // in an earlier section.
    return setsRun(o) && (o.commands & ListFiles) != 0;
}

using enum SectionListing;
// An option can fall in more than one section; each section's holds predicate is tried against
// every option in table order.
constexpr OptionSection Sections[] = {
    {"Commands (the first argument)", [](const CommandOption& o) { return o.role == CommandWord; }, Described},
    {"Options of --count", setsCount, Described},
    {"Options of --count and --merge", setsCounter, Described},
    {"Options of --list-files", setsListing, Named},
    {"Any time", [](const CommandOption& o) { return o.role == Information; }, Described},
    {"Options of the window (Qt's own)", [](const CommandOption& o) { return o.role == QtWindow; }, NamedInHelp},
};

constexpr std::string_view NotRows = "a partial count holds a tally, not rows; --merge writes the rows";
// Checked after the whole command line is read, so a pair is refused in either order; the names
// are the long ones the parser records.
constexpr ExcludedPair Excluded[] = {{"--partial", "--format", NotRows}, {"--partial", "--encoding", NotRows}};

// Each form lacks the program name; helpText puts "Usage: glyphtally " before the first and an
// aligned "glyphtally " before the rest.
constexpr std::array Synopsis{
    "[FILE|FOLDER]..."sv,
    "--count [OPTION]... [PATH]..."sv,
    "--merge [OPTION]... [PARTIAL]..."sv,
    "--list-files [OPTION]... PATH..."sv,
    "--help | --version"sv,
};

// Each paragraph is wrapped on its own and followed by a blank line in the help.
constexpr std::array Paths{
    "A folder stands for every file of its tree, as a folder dropped on the window's file list does. A path of '-' "
    "is standard input, wherever a path may stand. The paths of --files-from and --files0-from join those of the "
    "command line in the order given, in one run. With no path and no list, --count reads standard input unless it "
    "is a terminal."sv,
    "--list-files writes the files that --count would read for the same paths and --codepage, in the order it "
    "reads them, each ended by a NUL character, and tells on standard error what the count would tell of the "
    "folders it walks: the list to cut into consecutive runs for --count --partial on several machines, merged "
    "in order by --merge."sv,
    "Without --count, --merge or --list-files glyphtally opens the window, with the files and folders named on its "
    "command line "
    "in the file list, as \"Add Text Or Word Doc File(s)\" and a dropped folder add them."sv,
};

constexpr std::array Encodings{
    "Text files are read in the encoding they are written in: a byte-order mark decides (the mark is not "
    "counted); else a file that is valid UTF-8 is UTF-8; else UTF-16 without a mark where its bytes say so "
    "plainly; else the page a detector finds with confidence; else the fallback page (the setting "
    "FallbackCodePage, windows-1252 by default; an 8-bit locale's own page). --codepage NAME, or the setting "
    "CodePage, names one input page for every file instead, with no detection."sv,
    "tsv and csv are written in the locale's encoding (UTF-8 under the C locale and with no locale) unless "
    "--encoding NAME names another; a character it cannot hold becomes '?'. JSON is always UTF-8."sv,
};

// Each entry must keep the number, then exactly two spaces, then the meaning, because helpText
// splits at the first double space to indent the wrapped text.
constexpr std::array ExitStatus{
    "0  everything was counted and written, or the help or version shown"sv,
    "1  a file could not be read (it is named on standard error and counted as empty), the count failed as a "
    "whole (\"Overflow\"), there was nothing to count, a list or partial count could not be read, a character "
    "became '?' in the output, the output could not be written, or there is no display for the window"sv,
    "2  a usage error: an unknown or misplaced option, a bad value, no paths, or partial counts not made alike"sv,
};

// The summary follows "Glyphtally: " in the help, which adds the full stop.
constexpr CommandText Prose{"count how often each character occurs in documents", Synopsis, Paths, Encodings,
                            ExitStatus};

} // namespace

// The span covers the static array, so callers may keep it.
std::span<const CommandOption> commandOptions()
{
    return Options;
}

const CommandOption* findCommandOption(std::string_view name)
{
    const auto found = std::find_if(std::begin(Options), std::end(Options), [name](const CommandOption& option) {
        // A name matches the long spelling, or a dash and a short letter: "-V" finds --version. A
        // name with "=csv" attached never matches, so the caller splits it off first.
        return option.name == name ||
               (option.shortName != 0 && name.size() == 2 && name[0] == '-' && name[1] == option.shortName);
    });
    return found == std::end(Options) ? nullptr : found;
}

std::span<const NamedCommand> namedCommands()
{
    return Commands;
}

unsigned commandNamed(std::string_view name)
{
    const auto found = std::find_if(std::begin(Commands), std::end(Commands),
                                    [name](const NamedCommand& command) { return command.name == name; });
    // 0 can mean "no command" because every command's bit is nonzero.
    return found == std::end(Commands) ? 0 : found->command;
}

std::string commandsNamed(unsigned commandBits)
{
    std::vector<std::string_view> names;
    // Names come in the table's order, not the bits' order. The Window bit has no entry here, so
    // Window alone gives an empty string.
    for (const NamedCommand& command : Commands) {
        if (commandBits & command.command)
            names.push_back(command.name);
    }
    std::string joined;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The last pair is joined by " and ", the others by commas: Count | Merge | ListFiles
        // gives "--count, --merge and --list-files".
        if (k > 0)
            joined += k + 1 == names.size() ? " and " : ", ";
        joined += names[k];
    }
    return joined;
}

std::span<const OptionSection> optionSections()
{
    return Sections;
}

std::span<const ExcludedPair> excludedOptionPairs()
{
    return Excluded;
}

const CommandText& commandText()
{
    return Prose;
}

} // namespace glyphtally
