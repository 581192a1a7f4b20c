/*
 * Turns a zip-packaged document into its text, choosing the package kind by which entry the
 * archive holds. Archives with _rels/.rels go to officeOpenXmlText. Those with content.xml take
 * the OpenDocument path, which checks the mimetype kind, then the manifest's encryption marks,
 * then reads styles.xml, then content.xml with those styles. Every part comes through the one
 * ZipArchive, so its limits and its running count of unpacked bytes span all the parts read.
 */
#include "documents/ZipDocument.h"

#include "documents/DocumentFailures.h"
#include "documents/GsfHandles.h"
#include "documents/OfficeOpenXmlPackage.h"
#include "documents/OpenDocumentText.h"
#include "documents/XmlNamespaces.h"
#include "documents/XmlPartReader.h"
#include "documents/ZipPart.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// An OpenDocument package names its kind in an uncompressed first entry.
void checkOpenDocumentKind(ZipArchive& zip)
{
    const std::unique_ptr<ZipPart> mimetype = zip.open(u"mimetype");
    // With no mimetype entry the kind goes unchecked and the package is still read as text.
    if (!mimetype)
        return;
    const qint64 size = gsf_input_size(mimetype->input());
    // At most 256 bytes are read, which is enough for the prefix test below and keeps an oversized
    // entry from being pulled in whole.
    const QByteArray kind = readRange(mimetype->input(), 0, std::min<qint64>(size, 256), u"its mimetype entry"_s);
    // A prefix match, so any kind whose name continues past "text" also passes.
    if (!kind.startsWith("application/vnd.oasis.opendocument.text"))
        throw documentfailures::refused(u"it is an OpenDocument file of another kind ("_s +
                                        QString::fromLatin1(kind).left(80) + u"), not a text document"_s);
}

// A password-protected OpenDocument package keeps its parts encrypted, and says so in its
// manifest.
void refuseEncryptedContent(ZipArchive& zip, const ReadLimits& limits)
{
    const std::unique_ptr<ZipPart> manifest = zip.open(u"META-INF/manifest.xml");
    if (!manifest)
        return;
    XmlPartReader reader(*manifest, limits);
    QString path; // of the file entry the reader is in
    for (auto token = reader.next(); token != QXmlStreamReader::EndDocument; token = reader.next()) {
        if (token != QXmlStreamReader::StartElement || reader.namespaceUri() != xmlns::Manifest)
            continue;
        // path keeps the full-path of the latest file-entry, which ties each encryption-data
        // element to the file-entry it follows.
        if (reader.name() == u"file-entry")
            path = reader.attribute(xmlns::Manifest, u"full-path");
        else if (reader.name() == u"encryption-data" && (path == u"content.xml" || path == u"styles.xml"))
            throw documentfailures::encrypted();
    }
}

QString openDocumentPackageText(ZipArchive& zip, const ReadLimits& limits)
{
    checkOpenDocumentKind(zip);
    refuseEncryptedContent(zip, limits);
    OpenDocumentStyles styles;
    // Without styles.xml the styles stay default-constructed and content.xml is still read.
    if (const std::unique_ptr<ZipPart> stylesPart = zip.open(u"styles.xml")) {
        XmlPartReader reader(*stylesPart, limits);
        styles.readStylesPart(reader, limits);
    }
    // zipDocumentText calls this only after content.xml opened, so content is not tested for null
    // here.
    const std::unique_ptr<ZipPart> content = zip.open(u"content.xml");
    XmlPartReader reader(*content, limits);
    return openDocumentText(reader, styles, limits);
}

} // namespace

QString zipDocumentText(GsfInput* input, const ReadLimits& limits)
{
    ZipArchive zip(input, limits);
    // _rels/.rels is tested first, so an archive holding it and content.xml both is read as Office
    // Open XML. Each part opened only to test is released at once, but open can still throw for an
    // encrypted entry or one whose declared size breaks the limits.
    if (zip.open(u"_rels/.rels"))
        return officeOpenXmlText(zip, limits);
    if (zip.open(u"content.xml"))
        return openDocumentPackageText(zip, limits);
    throw documentfailures::refused(
        u"it is a zip archive but neither an Office Open XML nor an OpenDocument document"_s);
}

} // namespace glyphtally
