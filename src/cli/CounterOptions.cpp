/*
 * Turns the program's arguments into a CommandLine. A command word may only be the first argument.
 * Each later argument is either a path or an option found in the option table. An option is
 * checked against the chosen command, takes its value from after "=" or from the next argument,
 * has that value checked, and is stored in the CounterOptions. Checks that span the whole line,
 * excluded pairs and the need for paths, run once all arguments are read. Any misuse throws
 * UsageFault with a message naming the option, while --help and --version end the walk at once.
 */
#include "CounterOptions.h"

#include "CounterOptionTable.h"
#include "OptionSuggestion.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/seams/FileSystem.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QString quoted(const QString& value)
{
    return u"'"_s + value + u"'"_s;
}

QString commandsNamedText(unsigned commandBits)
{
    return QString::fromStdString(commandsNamed(commandBits));
}

QString commandName(unsigned command)
{
    // Used in messages, where the window has no command word to name.
    return command == commands::Window ? u"the window"_s : commandsNamedText(command);
}

CommandAction actionOf(unsigned command)
{
    // Only the command words' bits reach this; Count falls to the default.
    switch (command) {
    case commands::Merge:
        return CommandAction::Merge;
    case commands::ListFiles:
        return CommandAction::ListFiles;
    default:
        return CommandAction::Count;
    }
}

// One argument split into the option's name and the value given after "=", if any.
struct OptionArgument
{
    QString name;
    std::optional<QString> attached;
};

OptionArgument splitAtEquals(const QString& argument)
{
    // Split at the first "=": "--output=a=b" gives "a=b", and "--output=" gives a present but
    // empty value, which checkValue refuses for a file.
    const qsizetype equals = argument.indexOf(u'=');
    if (equals < 0)
        return {argument, std::nullopt};
    return {argument.left(equals), argument.mid(equals + 1)};
}

// Qt reads its options with two dashes as well as with one.
const CommandOption* findQtOption(const QString& name)
{
    // Only Qt entries are returned, so "--h", shortened to "-h", is still unknown rather than
    // --help.
    const QString single = name.startsWith(u"--"_s) ? name.mid(1) : name;
    const CommandOption* option = findCommandOption(single.toStdString());
    return option && option->role == OptionRole::QtWindow ? option : nullptr;
}

class CommandLineParser
{
public:
    CommandLineParser(const QStringList& arguments, bool standardInputIsTerminal)
        : arguments_(arguments), standardInputIsTerminal_(standardInputIsTerminal)
    {}

    CommandLine parse()
    {
        qsizetype k = 0;
        // Only the first argument can choose a command; without one the command stays Window.
        if (const unsigned command = arguments_.isEmpty() ? 0 : commandNamed(arguments_[0].toStdString())) {
            chooseCommand(command);
            k = 1;
        }
        for (bool optionsEnded = false; k < arguments_.size(); ++k) {
            const QString& argument = arguments_[k];
            // After "--" every argument is a path, and a lone standard-input path is one too, even
            // though it starts with a dash.
            if (optionsEnded || !argument.startsWith(u'-'))
                addPath(argument);
            else if (argument == u"--"_s)
                optionsEnded = true;
            else if (argument == QString::fromUtf16(StandardInputPath))
                addPath(argument);
            else if (!takeOption(k))
                return line_; // --help or --version
        }
        checkExclusions();
        checkPaths();
        return line_;
    }

private:
    void chooseCommand(unsigned command)
    {
        line_.action = actionOf(command);
        command_ = command;
        // The default for --jobs, set before the options are read so that a later --jobs replaces
        // it.
        line_.options.jobs = QThread::idealThreadCount();
    }

    void addPath(const QString& path)
    {
        if (command_ == commands::Window && path == QString::fromUtf16(StandardInputPath))
            throw UsageFault{u"the window cannot read standard input; 'glyphtally --count -' counts it"_s};
        line_.options.paths << path;
    }

    // False once the option says what to do instead of running (--help, --version).
    bool takeOption(qsizetype& k)
    {
        const OptionArgument argument = splitAtEquals(arguments_[k]);
        const CommandOption* option = findCommandOption(argument.name.toStdString());
        if (!option && argument.name.startsWith(u"--"_s))
            option = findQtOption(argument.name);
        if (!option)
            throw UsageFault{unknownOptionMessage(argument.name, command_)};
        const QString name = tableText(option->name);
        if (option->role == OptionRole::Information) {
            // Information options take no value at all, not even an empty one after "=".
            if (argument.attached)
                throw UsageFault{argument.name + u" takes no value"_s};
            line_.action = option->name == "--help" ? CommandAction::Help : CommandAction::Version;
            return false;
        }
        // Fit is checked before the value is read, so a misplaced option is reported as such even
        // when its value is missing.
        checkFits(*option, name);
        // Qt reads a style's name after "=", and any other value of its own only apart.
        if (option->role == OptionRole::QtWindow && argument.attached && option->name != "-style" &&
            option->name != "-stylesheet")
            throw UsageFault{name + u" takes its value as the next argument: "_s + name + u' ' +
                             tableText(option->valueName)};
        const QString value = valueOf(*option, argument.name, argument.attached, k);
        apply(*option, name, value);
        // The table's spelling is recorded, so "--platform" counts as "-platform" in the exclusion
        // checks.
        given_ << name;
        return true;
    }

