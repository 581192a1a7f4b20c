/*
 * Gathers the namespace URIs of the Office Open XML and OpenDocument vocabularies as compile-time
 * string views, so readers compare an element's namespace without building strings. A helper
 * accepts either form of the WordprocessingML namespace.
 */
#pragma once

#include <QStringView>

// The namespaces of the XML vocabularies the document readers read.
namespace glyphtally::xmlns {

// Office Open XML, in its transitional and strict forms.
inline constexpr QStringView WordprocessingMl = u"http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr QStringView WordprocessingMlStrict = u"http://purl.oclc.org/ooxml/wordprocessingml/main";
inline constexpr QStringView Math = u"http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr QStringView MathStrict = u"http://purl.oclc.org/ooxml/officeDocument/math";
inline constexpr QStringView MarkupCompatibility = u"http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr QStringView PackageRelationships = u"http://schemas.openxmlformats.org/package/2006/relationships";

// OpenDocument.
inline constexpr QStringView Office = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr QStringView Text = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr QStringView Table = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr QStringView Style = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline constexpr QStringView Manifest = u"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

inline bool isWordprocessingMl(QStringView uri)
{
    // Strict and transitional parts give the same WordprocessingML elements different URIs, so a
    // reader that tests with this treats both alike.
    return uri == WordprocessingMl || uri == WordprocessingMlStrict;
}

} // namespace glyphtally::xmlns
