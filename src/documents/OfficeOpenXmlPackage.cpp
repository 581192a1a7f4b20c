/*
 * Finds the main document part of an Office Open XML package from the package relationships, finds
 * its style part from the relationships of that main part, and hands both to wordprocessingMlText.
 * The main part name must be known before its styles can be found, and the styles are read in full
 * before the main part is parsed. A missing package relationship or main part is damage; missing
 * styles are not.
 */
#include "documents/OfficeOpenXmlPackage.h"

#include "documents/DocumentFailures.h"
#include "documents/WordprocessingMlText.h"
#include "documents/XmlNamespaces.h"
#include "documents/XmlPartReader.h"
#include "documents/ZipPart.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// Both the transitional and the strict relationship types end so.
constexpr QStringView OfficeDocumentType = u"/officeDocument";
// Matched as a suffix of the Type attribute, as with OfficeDocumentType.
constexpr QStringView StylesType = u"/styles";

// The part that the first internal relationship of this type in the relationships part
// names, resolved against sourceFolder; empty when there is none.
QString relatedPartName(ZipPart& relationships, QStringView sourceFolder, QStringView type, const ReadLimits& limits)
{
    XmlPartReader reader(relationships, limits);
    for (auto token = reader.next(); token != QXmlStreamReader::EndDocument; token = reader.next()) {
        // Elements of any other name or namespace are passed over, so only package Relationship
        // elements count.
        if (token != QXmlStreamReader::StartElement || reader.name() != u"Relationship" ||
            reader.namespaceUri() != xmlns::PackageRelationships)
            continue;
        // External targets are not parts of the package and are skipped.
        if (reader.attribute(u"", u"Type").endsWith(type) && reader.attribute(u"", u"TargetMode") != u"External") {
            const QString name = resolvePartName(sourceFolder, reader.attribute(u"", u"Target"));
            // A target that climbs above the package root resolves to empty, and the scan then
            // goes on to later relationships.
            if (!name.isEmpty())
                return name;
        }
    }
    return {};
}

QString mainDocumentPartName(ZipArchive& zip, const ReadLimits& limits)
{
    const std::unique_ptr<ZipPart> rels = zip.open(u"_rels/.rels");
    if (!rels)
        throw documentfailures::damaged(u"it has no package relationships (_rels/.rels)"_s);
    // The package relationships belong to the root, so targets are resolved against an empty
    // folder.
    const QString name = relatedPartName(*rels, u"", OfficeDocumentType, limits);
    if (name.isEmpty())
        throw documentfailures::damaged(u"its package relationships name no main document"_s);
    return name;
}

// The styles of the main document part, from the style part its relationships name;
// none when it names none.
WordprocessingStyles mainDocumentStyles(ZipArchive& zip, const QString& mainPartName, const ReadLimits& limits)
{
    const qsizetype slash = mainPartName.lastIndexOf(u'/');
    const QString folder = mainPartName.left(std::max<qsizetype>(slash, 0));
    // For "word/document.xml" the folder is "word" and the part is "word/_rels/document.xml.rels";
    // for "document.xml" the slash index is -1, so the folder is empty and the part is
    // "_rels/document.xml.rels".
    const QString relsName =
        (slash < 0 ? QString() : folder + u'/') + u"_rels/"_s + mainPartName.sliced(slash + 1) + u".rels"_s;
    const std::unique_ptr<ZipPart> rels = zip.open(relsName);
    // A missing relationships part, no styles relationship or a missing style part all give empty
    // styles rather than a failure.
    const QString stylesName = rels ? relatedPartName(*rels, folder, StylesType, limits) : QString();
    const std::unique_ptr<ZipPart> styles = stylesName.isEmpty() ? nullptr : zip.open(stylesName);
    if (!styles)
        return {};
    XmlPartReader reader(*styles, limits);
    return WordprocessingStyles::read(reader, limits);
}

} // namespace

QString resolvePartName(QStringView sourceFolder, QStringView target)
{
    // An absolute target ignores the source folder; the result never starts with a slash, so
    // "/word/styles.xml" gives "word/styles.xml".
    QStringList parts;
    if (!target.startsWith(u'/'))
        for (QStringView segment : sourceFolder.split(u'/', Qt::SkipEmptyParts))
            parts.append(segment.toString());
    for (QStringView segment : target.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u".")
            continue;
        if (segment == u"..") {
            // Climbing above the root gives an empty name, which callers treat as no part.
            if (parts.isEmpty())
                return {};
            // From folder "word", "../media/a.png" gives "media/a.png".
            parts.removeLast();
            continue;
        }
        parts.append(segment.toString());
    }
    return parts.join(u'/');
}

QString officeOpenXmlText(ZipArchive& zip, const ReadLimits& limits)
{
    // Each part gets its own XmlPartReader, and the styles are read before the reader for the main
    // part is created.
    const QString partName = mainDocumentPartName(zip, limits);
    const std::unique_ptr<ZipPart> part = zip.open(partName);
    if (!part)
        throw documentfailures::damaged(u"its main document part "_s + partName + u" is missing"_s);
    const WordprocessingStyles styles = mainDocumentStyles(zip, partName, limits);
    XmlPartReader reader(*part, limits);
    return wordprocessingMlText(reader, styles, limits);
}

} // namespace glyphtally
