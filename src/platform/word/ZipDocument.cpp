/*
 * Opens the input as a zip archive through libgsf and picks the format by which entry it holds:
 * _rels/.rels for Office Open XML, or content.xml for OpenDocument. Every entry is opened through
 * openZipPart(), so the size and compression limits apply to each one.
 */
#include "platform/word/ZipDocument.h"

#include "platform/word/DocumentFailures.h"
#include "platform/word/GsfHandles.h"
#include "platform/word/OfficeOpenXmlPackage.h"
#include "platform/word/OpenDocumentText.h"
#include "platform/word/XmlPartReader.h"
#include "platform/word/ZipPart.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// An OpenDocument package names its kind in an uncompressed first entry.
void checkOpenDocumentKind(GsfInfile* zip, qint64 archiveBytes, const ReadLimits& limits)
{
    InputHandle mimetype = openZipPart(zip, u"mimetype", archiveBytes, limits);
    // A package without a mimetype entry is still read as OpenDocument text.
    if (!mimetype)
        return;
    const qint64 size = gsf_input_size(mimetype.get());
    // At most 256 bytes are read. The match is on the start, so any kind whose name begins with
    // the text kind is accepted.
    const QByteArray kind = readRange(mimetype.get(), 0, std::min<qint64>(size, 256), u"its mimetype entry"_s);
    if (!kind.startsWith("application/vnd.oasis.opendocument.text"))
        throw documentfailures::refused(u"it is an OpenDocument file of another kind ("_s
                                        + QString::fromLatin1(kind).left(80) + u"), not a text document"_s);
}

QString openDocumentPackageText(GsfInfile* zip, qint64 archiveBytes, const ReadLimits& limits)
{
    checkOpenDocumentKind(zip, archiveBytes, limits);
    const QString partName = u"content.xml"_s;
    InputHandle content = openZipPart(zip, partName, archiveBytes, limits);
    XmlPartReader reader(content.get(), partName, limits);
    return openDocumentText(reader, limits);
}

} // namespace

QString zipDocumentText(GsfInput* input, const ReadLimits& limits)
{
    const InfileHandle zip = openContainer(gsf_infile_zip_new, input, u"its zip archive"_s);
    // The whole archive's size is what the compression-ratio check measures entries against.
    const qint64 archiveBytes = gsf_input_size(input);
    // _rels/.rels is tried first, so an archive holding both entries is read as Office Open XML.
    // The handle opened for the test is freed at once.
    if (openZipPart(zip.get(), u"_rels/.rels", archiveBytes, limits))
        return officeOpenXmlText(zip.get(), archiveBytes, limits);
    if (openZipPart(zip.get(), u"content.xml", archiveBytes, limits))
        return openDocumentPackageText(zip.get(), archiveBytes, limits);
    throw documentfailures::refused(u"it is a zip archive but neither an Office Open XML nor an OpenDocument document"_s);
}

} // namespace glyphtally
