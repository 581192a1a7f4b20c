#include "CounterOptions.h"

#include "platform/SystemCodePage.h"

#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char Usage[] =
    "usage: glyphtally --count [--separate] [--word] [--codepage NAME] [--jobs N] [--format tsv|csv|json]\n"
    "                        [--encoding NAME] [--output FILE] PATH...\n"
    "       glyphtally --count [--separate] [--word] [--codepage NAME] [--jobs N] --partial [--output FILE] PATH...\n"
    "       glyphtally --merge [--format tsv|csv|json] [--encoding NAME] [--output FILE] PARTIAL...\n";

// More threads than this would only wait on each other and the disk.
constexpr int MostJobs = 1024;

enum class Command { Count, Merge };

std::optional<int> jobsNamed(const QString& text)
{
    bool number = false;
    const int jobs = text.toInt(&number);
    if (!number || jobs < 1 || jobs > MostJobs)
        return std::nullopt;
    return jobs;
}

std::optional<CounterOptions> parseOptions(const QStringList& arguments, Command command)
{
    CounterOptions options;
    options.jobs = QThread::idealThreadCount();
    const bool counting = command == Command::Count;
    bool optionsEnded = false;
    for (qsizetype k = 0; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        const auto value = [&]() -> std::optional<QString> {
            if (k + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++k];
        };
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-"_s)
            options.paths << argument;
        else if (argument == u"--"_s)
            optionsEnded = true;
        else if (argument == u"--separate"_s && counting)
            options.separate = true;
        else if (argument == u"--word"_s && counting)
            options.word = true;
        else if (argument == u"--partial"_s && counting)
            options.partial = true;
        else if (argument == u"--codepage"_s && counting && (options.codePage = value()))
            continue;
        else if (const auto jobs =
                     argument == u"--jobs"_s && counting ? jobsNamed(value().value_or(QString())) : std::nullopt)
            options.jobs = *jobs;
        else if (argument == u"--output"_s && (options.output = value()))
            continue;
        else if (argument == u"--encoding"_s && (options.encoding = value()))
            continue;
        else if (const auto format =
                     argument == u"--format"_s ? resultsFormatNamed(value().value_or(QString())) : std::nullopt)
            options.format = *format;
        else
            return std::nullopt;
    }
    // A partial count holds a tally, not rows: how rows are written is for the merge to say.
    if (options.paths.isEmpty() || (options.partial && (options.format || options.encoding)))
        return std::nullopt;
    return options;
}

} // namespace

std::optional<CounterOptions> parseCountOptions(const QStringList& arguments)
{
    return parseOptions(arguments, Command::Count);
}

std::optional<CounterOptions> parseMergeOptions(const QStringList& arguments)
{
    return parseOptions(arguments, Command::Merge);
}

void printUsageLines()
{
    std::fputs(Usage, stderr);
}

// Names this system's code page and number of cores.
void printUsage()
{
    printUsageLines();
    const QString text =
        u"Text files are read in the system code page, the locale's character set (here %1; the C locale\n"
        u"counts as windows-1252). Under UTF-8 each file is read in the encoding it is written in: a UTF-8\n"
        u"or UTF-16 byte-order mark, else UTF-8 when the file is valid UTF-8, else the page of the setting\n"
        u"\"FallbackCodePage\" (windows-1252 by default). --codepage NAME, or the setting \"CodePage\",\n"
        u"names one page (an ICU converter name) for every file instead.\n"
        u"--jobs N counts with N threads (1 to %2; by default one for each core, here %3); the rows are the\n"
        u"same whatever N is. --partial writes the tally of the files instead of rows; --merge prints the\n"
        u"rows of one count over all the files of the partial counts, in the order given.\n"_s.arg(systemCodePageName())
            .arg(MostJobs)
            .arg(QThread::idealThreadCount());
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

} // namespace glyphtally
