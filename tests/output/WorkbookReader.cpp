/*
 * Reads a workbook back by running a python3 that has openpyxl. Each candidate is first tested
 * with an import. The script below then prints the active sheet's cells and custom column widths
 * as JSON, which readWorkbook parses into WorkbookContents.
 */
#include "WorkbookReader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The workbook path is the script's only argument. Cells holding None are left out, and widths are
// kept only where customWidth is set.
const QString Script = uR"(
import json, sys, openpyxl
from openpyxl.utils.escape import unescape
# Control characters travel as _xHHHH_ escapes, which spreadsheet programs undo on reading.
def value(v):
    return unescape(v) if isinstance(v, str) else v
sheet = openpyxl.load_workbook(sys.argv[1]).active
cells = {c.coordinate: value(c.value) for row in sheet.iter_rows() for c in row if c.value is not None}
widths = {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth}
print(json.dumps({"cells": cells, "widths": widths}))
)"_s;

bool hasOpenpyxl(const QString& python)
{
    QProcess process;
    process.start(python, {u"-c"_s, u"import openpyxl"_s});
    // False when the import fails, or when python can't start or finish within waitForFinished's
    // default 30 seconds.
    return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::optional<QString> openpyxlPython()
{
    // A python of its own on the PATH may lack the system's openpyxl.
    for (const QString& candidate : {QStandardPaths::findExecutable(u"python3"_s), u"/usr/bin/python3"_s}) {
        if (!candidate.isEmpty() && hasOpenpyxl(candidate))
            return candidate;
    }
    return std::nullopt;
}

WorkbookContents readWorkbook(const QString& python, const QString& path)
{
    QProcess process;
    process.start(python, {u"-c"_s, Script, path});
    // A failed run puts its stderr under error in cells and leaves widths empty.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {QJsonObject{{u"error"_s, QString::fromUtf8(process.readAllStandardError())}}, {}};
    const QJsonObject read = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    return {read.value(u"cells"_s).toObject(), read.value(u"widths"_s).toObject()};
}

} // namespace glyphtally
