#pragma once

#include <QString>

namespace glyphtally {

class ErrorReportBox;
class HandlerTrap;
class FileListModel;
struct Services;

// Appends to fileList every file of the tree below folder (a path without a trailing
// separator) that matches pattern, folder by folder breadth-first (see walkFolderTree). The
// steps that list the files run in the caller's trap, labelled 114 to 128; the walk of the
// sub-folders shows its failures in the error box under its own code location. The events
// are handled at every step of the sub-folder walk, and every few milliseconds after it.
void addFilesFromFolderTree(HandlerTrap& step, ErrorReportBox& errorBox, FileListModel& fileList, Services& services,
                            const QString& folder, const QString& pattern);

} // namespace glyphtally
