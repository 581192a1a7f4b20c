#include "HeadlessCounter.h"

#include "Form1.h"
#include "core/CodePageSettings.h"
#include "core/ErrorReportBox.h"
#include "core/HandlerTrap.h"
#include "core/PathChecks.h"
#include "core/Services.h"
#include "counting/CountRunHandlers.h"
#include "counting/HeadlessWindow.h"
#include "documents/NativeDocumentReader.h"
#include "filelist/AddFolder.h"
#include "output/ResultsFormats.h"
#include "output/ResultsTextFile.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/SystemCodePage.h"
#include "platform/native/IniSettingsStore.h"
#include "platform/native/PosixFileSystem.h"
#include "platform/native/QtEventLoop.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBoxes.h"
#include "platform/spreadsheet/SpreadsheetProgram.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char Usage[] = "usage: glyphtally --count [--separate] [--word] [--codepage NAME] [--format tsv|csv|json]\n"
                         "                        [--encoding NAME] [--output FILE] PATH...\n";

// The usage lines, and how the code page is chosen, naming this system's page.
void printUsage()
{
    std::fputs(Usage, stderr);
    const QString text =
        u"Text files are read in the system code page, the locale's character set (here %1; the C locale\n"
        u"counts as windows-1252). Under UTF-8 each file is read in the encoding it is written in: a UTF-8\n"
        u"or UTF-16 byte-order mark, else UTF-8 when the file is valid UTF-8, else the page of the setting\n"
        u"\"FallbackCodePage\" (windows-1252 by default). --codepage NAME, or the setting \"CodePage\",\n"
        u"names one page (an ICU converter name) for every file instead.\n"_s.arg(systemCodePageName());
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

void printError(const QString& text)
{
    std::fprintf(stderr, "glyphtally: %s\n", text.toLocal8Bit().constData());
}

struct CounterOptions
{
    bool separate = false;
    bool word = false;
    std::optional<QString> codePage;
    std::optional<QString> encoding;
    ResultsFormat format = ResultsFormat::Tsv;
    std::optional<QString> output;
    QStringList paths;
};

std::optional<CounterOptions> parseOptions(const QStringList& arguments)
{
    CounterOptions options;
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
        else if (argument == u"--separate"_s)
            options.separate = true;
        else if (argument == u"--word"_s)
            options.word = true;
        else if (argument == u"--codepage"_s && (options.codePage = value()))
            continue;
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
    if (options.paths.isEmpty())
        return std::nullopt;
    return options;
}

// The settings of the window, with the code page named on the command line in front.
class CodePageSetting final : public SettingsStore
{
public:
    CodePageSetting(SettingsStore& settings, std::optional<QString> codePage)
        : settings_(settings), codePage_(std::move(codePage))
    {}
    QString read(const QString& key, const QString& defaultValue) override
    {
        if (key == u"CodePage"_s && codePage_)
            return *codePage_;
        return settings_.read(key, defaultValue);
    }
    void write(const QString& key, const QString& value) override { settings_.write(key, value); }

private:
    SettingsStore& settings_;
    std::optional<QString> codePage_;
};

// Nothing of the desktop is there to be asked: each of these fails if it ever is.
class NoDesktop final : public InputBox,
                        public FileDialogs,
                        public FolderBrowser,
                        public Clipboard,
                        public Shell,
                        public SpreadsheetProgram
{
public:
    QString ask(const QString&, const QString&, const QString&) override { throw Failure::cannotCreateObject(); }
    QString showOpen(const FileDialogRequest&) override { throw Failure::cannotCreateObject(); }
    QString showSave(const FileDialogRequest&) override { throw Failure::cannotCreateObject(); }
    QString browse(const QString&, const QString&) override { throw Failure::cannotCreateObject(); }
    bool clear() override { return false; }
    bool setText(const QString&, int) override { return false; }
    void openFolder(const QString&) override { throw Failure::cannotCreateObject(); }
    void openUrl(const QString&) override { throw Failure::cannotCreateObject(); }
    bool isInstalled() override { return false; }
    void openAsNewDocument(const QString&) override { throw Failure::cannotCreateObject(); }
};

// Message boxes as lines on standard error. An error box tells of a failure, which sets
// the exit status; one that follows a file already named says nothing more. A failure that
// is not a file that could not be read means the count itself did not finish.
class ConsoleMessages final : public MessageBoxes
{
public:
    MessageAnswer show(const MessageRequest& request) override
    {
        if (request.icon == MessageIcon::Exclamation) {
            failed = true;
            if (!fileNamed_) {
                printError(request.text.section(u"\r\n"_s, 0, 0));
                countFailed = true;
            }
            fileNamed_ = false;
        } else if (request.text != u"Done."_s) {
            printError(request.text);
        }
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }

    void nameUnreadableFile(const QString& path, const QString& reason)
    {
        printError(path + u": "_s + reason);
        fileNamed_ = true;
    }

    void nameFileTheCountFailedAt(const QString& path, const QString& reason)
    {
        nameUnreadableFile(path, reason);
        countFailed = true;
    }

    bool failed = false;
    bool countFailed = false;

private:
    bool fileNamed_ = false;
};

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folder;
}

