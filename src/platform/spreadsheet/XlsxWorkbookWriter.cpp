#include "XlsxWorkbookWriter.h"

#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The name is made unique and the file created 0600 before libxlsxwriter reopens it, so no
// other user can read the results or plant a file under the name.
QString createPrivateFile()
{
    QTemporaryFile file(
        QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(u"Glyphtally-XXXXXX.xlsx"_s));
    file.setAutoRemove(false);
    if (!file.open())
        throw Failure::pathFileAccessError();
    return file.fileName();
}

void check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw Failure(errors::PathFileAccessError, QString::fromUtf8(lxw_strerror(result)));
}

lxw_row_t rowIndex(int row)
{
    return static_cast<lxw_row_t>(row - 1);
}
lxw_col_t columnIndex(int column)
{
    return static_cast<lxw_col_t>(column - 1);
}

} // namespace

XlsxWorkbookWriter::XlsxWorkbookWriter() : path_(createPrivateFile())
{
    // Constant memory: each finished row goes to disk, so a million rows cost no more than one.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(path_).constData(), &options);
    sheet_ = workbook_ ? workbook_add_worksheet(workbook_, nullptr) : nullptr;
    if (!sheet_) {
        if (workbook_)
            lxw_workbook_free(workbook_);
        QFile::remove(path_);
        throw Failure::pathFileAccessError();
    }
}

XlsxWorkbookWriter::~XlsxWorkbookWriter()
{
    if (workbook_)
        lxw_workbook_free(workbook_);
    if (!handedOver_)
        QFile::remove(path_);
}

void XlsxWorkbookWriter::setColumnWidth(int column, double width)
{
    check(worksheet_set_column(sheet_, columnIndex(column), columnIndex(column), width, nullptr));
}

void XlsxWorkbookWriter::writeText(int row, int column, const QString& text)
{
    check(worksheet_write_string(sheet_, rowIndex(row), columnIndex(column), text.toUtf8().constData(), nullptr));
}

void XlsxWorkbookWriter::writeNumber(int row, int column, double value)
{
    check(worksheet_write_number(sheet_, rowIndex(row), columnIndex(column), value, nullptr));
}

void XlsxWorkbookWriter::finish()
{
    check(workbook_close(std::exchange(workbook_, nullptr)));
}

void XlsxWorkbookWriter::handOver()
{
    handedOver_ = true;
}

} // namespace glyphtally
