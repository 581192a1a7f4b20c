/*
 * Starts the built program as a child process the way a shell would, waits for it, and returns its
 * exit code, standard output and error text; it also writes the fixture files the tests feed it.
 * runCounter first gives the child an environment from withoutDisplay, then sets up standard input
 * by its kind before the start, except Bytes, which are written only once the child runs.
 */
#include "CounterProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <pty.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace glyphtally::test {

void withoutDisplay(QProcess& process, const QString& configHome, const QString& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fresh configuration folder for each run keeps the user's own settings out, and the fixed
    // locale keeps the output from following the machine.
    environment.insert(u"XDG_CONFIG_HOME"_s, configHome);
    environment.insert(u"LC_ALL"_s, locale);
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    process.setProcessEnvironment(environment);
}

Outcome runCounter(const CounterRun& run)
{
    QTemporaryDir configHome;
    QProcess process;
    withoutDisplay(process, configHome.path(), run.locale);
    int terminal = -1, terminalSide = -1;
    switch (run.input) {
    case CounterRun::Input::Empty:
        process.setStandardInputFile(QProcess::nullDevice());
        break;
    case CounterRun::Input::File:
        process.setStandardInputFile(run.inputFile);
        break;
    case CounterRun::Input::Terminal:
        // The child's standard input becomes the other end of the pseudo-terminal, put in place in
        // the child before it runs the program; both ends stay open here until the child has
        // finished.
        if (::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0)
            qFatal("no pseudo-terminal for the test");
        process.setChildProcessModifier([terminalSide] { ::dup2(terminalSide, STDIN_FILENO); });
        break;
    case CounterRun::Input::Bytes:
        break;
    }
    if (!run.outputFile.isEmpty())
        process.setStandardOutputFile(run.outputFile);
    if (!run.workingDirectory.isEmpty())
        process.setWorkingDirectory(run.workingDirectory);
    process.start(run.program.isEmpty() ? QStringLiteral(GLYPHTALLY_EXECUTABLE) : run.program, run.arguments);
    if (run.input == CounterRun::Input::Bytes) {
        // Closing the write channel after the bytes gives the child end of file.
        process.write(run.bytes);
        process.closeWriteChannel();
    }
    // After a minute the whole test run aborts rather than hanging.
    if (!process.waitForFinished(60000))
        qFatal("glyphtally did not finish");
    if (terminal >= 0) {
        ::close(terminal);
        ::close(terminalSide);
    }
    // A crash gives -1; the output holds only what standard output was not redirected to a file.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString writeFixture(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    // A short write is as fatal as a failed open.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

QStringList placedIn(QStringList arguments, const QString& folder)
{
    for (QString& argument : arguments)
        argument.replace(u"{dir}"_s, folder);
    return arguments;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // "(none)" sets a file that cannot be read apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace glyphtally::test
