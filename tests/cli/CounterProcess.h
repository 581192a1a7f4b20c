#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

namespace glyphtally::test {

// How a test starts the built glyphtally: as from a shell, with no display and no settings.
struct CounterRun
{
    enum class Input { Empty, Terminal, Bytes, File };

    CounterRun(QStringList arguments_, Input input_ = Input::Empty) : arguments(std::move(arguments_)), input(input_) {}

    QStringList arguments;
    Input input = Input::Empty;
    QByteArray bytes;   // Bytes: written to standard input through a pipe
    QString inputFile;  // File: standard input redirected from it
    QString outputFile; // standard output redirected into it (such as /dev/full), else read
    QString locale = QStringLiteral("C.UTF-8");
    QString program;          // glyphtally itself unless set
    QString workingDirectory; // the test's own unless set
};

struct Outcome
{
    int exitCode = -1; // -1: ended by a signal
    QByteArray output;
    QString errors;
};

Outcome runCounter(const CounterRun& run);

// A fixture: the file name in folder (sub-folders made as needed) holding bytes; its path.
QString writeFixture(const QString& folder, const QString& name, const QByteArray& bytes);
// The arguments, with {dir} in each standing for folder.
QStringList placedIn(QStringList arguments, const QString& folder);
// A file's bytes, or "(none)" when it cannot be read.
QByteArray contentOf(const QString& path);

// The environment a run gets: no display, no platform, a config home of its own.
void withoutDisplay(QProcess& process, const QString& configHome, const QString& locale);

} // namespace glyphtally::test
