/*
 * Opens input as an OLE compound file and hands it to the binary Word reader, after refusing a
 * password-protected package and a compound file with no WordDocument stream.
 */
#include "platform/word/CompoundDocument.h"

#include "platform/word/BinaryWordDocument.h"
#include "platform/word/DocumentFailures.h"
#include "platform/word/GsfHandles.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

QString compoundDocumentText(GsfInput* input, const ReadLimits& limits)
{
    const InfileHandle compoundFile = openContainer(gsf_infile_msole_new, input, u"its compound file"_s);
    // Office keeps a password-protected Office Open XML package in a compound file.
    if (childByName(compoundFile.get(), u"EncryptedPackage"))
        throw documentfailures::encrypted();
    // Checked here so that a compound file that is not a Word document is refused, rather than
    // reported damaged by binaryWordText.
    if (!childByName(compoundFile.get(), u"WordDocument"))
        throw documentfailures::refused(u"it is a compound file without a Word document in it"_s);
    return binaryWordText(compoundFile.get(), limits);
}

} // namespace glyphtally
