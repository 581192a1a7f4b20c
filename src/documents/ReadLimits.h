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
    // Unpacked size of all the zip entries one document reads, together.
    qint64 maxInflatedBytes = qint64(1) << 30;
    // An entry unpacking to more than this many times its own packed size is a zip bomb...
    qint64 maxCompressionRatio = 200;
    // ...once it has unpacked more than this; small entries may compress as well as they like.
    qint64 ratioCheckedFromBytes = qint64(4) << 20;
    // A document read from a pipe or device, which has to be held whole as it cannot be
    // read twice.
    qint64 maxStreamBytes = qint64(256) << 20;
    // Any one table read whole from a binary document (piece table, formatting index).
    qint64 maxTableBytes = qint64(64) << 20;
    // Elements nested deeper than this in XML are taken for a hostile file.
    int maxXmlDepth = 1024;
    // A long XML text node is handed on in pieces of about this many bytes, never whole.
    qint64 xmlTextPieceBytes = qint64(1) << 20;
    // Any one tag, comment or processing instruction in XML.
    qint64 maxXmlMarkupBytes = qint64(16) << 20;
    // Namespace declarations on one XML element (documents need a few dozen), and in force
    // at once in one part (what its open elements declare together).
    int maxXmlNamespacesPerElement = 1000;
    int maxXmlNamespacesInForce = 10000;
    // Styles one style part defines (Word allows about 4,000).
    int maxStyles = 1 << 16;
};

} // namespace glyphtally
