#pragma once

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;

namespace glyphtally {

// One worksheet written as an .xlsx workbook into a fresh private file (a unique name in the
// program's folder under the user's cache, readable by the user only; workbooks older than
// a day are removed from there when the next one is made). Rows and columns are numbered from 1, as the
// spreadsheet numbers them; rows must be written in rising order, because the sheet is
// streamed to disk as it grows.
class XlsxWorkbookWriter
{
public:
    // Throws Failure when the file cannot be created.
    XlsxWorkbookWriter();
    // Removes the file unless it was handed over.
    ~XlsxWorkbookWriter();
    XlsxWorkbookWriter(const XlsxWorkbookWriter&) = delete;
    XlsxWorkbookWriter& operator=(const XlsxWorkbookWriter&) = delete;

    const QString& path() const { return path_; }

    // Width in characters of the default font.
    void setColumnWidth(int column, double width);
    // Always stored as text: a leading "=" stays a character, never a formula.
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value);
    // Completes the file; throws Failure when it cannot be written.
    void finish();
    // The finished file now belongs to the program that shows it and outlives the writer.
    void handOver();

private:
    QString path_;
    bool handedOver_ = false;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};

} // namespace glyphtally
