#include "SpreadsheetExport.h"

#include "RunWhileYielding.h"

#include "platform/Failure.h"
#include "platform/spreadsheet/SpreadsheetProgram.h"
#include "platform/spreadsheet/XlsxWorkbookWriter.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

Failure objectNotSet()
{
    return Failure(91, u"Object variable or With block variable not set"_s);
}

} // namespace

void SpreadsheetExport::addWorkbook()
{
    sheet_.emplace();
}

Worksheet& SpreadsheetExport::activeSheet()
{
    if (!sheet_)
        throw objectNotSet();
    return *sheet_;
}

void SpreadsheetExport::show(EventLoop& eventLoop)
{
    const Worksheet& sheet = activeSheet();
    XlsxWorkbookWriter writer;
    // Only this handler holds the sheet and the writer, so no event can touch them meanwhile.
    runWhileYielding(eventLoop, [&] {
        sheet.writeTo(writer);
        writer.finish();
    });
    program_.openAsNewDocument(writer.path());
    writer.handOver();
}

} // namespace glyphtally
