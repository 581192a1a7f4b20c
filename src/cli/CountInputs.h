#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace glyphtally {

class CounterReport;
class ErrorReportBox;
class FileSystem;
class SettingsStore;
struct Services;

// The files of the count in order: each path as it was given, a folder standing for the
// files of its tree as a dropped folder does.
QStringList filesToCount(const QStringList& paths, Services& services, ErrorReportBox& errorBox);

// The files a count of paths reads, in its order, as filesToCount finds them with the
// settings given (the code page decides which sub-folder names the walk takes); what the walk
// of a folder cannot do is told to the report as a line, and the walk goes on.
QStringList countedFiles(const QStringList& paths, SettingsStore& settings, FileSystem& fileSystem,
                         CounterReport& report);

// Regular files alone have the archive bit.
bool isRegularFile(FileSystem& fileSystem, const QString& path);

// The input that is the output file under another name or through a link, if there is one:
// reading it and then writing the output would destroy it. Only a regular file can be lost
// so; a terminal may well be read from and written to in one run.
std::optional<QString> inputThatIsTheOutput(FileSystem& fileSystem, const QStringList& inputs, const QString& output);

} // namespace glyphtally
