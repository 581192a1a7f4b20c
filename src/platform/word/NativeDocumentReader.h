#pragma once

#include "platform/AnsiCodePage.h"
#include "platform/word/DocumentReader.h"

#include <QByteArrayView>

namespace glyphtally {

// Reads binary Word, Office Open XML, OpenDocument text, RTF and plain text in process,
// telling the format by the content.
class NativeDocumentReader final : public DocumentReader
{
public:
    explicit NativeDocumentReader(AnsiCodePage ansiCodePage);
    QString readDocument(const QString& path) override;

private:
    AnsiCodePage ansiCodePage_;
};

// The same from bytes in memory.
QString documentTextFromBytes(QByteArrayView bytes, const AnsiCodePage& ansiCodePage);

} // namespace glyphtally
