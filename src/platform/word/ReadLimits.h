#pragma once

#include <QtGlobal>

namespace glyphtally {

// Bounds on what one document may make the reader do; every size read from a file is
// checked against one of these before anything is allocated for it.
struct ReadLimits
{
    // Text of the main story, in bytes of UTF-16.
    qint64 maxTextBytes = qint64(256) << 20;
    // Unpacked size of one zip entry, declared or real.
    qint64 maxZipEntryBytes = qint64(1) << 30;
    // An entry unpacking to more than this many times the whole archive is a zip bomb...
    qint64 maxCompressionRatio = 200;
    // ...once it is larger than this; small entries may compress as well as they like.
    qint64 ratioCheckedFromBytes = qint64(8) << 20;
    // Any one table read whole from a binary document (piece table, formatting index).
    qint64 maxTableBytes = qint64(64) << 20;
    // Elements nested deeper than this in XML are taken for a hostile file.
    int maxXmlDepth = 1024;
};

} // namespace glyphtally
