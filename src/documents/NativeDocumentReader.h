#pragma once

#include "documents/DocumentReader.h"
#include "documents/ReadLimits.h"
#include "platform/AnsiCodePage.h"

#include <QByteArrayView>

namespace glyphtally {

// Reads binary Word, Office Open XML, OpenDocument text, RTF and plain text in process,
// telling the format by the content.
class NativeDocumentReader final : public DocumentReader
{
public:
    explicit NativeDocumentReader(AnsiCodePage ansiCodePage, ReadLimits limits = {});
    // A path that is not a regular file (a pipe, a device) is read as a stream, up to
    // the limits' stream size; so is standard input, named "-".
    QString readDocument(const QString& path) override;

private:
    AnsiCodePage ansiCodePage_;
    ReadLimits limits_;
};

// The same from bytes in memory.
QString documentTextFromBytes(QByteArrayView bytes, const AnsiCodePage& ansiCodePage);

} // namespace glyphtally
