#include "documents/CompoundDocument.h"

#include "documents/BinaryWordDocument.h"
#include "documents/CompoundDirectory.h"
#include "documents/DocumentFailures.h"
#include "documents/GsfHandles.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

QString compoundDocumentText(GsfInput* input, const AnsiCodePage& ansiCodePage, const ReadLimits& limits)
{
    const InfileHandle compoundFile = openContainer(gsf_infile_msole_new, input, u"its compound file"_s);
    // Office keeps a password-protected Office Open XML package in a compound file.
    if (childByName(compoundFile.get(), u"EncryptedPackage"))
        throw documentfailures::encrypted();
    if (!childByName(compoundFile.get(), u"WordDocument")) {
        // libgsf leaves out a stream whose declared size cannot be right.
        if (declaredStreamSize(input, u"WordDocument") >= 0)
            throw missingStream(input, u"WordDocument");
        throw documentfailures::refused(u"it is a compound file without a Word document in it"_s);
    }
    return binaryWordText(input, compoundFile.get(), ansiCodePage, limits);
}

} // namespace glyphtally