// Files are entries as they were given; a folder adds the files of its tree as a dropped
// folder does.
void addPaths(const QStringList& paths, ListViewModel& fileList, Services& services, ErrorReportBox& errorBox)
{
    HandlerTrap step(errorBox, u"in glyphtally --count "_s);
    for (const QString& path : paths) {
        if (isDirectory(services.fileSystem, path))
            AddFilesFromFolderTree(step, errorBox, fileList, services, withoutTrailingSeparator(path), u"*.*"_s);
        else
            fileList.addItem(path);
    }
}

// Hands the formatted rows to write, a piece at a time.
template <typename Write>
void formatRows(HeadlessWindow& window, ResultsFormat format, const AnsiCodePage& encoding, Write write)
{
    const ListViewModel& results = window.resultsList();
    const ResultsFormatter formatter(format, window.countMode().value_or(CountMode::OneCountForAllFiles), encoding);
    write(formatter.begin());
    for (int n = 1; n <= results.itemCount(); ++n)
        write(formatter.row(results.item(n), n == 1));
    write(formatter.end(results.itemCount() == 0));
}

bool writeRowsToStandardOutput(HeadlessWindow& window, ResultsFormat format, const AnsiCodePage& encoding)
{
    AnsiCodePage::StreamEncoder encoder(encoding);
    QByteArray pending;
    bool written = true;
    const auto flush = [&] {
        written = written && std::fwrite(pending.constData(), 1, pending.size(), stdout) == std::size_t(pending.size());
        pending.clear();
    };
    formatRows(window, format, encoding, [&](const QString& piece) {
        pending += encoder.encode(piece);
        if (pending.size() >= 65536)
            flush();
    });
    pending += encoder.encode({}, true);
    flush();
    return written && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void writeRowsToFile(HeadlessWindow& window, FileSystem& fileSystem, ResultsFormat format, const AnsiCodePage& encoding,
                     const QString& name)
{
    ResultsTextFile file;
    file.open(fileSystem, encoding, name);
    formatRows(window, format, encoding, [&file](const QString& piece) {
        if (!piece.isEmpty())
            file.writeLine(piece);
    });
    file.close();
}

// The encoding of the rows: JSON is UTF-8 whatever is asked; tsv and csv take the one
// named on the command line, else the code page. Throws Failure for an unknown name.
AnsiCodePage outputEncoding(const CounterOptions& options, const AnsiCodePage& codePage)
{
    if (options.encoding)
        return AnsiCodePage(*options.encoding);
    return options.format == ResultsFormat::Json ? AnsiCodePage(u"UTF-8"_s) : codePage;
}

// Regular files alone have the archive bit.
bool isRegularFile(FileSystem& fileSystem, const QString& path)
{
    try {
        return (fileSystem.attributes(path) & attributes::Archive) != 0;
    } catch (...) {
        return false;
    }
}

// The entry of the file list that is the output file under another name or through a link,
// if there is one: counting it and then writing the rows would destroy it. Only a regular
// file can be lost so; a terminal may well be read from and written to in one run.
std::optional<QString> inputThatIsTheOutput(FileSystem& fileSystem, const ListViewModel& fileList,
                                            const QString& output)
{
    const std::optional<FileIdentity> target = fileSystem.fileIdentity(output);
    if (!target || !isRegularFile(fileSystem, output))
        return std::nullopt;
    for (int n = 1; n <= fileList.itemCount(); ++n) {
        const QString input = fileList.itemText(n);
        if (fileSystem.fileIdentity(input) == target)
            return input;
    }
    return std::nullopt;
}

} // namespace

