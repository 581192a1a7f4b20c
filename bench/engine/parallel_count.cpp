// Drives the counting engine as the headless counter does, without the rows: counts the
// files with tallyFiles and prints a short summary, so that the engine's own speed and
// memory can be measured at any number of threads.
//
// usage: bench_parallel_count [--jobs N] [--separate] [--utf8] [--list FILE] [PATH...]
//   --separate  take each file's entries (as separate counts do) instead of one count
//   --utf8      read each file in the encoding it is written in (else windows-1252)
//   --list      read the paths from FILE, one a line (for lists too long for a command line)
#include "counting/CharacterTally.h"
#include "counting/FileTallies.h"
#include "platform/AnsiCodePage.h"
#include "platform/TextEncoding.h"
#include "platform/native/PosixFileSystem.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace glyphtally;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    bool separate = false;
    bool utf8 = false;
    QStringList paths;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--jobs"_s && !arguments.isEmpty()) {
            jobs = arguments.takeFirst().toInt();
        } else if (argument == u"--separate"_s) {
            separate = true;
        } else if (argument == u"--utf8"_s) {
            utf8 = true;
        } else if (argument == u"--list"_s && !arguments.isEmpty()) {
            QFile list(arguments.takeFirst());
            if (!list.open(QIODevice::ReadOnly))
                return 2;
            while (!list.atEnd())
                paths << QString::fromUtf8(list.readLine()).trimmed();
        } else {
            paths << argument;
        }
    }

    const AnsiCodePage page(u"windows-1252"_s);
    const TextEncodingRule rule = utf8 ? TextEncodingRule::byContent(page) : TextEncodingRule::exactly(page);
    PosixFileSystem fileSystem;
    const FileTallyOptions options{CountRunKind::TextFiles, fileSystem, &rule, {}, jobs};

    CharacterTally all = emptyTallyFor(CountRunKind::TextFiles);
    std::int64_t rows = 0;
    int failures = 0;
    tallyFiles(options, paths, [&](FileTally& file) {
        failures += file.failure.has_value();
        if (separate)
            rows += static_cast<std::int64_t>(file.tally.entries().size());
        else
            all.merge(file.tally);
    });
    if (!separate)
        rows = static_cast<std::int64_t>(all.entries().size());
    std::printf("%lld files, %lld rows, %d unreadable, %d threads\n", static_cast<long long>(paths.size()),
                static_cast<long long>(rows), failures, jobs);
    return 0;
}
