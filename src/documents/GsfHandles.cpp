/*
 * Sets libgsf up once per process and keeps its own log and standard-error output quiet while the
 * current thread reads a document, so that damage is reported only through Failure. The
 * thread-local counter is the only shared state: GsfLogSilenced raises and lowers it, and the
 * global handlers installed once read it on whichever thread logs. The other helpers open
 * containers, find children and read byte ranges, and turn each libgsf failure into a
 * damaged-document Failure.
 */
#include "documents/GsfHandles.h"

#include "documents/DocumentFailures.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Counted per thread, so a read on one thread does not mute messages logged by other threads;
// nested GsfLogSilenced objects stack by counting.
thread_local int documentsBeingRead = 0;

} // namespace

void ensureGsfInitialised()
{
    // A function-local static is initialised exactly once, even when several threads call this at
    // the same time, so the handlers are never installed twice.
    static const bool initialised = [] {
        gsf_init();
        // libgsf logs what it finds wrong in a file; a damaged file is reported through
        // Failure instead. Some of its messages carry no domain of their own: those are
        // dropped only while this thread reads a document, and others' pass as before.
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR);
        // Messages in libgsf's own domains are always dropped, whatever the counter; fatal errors
        // stay out of the level mask and keep their default handling.
        for (const char* domain : {"libgsf", "libgsf:msole", "libgsf:zip", "libgsf:open_pkg"})
            g_log_set_handler(
                domain, levels, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        // Messages with no domain may come from anywhere, so they are dropped only while this
        // thread is reading.
        g_log_set_handler(
            nullptr, levels,
            [](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
                if (documentsBeingRead == 0)
                    g_log_default_handler(domain, level, message, nullptr);
            },
            nullptr);
        // It also prints some straight to standard error.
        static GPrintFunc printError = g_set_printerr_handler([](const gchar* message) {
            // The handler is a captureless lambda, so it reaches the handler it replaced through
            // the static printError.
            if (documentsBeingRead > 0)
                return;
            // printError is null when no handler was set before this one; the text then goes to
            // standard error directly.
            if (printError)
                printError(message);
            else
                std::fputs(message, stderr);
        });
        return true;
    }();
    Q_UNUSED(initialised);
}

GsfLogSilenced::GsfLogSilenced()
{
    ensureGsfInitialised();
    ++documentsBeingRead;
}

GsfLogSilenced::~GsfLogSilenced()
{
    --documentsBeingRead;
}

InfileHandle openContainer(GsfInfile* (*open)(GsfInput*, GError**), GsfInput* input, const QString& what)
{
    // error is read only when open returns null, and it is freed before the throw so it does not
    // leak.
    GError* error = nullptr;
    InfileHandle container(open(input, &error));
    if (!container) {
        const QString reason = error ? QString::fromUtf8(error->message) : u"unknown error"_s;
        g_clear_error(&error);
        throw documentfailures::damaged(what + u" cannot be opened ("_s + reason + u')');
    }
    return container;
}

InputHandle childByName(GsfInfile* parent, QStringView name)
{
    const QByteArray exact = name.toUtf8();
    // An exact lookup comes first, and a case-insensitive scan only when it fails; in the scan the
    // lowest index that matches wins, so "Word/Document.xml" finds "word/document.xml".
    if (InputHandle child{gsf_infile_child_by_name(parent, exact.constData())})
        return child;
    const int count = gsf_infile_num_children(parent);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(parent, i);
        if (childName && QString::fromUtf8(childName).compare(name, Qt::CaseInsensitive) == 0)
            return InputHandle(gsf_infile_child_by_index(parent, i));
    }
    return nullptr;
}

QByteArray readRange(GsfInput* input, qint64 offset, qint64 length, const QString& what)
{
    const qint64 size = gsf_input_size(input);
    // Written as length > size - offset so that offset + length cannot overflow; with size 100,
    // offset 90 and length 20, 20 > 10 and the read is refused.
    if (offset < 0 || length < 0 || offset > size || length > size - offset)
        throw documentfailures::damaged(what + u" lies outside its stream"_s);
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    // A zero-length range returns an empty array without seeking; gsf_input_seek returns true on
    // failure.
    if (length > 0 && (gsf_input_seek(input, offset, G_SEEK_SET) ||
                       !gsf_input_read(input, static_cast<size_t>(length), reinterpret_cast<guint8*>(bytes.data()))))
        throw documentfailures::damaged(what + u" cannot be read"_s);
    return bytes;
}

} // namespace glyphtally
