/*
 * Picks the reader for a document by its first bytes and returns the text it gives, with plain
 * text read for anything not recognised. The byte entry points wrap the memory in a libgsf input
 * after making sure libgsf is set up, then pass it to documentText.
 */
#include "documents/DocumentText.h"

#include "documents/CompoundDocument.h"
#include "documents/DocumentFailures.h"
#include "documents/DocumentFormat.h"
#include "documents/GsfHandles.h"
#include "documents/NativeDocumentReader.h"
#include "documents/PlainText.h"
#include "documents/RtfText.h"
#include "documents/ZipDocument.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr qint64 SignatureBytes = 8;

QByteArray signatureOf(GsfInput* input)
{
    const qint64 size = std::min<qint64>(gsf_input_size(input), SignatureBytes);
    QByteArray head = readRange(input, 0, size, u"its first bytes"_s);
    // Each reader expects to start at offset 0, so the signature read is undone; gsf_input_seek
    // returns TRUE when it fails.
    if (gsf_input_seek(input, 0, G_SEEK_SET))
        throw documentfailures::damaged(u"it cannot be read from the start"_s);
    return head;
}

} // namespace

QString documentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    // Held for the whole read, whichever reader the switch picks.
    const GsfLogSilenced quiet;
    switch (detectDocumentFormat(signatureOf(input))) {
    case DocumentFormat::CompoundFile:
        return compoundDocumentText(input, ansiCodePage, limits);
    case DocumentFormat::EarlyWord:
        throw documentfailures::earlyWord();
    case DocumentFormat::Zip:
        return zipDocumentText(input, limits);
    case DocumentFormat::Rtf:
        return rtfDocumentText(input, ansiCodePage, limits);
    case DocumentFormat::PlainText:
        break;
    }
    return plainTextDocumentText(input, ansiCodePage, limits);
}

QString documentTextFromBytes(QByteArrayView bytes, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    ensureGsfInitialised();
    // With false, libgsf does not free the bytes, so they must outlive input, which is released
    // when this function returns.
    InputHandle input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                           static_cast<gsf_off_t>(bytes.size()), false));
    if (!input)
        throw documentfailures::damaged(u"it cannot be read from memory"_s);
    return documentText(input.get(), ansiCodePage, limits);
}

QString documentTextFromBytes(QByteArrayView bytes, const AnsiCodePage& ansiCodePage)
{
    return documentTextFromBytes(bytes, ansiCodePage, ReadLimits{});
}

} // namespace glyphtally