    void checkFits(const CommandOption& option, const QString& name) const
    {
        // This test comes first because a command word's Window bit would otherwise let
        // "glyphtally a --count" pass the fit test below.
        if (option.role == OptionRole::CommandWord)
            throw UsageFault{name + u" must be the first argument"_s};
        if (option.commands & command_)
            return;
        if (option.role == OptionRole::QtWindow)
            throw UsageFault{name + u" is an option of the window, not of "_s + commandName(command_)};
        if (command_ == commands::Window)
            throw UsageFault{name + u" is an option of "_s + commandsNamedText(option.commands) +
                             u", which must come first"_s};
        throw UsageFault{name + u" is an option of "_s + commandsNamedText(option.commands) + u", not of "_s +
                         commandName(command_)};
    }

    // The option's value, checked: after "=" or the next argument.
    QString valueOf(const CommandOption& option, const QString& spelled, const std::optional<QString>& attached,
                    qsizetype& k) const
    {
        if (option.value == OptionValue::None) {
            if (attached)
                throw UsageFault{spelled + u" takes no value"_s};
            return {};
        }
        // Taken from the next argument, the value may itself begin with a dash: "--output -" takes
        // "-". k moves past it so the loop does not take it as a path.
        if (!attached && k + 1 >= arguments_.size())
            throw UsageFault{spelled + u": "_s + tableText(option.valueName) + u" is missing"_s};
        const QString value = attached ? *attached : arguments_[++k];
        checkValue(option, spelled, value);
        return value;
    }

    static void checkValue(const CommandOption& option, const QString& spelled, const QString& value)
    {
        const QString prefix = spelled + u": "_s;
        switch (option.value) {
        case OptionValue::Choice: {
            QStringList choices;
            for (std::string_view choice : option.choices)
                choices << tableText(choice);
            if (!choices.contains(value))
                throw UsageFault{prefix + quoted(value) + u" is not one of "_s + choices.join(u", "_s)};
            return;
        }
        case OptionValue::Count: {
            bool number = false;
            // toInt refuses text and overflow alike; "0", "1025" and "abc" are all reported the
            // same way.
            const int count = value.toInt(&number);
            if (!number || count < 1 || count > MostJobs)
                throw UsageFault{prefix + quoted(value) + u" is not a number from 1 to "_s + QString::number(MostJobs)};
            return;
        }
        case OptionValue::CodePage:
            try {
                // Building the converter is the only test a code page name gets; its Failure's
                // description becomes the usage message.
                AnsiCodePage page(value);
            } catch (const Failure& failure) {
                throw UsageFault{prefix + failure.description()};
            }
            return;
        case OptionValue::File:
            if (value.isEmpty())
                throw UsageFault{prefix + u"the file name is empty"_s};
            return;
        case OptionValue::Text:
        case OptionValue::None:
            return;
        }
    }

    void apply(const CommandOption& option, const QString& name, const QString& value)
    {
        CounterOptions& options = line_.options;
        // A repeated option keeps its last value, but path lists add up. Each list records its
        // separator ('\0' for --files0-from) and the number of paths given before it, so its paths
        // can be placed among the command line's in order.
        if (name == u"--separate"_s)
            options.separate = true;
        else if (name == u"--word"_s)
            options.word = true;
        else if (name == u"--partial"_s)
            options.partial = true;
        else if (name == u"--codepage"_s)
            options.codePage = value;
        else if (name == u"--jobs"_s)
            options.jobs = value.toInt();
        else if (name == u"--format"_s)
            options.format = resultsFormatNamed(value);
        else if (name == u"--encoding"_s)
            options.encoding = value;
        else if (name == u"--output"_s)
            options.output = value;
        else if (option.role == OptionRole::PathList)
            options.pathLists << PathListFile{value, name == u"--files0-from"_s ? '\0' : '\n', options.paths.size()};
    }

    void checkExclusions() const
    {
        for (const ExcludedPair& pair : excludedOptionPairs()) {
            const QString first = tableText(pair.first), second = tableText(pair.second);
            // Both names must appear among those given; the order they were given in does not
            // matter.
            if (given_.contains(first) && given_.contains(second))
                throw UsageFault{first + u" and "_s + second + u" do not go together: "_s + tableText(pair.reason)};
        }
        const CounterOptions& options = line_.options;
        // JSON with --encoding is refused only when the named page is not UTF-8, so --encoding
        // UTF-8 passes.
        if (options.format == ResultsFormat::Json && options.encoding && !AnsiCodePage(*options.encoding).isUtf8())
            throw UsageFault{u"JSON is always written in UTF-8; --encoding "_s + *options.encoding +
                             u" cannot be used with it"_s};
    }

    void checkPaths()
    {
        CounterOptions& options = line_.options;
        // The window may open with no paths; a command may not, unless a path list was given.
        if (command_ == commands::Window || !options.paths.isEmpty() || !options.pathLists.isEmpty())
            return;
        if (command_ == commands::Merge)
            throw UsageFault{u"no partial counts to merge"_s};
        // Standard input is a file to count, not a folder to walk: there is nothing to list.
        if (command_ == commands::ListFiles)
            throw UsageFault{u"no files or folders to list"_s};
        // With no paths, --count reads standard input, but not when it is a terminal.
        if (standardInputIsTerminal_)
            throw UsageFault{u"no files or folders to count"_s};
        options.paths << QString::fromUtf16(StandardInputPath);
    }

    // Held by reference: the parser must not outlive the list it was built with, and
    // parseCommandLine keeps both within one call.
    const QStringList& arguments_;
    const bool standardInputIsTerminal_;
    unsigned command_ = commands::Window;
    CommandLine line_;
    QStringList given_; // the options given, by their long names
};

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, bool standardInputIsTerminal)
{
    return CommandLineParser(arguments, standardInputIsTerminal).parse();
}

} // namespace glyphtally
