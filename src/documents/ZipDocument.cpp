#include "documents/ZipDocument.h"

#include "documents/DocumentFailures.h"
#include "documents/GsfHandles.h"
#include "documents/OfficeOpenXmlPackage.h"
#include "documents/OpenDocumentText.h"
#include "documents/XmlPartReader.h"
#include "documents/ZipPart.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// An OpenDocument package names its kind in an uncompressed first entry.
void checkOpenDocumentKind(ZipArchive& zip)
{
    const std::unique_ptr<ZipPart> mimetype = zip.open(u"mimetype");
    if (!mimetype)
        return;
    const qint64 size = gsf_input_size(mimetype->input());
    const QByteArray kind = readRange(mimetype->input(), 0, std::min<qint64>(size, 256), u"its mimetype entry"_s);
    if (!kind.startsWith("application/vnd.oasis.opendocument.text"))
        throw documentfailures::refused(u"it is an OpenDocument file of another kind ("_s +
                                        QString::fromLatin1(kind).left(80) + u"), not a text document"_s);
}

QString openDocumentPackageText(ZipArchive& zip, const ReadLimits& limits)
{
    checkOpenDocumentKind(zip);
    const std::unique_ptr<ZipPart> content = zip.open(u"content.xml");
    XmlPartReader reader(*content, limits);
    return openDocumentText(reader, limits);
}

} // namespace

QString zipDocumentText(GsfInput* input, const ReadLimits& limits)
{
    ZipArchive zip(input, limits);
    if (zip.open(u"_rels/.rels"))
        return officeOpenXmlText(zip, limits);
    if (zip.open(u"content.xml"))
        return openDocumentPackageText(zip, limits);
    throw documentfailures::refused(
        u"it is a zip archive but neither an Office Open XML nor an OpenDocument document"_s);
}

} // namespace glyphtally
