/*
 * Opens a file on disk as a libgsf input and passes it to documentText with the ANSI code page
 * given at construction, turning a failed open into a Failure the caller can report.
 */
#include "platform/word/NativeDocumentReader.h"

#include "platform/Failure.h"
#include "platform/word/DocumentText.h"
#include "platform/word/GsfHandles.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Tried in this order: a missing path, a folder, a GLib permission error, and otherwise a general
// access error; the path is looked at again because the GError alone does not tell these apart.
Failure openFailure(const QString& path, GError* error)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Failure::fileNotFound();
    if (info.isDir())
        return Failure::pathFileAccessError();
    if (error && error->domain == G_FILE_ERROR && (error->code == G_FILE_ERROR_ACCES || error->code == G_FILE_ERROR_PERM))
        return Failure::permissionDenied();
    return Failure::pathFileAccessError();
}

} // namespace

NativeDocumentReader::NativeDocumentReader(AnsiCodePage ansiCodePage) : ansiCodePage_(std::move(ansiCodePage)) {}

QString NativeDocumentReader::readDocument(const QString& path)
{
    ensureGsfInitialised();
    // libgsf would open a folder as an empty input.
    if (QFileInfo(path).isDir())
        throw Failure::pathFileAccessError();
    // The Failure is built from the error before g_clear_error frees it, then thrown.
    GError* error = nullptr;
    InputHandle input(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
    if (!input) {
        const Failure failure = openFailure(path, error);
        g_clear_error(&error);
        throw failure;
    }
    return documentText(input.get(), ansiCodePage_);
}

} // namespace glyphtally
