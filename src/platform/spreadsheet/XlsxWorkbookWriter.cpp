#include "XlsxWorkbookWriter.h"

#include "platform/Failure.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

const QString WorkbookNamePattern = u"Glyphtally-*.xlsx"_s;

// Workbooks older than this are taken to be closed in the spreadsheet program long ago.
constexpr qint64 WorkbookKeptSeconds = 24 * 60 * 60;

// The exported workbooks live in a folder of the program's own under the user's cache
// (0700), where the spreadsheet program can open them and they do not pile up in /tmp.
QDir workbookFolder()
{
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/glyphtally/workbooks"_s);
    if (!folder.mkpath(u"."_s))
        throw Failure::pathFileAccessError();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Only our own workbooks, and only those older than a day: the newest ones may still be
// open or just being opened.
void removeOldWorkbooks(const QDir& folder)
{
    const QDateTime keepFrom = QDateTime::currentDateTimeUtc().addSecs(-WorkbookKeptSeconds);
    const QFileInfoList workbooks = folder.entryInfoList({WorkbookNamePattern}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& workbook : workbooks) {
        if (workbook.lastModified().toUTC() < keepFrom)
            QFile::remove(workbook.filePath());
    }
}

// The name is made unique and the file created 0600 before libxlsxwriter reopens it, so no
// other user can read the results or plant a file under the name.
QString createPrivateFile()
{
    const QDir folder = workbookFolder();
    removeOldWorkbooks(folder);
    QTemporaryFile file(folder.filePath(u"Glyphtally-XXXXXX.xlsx"_s));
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
