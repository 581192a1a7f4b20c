// A file being replaced when the process is ended by a signal: the old file keeps its bytes
// and nothing is left beside it, whether the new file had no name yet or a temporary one.

#include "platform/native/PosixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

using NewFiles = PosixFileSystem::NewFiles;

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// In a child process: starts replacing target, says through report how many files the
// folder holds while the new bytes are written, and is ended by the signal.
[[noreturn]] void replaceUntilSignalled(NewFiles newFiles, const QString& target, int signal, int report)
{
    ::signal(signal, SIG_DFL); // the test library's own handler would otherwise stay
    PosixFileSystem fileSystem(newFiles);
    const std::unique_ptr<ByteWriter> writer = fileSystem.createFile(target);
    writer->write(QByteArray(200000, 'n')); // more than is held before the first write
    const char visible = char(filesIn(QFileInfo(target).path()).size());
    (void)::write(report, &visible, 1);
    ::raise(signal);
    ::_exit(99);
}

} // namespace

class InterruptedWritesTest : public QObject
{
    Q_OBJECT

private slots:
    void aSignalLeavesTheOldFileAndNothingElse_data()
    {
        QTest::addColumn<NewFiles>("newFiles");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("visibleWhileWriting"); // the old file, and the new one if it has a name
        QTest::newRow("unnamed, SIGTERM") << NewFiles::UnnamedWherePossible << SIGTERM << 1;
        QTest::newRow("unnamed, SIGKILL") << NewFiles::UnnamedWherePossible << SIGKILL << 1;
        QTest::newRow("named, SIGTERM") << NewFiles::Named << SIGTERM << 2;
        QTest::newRow("named, SIGINT") << NewFiles::Named << SIGINT << 2;
        QTest::newRow("named, SIGHUP") << NewFiles::Named << SIGHUP << 2;
    }

    void aSignalLeavesTheOldFileAndNothingElse()
    {
        QFETCH(NewFiles, newFiles);
        QFETCH(int, signal);
        QFETCH(int, visibleWhileWriting);
        QTemporaryDir folder;
        const QString target = folder.filePath(u"results.txt"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old bytes") == 9);
        old.close();
        int report[2];
        QVERIFY(::pipe(report) == 0);

        const pid_t child = ::fork();
        if (child == 0)
            replaceUntilSignalled(newFiles, target, signal, report[1]);
        ::close(report[1]);
        char visible = 0;
        QCOMPARE(::read(report[0], &visible, 1), ssize_t(1));
        ::close(report[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
        QCOMPARE(int(visible), visibleWhileWriting);
        QCOMPARE(filesIn(folder.path()), QStringList{u"results.txt"_s});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old bytes"));
    }

    void aCommitReplacesTheFileEitherWay_data()
    {
        QTest::addColumn<NewFiles>("newFiles");
        QTest::newRow("unnamed") << NewFiles::UnnamedWherePossible;
        QTest::newRow("named") << NewFiles::Named;
    }

    void aCommitReplacesTheFileEitherWay()
    {
        QFETCH(NewFiles, newFiles);
        QTemporaryDir folder;
        const QString target = folder.filePath(u"results.txt"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old bytes") == 9);
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        old.close();

        PosixFileSystem fileSystem(newFiles);
        const std::unique_ptr<ByteWriter> writer = fileSystem.createFile(target);
        writer->write("new bytes");
        writer->commit();

        QCOMPARE(filesIn(folder.path()), QStringList{u"results.txt"_s});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("new bytes"));
        // The new file takes the old one's permissions.
        QCOMPARE(old.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
};

QTEST_GUILESS_MAIN(InterruptedWritesTest)
#include "tst_interrupted_writes.moc"
