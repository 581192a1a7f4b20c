/*
 * Thin helpers over libgsf: one-time library initialisation, lookup of a child into an owning
 * handle, and bounded reads that throw damaged rather than return partial data.
 */
#include "platform/word/GsfHandles.h"

#include "platform/word/DocumentFailures.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

void ensureGsfInitialised()
{
    // A function-local static, so gsf_init runs once however many documents are read.
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised);
}

InputHandle childByName(GsfInfile* parent, const char* name)
{
    return InputHandle(gsf_infile_child_by_name(parent, name));
}

QByteArray readRange(GsfInput* input, qint64 offset, qint64 length, const QString& what)
{
    const qint64 size = gsf_input_size(input);
    // Written as length > size - offset so that a huge length cannot overflow offset + length and
    // pass the check.
    if (offset < 0 || length < 0 || offset > size || length > size - offset)
        throw documentfailures::damaged(what + u" lies outside its stream"_s);
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    // A zero-length read skips the seek and read and gives an empty array.
    if (length > 0
        && (gsf_input_seek(input, offset, G_SEEK_SET)
            || !gsf_input_read(input, static_cast<size_t>(length), reinterpret_cast<guint8*>(bytes.data()))))
        throw documentfailures::damaged(what + u" cannot be read"_s);
    return bytes;
}

} // namespace glyphtally