int RunHeadlessCounter(const QStringList& arguments)
{
    const std::optional<CounterOptions> options = parseOptions(arguments);
    if (!options) {
        printUsage();
        return 2;
    }

    IniSettingsStore userSettings;
    CodePageSetting settings(userSettings, options->codePage);
    std::optional<AnsiCodePage> codePage;
    std::optional<AnsiCodePage> encoding;
    try {
        codePage.emplace(configuredCodePage(settings));
    } catch (const Failure& failure) {
        if (options->codePage) {
            printError(failure.description());
            std::fputs(Usage, stderr);
            return 2;
        }
        // The command line was fine: it is the setting that needs mending.
        printError(IniSettingsStore::fileName() + u": setting \"CodePage\": "_s + failure.description());
        return 1;
    }
    try {
        encoding.emplace(outputEncoding(*options, *codePage));
    } catch (const Failure& failure) {
        printError(failure.description());
        printUsage();
        return 2;
    }
    if (options->format == ResultsFormat::Json && !encoding->isUtf8()) {
        printError(u"JSON is always written in UTF-8; --encoding "_s + *options->encoding +
                   u" cannot be used with it"_s);
        std::fputs(Usage, stderr);
        return 2;
    }

    ConsoleMessages messages;
    NoDesktop desktop;
    QtEventLoop eventLoop;
    PosixFileSystem fileSystem;
    Services services{
        messages,
        desktop,
        desktop,
        desktop,
        desktop,
        desktop,
        eventLoop,
        settings,
        fileSystem,
        desktop,
        [&settings] { return std::make_unique<NativeDocumentReader>(configuredEightBitCodePage(settings)); },
        [] { return 1.0; },
        [] {},
        QCoreApplication::applicationDirPath()};
    ErrorReportBox errorBox(messages);
    HeadlessWindow window(options->separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles,
                          QString::fromUtf16(ProductName));

    addPaths(options->paths, window.fileList(), services, errorBox);
    if (window.fileList().itemCount() == 0) {
        printError(u"No files added."_s);
        return 1;
    }
    if (options->output) {
        if (const auto input = inputThatIsTheOutput(fileSystem, window.fileList(), *options->output)) {
            printError(*options->output + u": the output file is one of the inputs ("_s + *input +
                       u"); nothing was counted or written"_s);
            return 2;
        }
    }

    messages.countFailed = false;
    CountRunHandlers run(
        window, services, errorBox,
        [&messages](const QString& path, const QString& reason) { messages.nameUnreadableFile(path, reason); },
        [&messages](const QString& path, const QString& reason) { messages.nameFileTheCountFailedAt(path, reason); });
    if (options->word)
        run.countWordDocuments();
    else
        run.countTextFiles();

    // Rows of a count that did not finish would stand in for the true ones: nothing is
    // written, and an older output file stays as it was.
    if (messages.countFailed)
        return 1;
    if (options->output) {
        try {
            writeRowsToFile(window, fileSystem, options->format, *encoding, *options->output);
        } catch (...) {
            printError(*options->output + u": "_s + HandlerTrap::describeCurrentFailure());
            return 1;
        }
    } else if (!writeRowsToStandardOutput(window, options->format, *encoding)) {
        printError(u"cannot write to standard output"_s);
        return 1;
    }
    return messages.failed ? 1 : 0;
}

} // namespace glyphtally
