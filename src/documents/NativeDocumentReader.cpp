#include "documents/NativeDocumentReader.h"

#include "documents/DocumentFailures.h"
#include "documents/DocumentText.h"
#include "documents/GsfHandles.h"
#include "platform/Failure.h"
#include "platform/native/StandardInput.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

Failure openFailure(const QString& path, GError* error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Failure::fileNotFound();
    if (info.isDir())
        return Failure::pathFileAccessError();
    if (error && error->domain == G_FILE_ERROR &&
        (error->code == G_FILE_ERROR_ACCES || error->code == G_FILE_ERROR_PERM))
        return Failure::permissionDenied();
    return Failure::pathFileAccessError();
}

bool isRegularFile(const QString& path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode);
}

// A pipe or device cannot be read twice or measured first, as the readers need: it is
// read whole into memory, but never beyond maxBytes (a device such as /dev/zero never
// ends). read(buffer, size) gives the next bytes, 0 at the end and -1 on a failure.
QByteArray streamBytes(qint64 maxBytes, const auto& read)
{
    QByteArray bytes;
    constexpr qint64 ChunkBytes = 64 * 1024;
    for (;;) {
        const qsizetype size = bytes.size();
        const qint64 room = std::min(ChunkBytes, maxBytes + 1 - size);
        bytes.resize(size + room);
        const qint64 count = read(bytes.data() + size, room);
        if (count < 0)
            throw documentfailures::damaged(u"it cannot be read to its end"_s);
        bytes.resize(size + count);
        if (count == 0)
            return bytes;
        if (bytes.size() > maxBytes)
            throw documentfailures::refused(u"it is read from a pipe or device and goes on beyond "_s +
                                            documentfailures::sizeText(maxBytes) +
                                            u", the most Glyphtally reads from one"_s);
    }
}

QByteArray streamBytes(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw file.error() == QFileDevice::PermissionsError ? Failure::permissionDenied()
                                                            : Failure::pathFileAccessError();
    return streamBytes(maxBytes, [&file](char* buffer, qint64 size) { return file.read(buffer, size); });
}

// Standard input, which may be a pipe, is held whole like one.
QByteArray standardInputBytes(qint64 maxBytes)
{
    const std::unique_ptr<ByteReader> input = openStandardInput();
    return streamBytes(maxBytes, [&input](char* buffer, qint64 size) { return input->read(buffer, size); });
}

} // namespace

NativeDocumentReader::NativeDocumentReader(AnsiCodePage ansiCodePage, ReadLimits limits)
    : ansiCodePage_(std::move(ansiCodePage)), limits_(limits)
{}

QString NativeDocumentReader::readDocument(const QString& path)
{
    ensureGsfInitialised();
    if (path == QStringView(StandardInputPath))
        return documentTextFromBytes(standardInputBytes(limits_.maxStreamBytes), ansiCodePage_, limits_);
    // libgsf would open a folder as an empty input.
    if (QFileInfo(path).isDir())
        throw Failure::pathFileAccessError();
    // libgsf would copy such a stream into memory without any bound.
    if (!isRegularFile(path))
        return documentTextFromBytes(streamBytes(path, limits_.maxStreamBytes), ansiCodePage_, limits_);
    GError* error = nullptr;
    InputHandle input(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
    if (!input) {
        const Failure failure = openFailure(path, error);
        g_clear_error(&error);
        throw failure;
    }
    return documentText(input.get(), ansiCodePage_, limits_);
}

} // namespace glyphtally
