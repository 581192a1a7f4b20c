/*
 * Reads the main story of an Office Open XML package. mainDocumentPartName finds the
 * officeDocument relationship in _rels/.rels, and resolvePartName turns its target into a part
 * name within the archive. officeOpenXmlText opens that part through openZipPart, with the archive
 * size and limits, and hands its XML to wordprocessingMlText. A missing relationships part, a
 * missing main part or no usable relationship each throw damaged.
 */
#include "platform/word/OfficeOpenXmlPackage.h"

#include "platform/word/DocumentFailures.h"
#include "platform/word/WordprocessingMlText.h"
#include "platform/word/XmlPartReader.h"
#include "platform/word/ZipPart.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr QStringView RelationshipsNs = u"http://schemas.openxmlformats.org/package/2006/relationships";

// Both the transitional and the strict relationship types end so.
bool isOfficeDocumentType(QStringView type) { return type.endsWith(u"/officeDocument"); }

// Only Relationship elements in the relationships namespace count; the first internal
// officeDocument relationship whose target resolves to a name wins, and one climbing above the
// root resolves empty and is passed over.
QString mainDocumentPartName(GsfInfile* zip, qint64 archiveBytes, const ReadLimits& limits)
{
    const QString relsName = u"_rels/.rels"_s;
    InputHandle rels = openZipPart(zip, relsName, archiveBytes, limits);
    if (!rels)
        throw documentfailures::damaged(u"it has no package relationships (_rels/.rels)"_s);
    XmlPartReader reader(rels.get(), relsName, limits);
    for (auto token = reader.next(); token != QXmlStreamReader::EndDocument; token = reader.next()) {
        if (token != QXmlStreamReader::StartElement || reader.xml().name() != u"Relationship"
            || reader.xml().namespaceUri() != RelationshipsNs)
            continue;
        const auto attributes = reader.xml().attributes();
        if (isOfficeDocumentType(attributes.value(u"Type"_s)) && attributes.value(u"TargetMode"_s) != u"External") {
            // Package relationships are relative to the package root, hence the empty source
            // folder.
            const QString name = resolvePartName(u"", attributes.value(u"Target"_s));
            if (!name.isEmpty())
                return name;
        }
    }
    throw documentfailures::damaged(u"its package relationships name no main document"_s);
}

} // namespace

// A target starting with a slash ignores the source folder; "." segments drop out and ".." removes
// one. E.g. folder "word" with target "../media/a.png" gives "media/a.png", "/word/document.xml"
// gives "word/document.xml", and ".." with nothing left to remove gives an empty name.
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

QString officeOpenXmlText(GsfInfile* zip, qint64 archiveBytes, const ReadLimits& limits)
{
    const QString partName = mainDocumentPartName(zip, archiveBytes, limits);
    // The relationship can name a part the archive does not hold, so the open is checked on its
    // own.
    InputHandle part = openZipPart(zip, partName, archiveBytes, limits);
    if (!part)
        throw documentfailures::damaged(u"its main document part "_s + partName + u" is missing"_s);
    XmlPartReader reader(part.get(), partName, limits);
    return wordprocessingMlText(reader, limits);
}

} // namespace glyphtally
