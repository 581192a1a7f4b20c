#include "documents/OfficeOpenXmlPackage.h"

#include "documents/DocumentFailures.h"
#include "documents/WordprocessingMlText.h"
#include "documents/XmlPartReader.h"
#include "documents/ZipPart.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr QStringView RelationshipsNs = u"http://schemas.openxmlformats.org/package/2006/relationships";

// Both the transitional and the strict relationship types end so.
bool isOfficeDocumentType(QStringView type)
{
    return type.endsWith(u"/officeDocument");
}

QString mainDocumentPartName(ZipArchive& zip, const ReadLimits& limits)
{
    const std::unique_ptr<ZipPart> rels = zip.open(u"_rels/.rels");
    if (!rels)
        throw documentfailures::damaged(u"it has no package relationships (_rels/.rels)"_s);
    XmlPartReader reader(*rels, limits);
    for (auto token = reader.next(); token != QXmlStreamReader::EndDocument; token = reader.next()) {
        if (token != QXmlStreamReader::StartElement || reader.name() != u"Relationship" ||
            reader.namespaceUri() != RelationshipsNs)
            continue;
        if (isOfficeDocumentType(reader.attribute(u"", u"Type")) &&
            reader.attribute(u"", u"TargetMode") != u"External") {
            const QString name = resolvePartName(u"", reader.attribute(u"", u"Target"));
            if (!name.isEmpty())
                return name;
        }
    }
    throw documentfailures::damaged(u"its package relationships name no main document"_s);
}

} // namespace

QString resolvePartName(QStringView sourceFolder, QStringView target)
{
    QStringList parts;
    if (!target.startsWith(u'/'))
        for (QStringView segment : sourceFolder.split(u'/', Qt::SkipEmptyParts))
            parts.append(segment.toString());
    for (QStringView segment : target.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(segment.toString());
    }
    return parts.join(u'/');
}

QString officeOpenXmlText(ZipArchive& zip, const ReadLimits& limits)
{
    const QString partName = mainDocumentPartName(zip, limits);
    const std::unique_ptr<ZipPart> part = zip.open(partName);
    if (!part)
        throw documentfailures::damaged(u"its main document part "_s + partName + u" is missing"_s);
    XmlPartReader reader(*part, limits);
    return wordprocessingMlText(reader, limits);
}

} // namespace glyphtally
