#pragma once

#include "platform/word/GsfHandles.h"
#include "platform/word/ReadLimits.h"

#include <QStringView>

namespace glyphtally {

// The entry of a zip archive at partName ('/'-separated, matched regardless of case as
// package part names are), or null when there is none. Refuses an entry that would
// unpack to more than the limits allow, or that is compressed like a zip bomb. libgsf
// never unpacks an entry beyond its declared size, so checking that size bounds the
// real one too.
InputHandle openZipPart(GsfInfile* zip, QStringView partName, qint64 archiveBytes, const ReadLimits& limits);

} // namespace glyphtally
