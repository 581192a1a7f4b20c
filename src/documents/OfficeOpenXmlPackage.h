#pragma once

#include "documents/ReadLimits.h"
#include "documents/ZipPart.h"

#include <QString>
#include <QStringView>

namespace glyphtally {

// The part name (without a leading '/') that a relationship target names, relative to
// the folder of the part that holds the relationship; empty when it climbs out of the
// package.
QString resolvePartName(QStringView sourceFolder, QStringView target);

// The main story of an Office Open XML word-processing package: the main document
// part found through the package's officeDocument relationship.
QString officeOpenXmlText(ZipArchive& zip, const ReadLimits& limits);

} // namespace glyphtally
