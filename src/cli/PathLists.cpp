/*
 * Expands --files-from and --files0-from lists into the command line's paths. Each list file is
 * read whole through the FileSystem seam and split on its separator. Its entries are spliced in at
 * the position the list held among the plain paths.
 */
#include "PathLists.h"

#include "CounterOptions.h"
#include "platform/Failure.h"
#include "platform/seams/FileSystem.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

QByteArray wholeFile(FileSystem& fileSystem, const QString& path)
{
    const std::unique_ptr<ByteReader> reader = fileSystem.openForReading(path);
    QByteArray bytes;
    constexpr qsizetype ChunkBytes = 64 * 1024;
    for (;;) {
        const qsizetype size = bytes.size();
        bytes.resize(size + ChunkBytes);
        const std::int64_t got = reader->read(bytes.data() + size, ChunkBytes);
        bytes.resize(size + qsizetype(got));
        // A read of 0 bytes marks the end; the buffer has already been trimmed back to the bytes
        // actually read.
        if (got == 0)
            return bytes;
    }
}

QStringList pathsInList(FileSystem& fileSystem, const PathListFile& list)
{
    const QString option = list.separator == '\0' ? u"--files0-from "_s : u"--files-from "_s;
    QStringList paths;
    try {
        // Empty entries are dropped, so blank lines and a trailing separator add no paths; entries
        // are decoded as local 8-bit file names.
        for (const QByteArray& entry : wholeFile(fileSystem, list.file).split(list.separator)) {
            if (!entry.isEmpty())
                paths << QFile::decodeName(entry);
        }
    } catch (const Failure& failure) {
        // The failure keeps its number, but its description gains the option and the list's name.
        throw Failure(failure.number(), option + list.file + u": "_s + failure.description());
    }
    // Standard input can hold the list or a text, not both.
    if (list.file == QStringView(StandardInputPath) && paths.contains(QStringView(StandardInputPath)))
        throw Failure(errors::PathFileAccessError,
                      option + list.file + u": '-' names standard input, which holds the list itself"_s);
    return paths;
}

} // namespace

QStringList pathsWithLists(const CounterOptions& options, FileSystem& fileSystem)
{
    QStringList paths;
    qsizetype taken = 0;
    for (const PathListFile& list : options.pathLists) {
        // list.position indexes options.paths. With paths [a, b, c] and a list at position 1
        // holding x, the result is a, x, b, c.
        paths += options.paths.mid(taken, list.position - taken);
        taken = list.position;
        paths += pathsInList(fileSystem, list);
    }
    paths += options.paths.mid(taken);
    return paths;
}

} // namespace glyphtally
