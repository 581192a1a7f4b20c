// libFuzzer entry point for one of the document readers, chosen when it is built
// (GLYPHTALLY_FUZZ_READER names it), so that each format is fuzzed on its own.
#include "documents/CompoundDocument.h"
#include "documents/GsfHandles.h"
#include "documents/OpenDocumentText.h"
#include "documents/PlainText.h"
#include "documents/RtfText.h"
#include "documents/WordprocessingMlText.h"
#include "documents/ZipDocument.h"
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Smaller than the reader's own caps so that each run stays quick.
ReadLimits fuzzLimits()
{
    ReadLimits limits;
    // The caps are shifted powers of two: 4 << 20 is 4 MiB for text and tables, and 16 << 20 is 16
    // MiB for one zip entry.
    limits.maxTextBytes = 4 << 20;
    limits.maxZipEntryBytes = 16 << 20;
    limits.maxTableBytes = 4 << 20;
    return limits;
}

const AnsiCodePage& ansiPage()
{
    // The page is built on the first call and shared by the three readers that take a code page,
    // so no run pays to build it again.
    static const AnsiCodePage page(u"windows-1252"_s);
    return page;
}

using Reader = QString (*)(GsfInput*, const ReadLimits&);

// Each wrapper fits one reader to the common Reader signature, so that readerNamed can hand back a
// plain function pointer.
QString binaryWord(GsfInput* input, const ReadLimits& limits)
{
    return compoundDocumentText(input, ansiPage(), limits);
}
QString officeOpenXmlPackage(GsfInput* input, const ReadLimits& limits)
{
    return zipDocumentText(input, limits);
}
QString wordprocessingMl(GsfInput* input, const ReadLimits& limits)
{
    // The package is read at its main part only, with default-constructed styles.
    XmlPartReader part(input, u"word/document.xml"_s, limits);
    return wordprocessingMlText(part, WordprocessingStyles(), limits);
}
QString openDocument(GsfInput* input, const ReadLimits& limits)
{
    XmlPartReader part(input, u"content.xml"_s, limits);
    OpenDocumentStyles styles;
    return openDocumentText(part, styles, limits);
}
QString rtf(GsfInput* input, const ReadLimits& limits)
{
    return rtfDocumentText(input, ansiPage(), limits);
}
QString plainText(GsfInput* input, const ReadLimits& limits)
{
    return plainTextDocumentText(input, ansiPage(), limits);
}

// The name is fixed when the fuzzer is built, so this runs once, from the first input.
Reader readerNamed(std::string_view name)
{
    if (name == "binary_word")
        return binaryWord;
    if (name == "ooxml_package")
        return officeOpenXmlPackage;
    if (name == "wordprocessingml")
        return wordprocessingMl;
    if (name == "opendocument")
        return openDocument;
    if (name == "rtf")
        return rtf;
    if (name == "plain_text")
        return plainText;
    // An unknown name stops the process, so a fuzzer built with a wrong name fails on its first
    // input.
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both are static, so the reader is chosen and the limits made only once across all inputs.
    static const Reader reader = readerNamed(GLYPHTALLY_FUZZ_READER);
    static const ReadLimits limits = fuzzLimits();
    ensureGsfInitialised();
    // Passing false tells gsf not to free the bytes, which stay owned by libFuzzer.
    InputHandle input(gsf_input_memory_new(data, static_cast<gsf_off_t>(size), false));
    try {
        reader(input.get(), limits);
    } catch (const Failure&) {
        // A refused or damaged document is an answer, not a fault.
    }
    return 0;
}
