// Bad inputs and hostile conditions, each driven through the real window or the headless
// counter: every one must end in a clear failure that names what went wrong, and nothing
// the user already had may be lost on the way.

#include "FullDisk.h"
#include "documents/WordTestDocuments.h"
#include "fakes/WindowOverFakes.h"

#include "platform/Failure.h"
#include "platform/native/IniSettingsStore.h"
#include "window/ErrorReportBox.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringEncoder>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using namespace glyphtally::test;

namespace {

// Says which count button a case presses: the text-file run or the Word-document run.
enum class RunKind { Text, Word };

QString runLocation(RunKind kind)
{
    // The location each run's error box names. The handler name ends with one space, as
    // ErrorReportBox::compose is given it.
    return kind == RunKind::Text ? u"in Ostrevan2021/08/31.Form1.PushButton4_Click "_s
                                 : u"in Ostrevan2021/08/31.Form1.PushButton7_Click "_s;
}

void start(WindowOverFakes& window, RunKind kind)
{
    // Both actions return only once the run has ended, so the caller can check messages and rows
    // straight away.
    if (kind == RunKind::Text)
        window.countTextFiles();
    else
        window.countWordDocuments();
}

// A document that the reader must refuse, and the description the user is given.
struct BadDocument
{
    // The file name the document is written under, also used as the name of its data row.
    QString name;
    QByteArray bytes;
    // The exact text expected both in the window's error box and after the path in the counter's
    // standard error line.
    QString description;
};

QByteArray cutInHalf(const QByteArray& document)
{
    // Keeps the first half, rounding down, so 7 bytes keep 3. For a zip archive this loses the
    // central directory, which sits at the end.
    return document.left(document.size() / 2);
}

// content.xml of an OpenDocument text whose one paragraph expands a nest of entities
// (ten to the power of depth copies of "lol").
QByteArray entityBombContent(int depth)
{
    QByteArray declarations = R"(<!ENTITY e0 "lol">)";
    // Level n holds ten references to level n-1, so with depth 9, e9 stands for 10^9 copies of
    // "lol" (about 3 GB of text) from well under a kilobyte of declarations.
    for (int level = 1; level <= depth; ++level)
        declarations += "<!ENTITY e" + QByteArray::number(level) + " \"" +
                        QByteArray("&e" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    // The DOCTYPE with its internal subset comes before the root element, and the one paragraph
    // references only the deepest entity.
    return R"(<?xml version="1.0"?><!DOCTYPE office:document-content [)" + declarations + "]>" +
           R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
           R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text><text:p>&e)" +
           QByteArray::number(depth) + ";</text:p></office:text></office:body></office:document-content>";
}

QList<BadDocument> badDocuments()
{
    const QString sentence = u"Some text here."_s;
    const QByteArray odtType = "application/vnd.oasis.opendocument.text";
    // The cut documents repeat their paragraph 200 times, so half the file is still a sizeable
    // prefix. The zip bomb's part holds 32 << 20 = 33,554,432 letters 'a', which deflate squeezes
    // far past the 200 to 1 ratio the expected text names.
    return {
        {u"cut short.docx"_s,
         cutInHalf(docx((u"<w:p><w:r><w:t>"_s + sentence + u"</w:t></w:r></w:p>"_s).repeated(200))),
         u"The document is damaged: its zip archive cannot be opened (Broken zip file structure)."_s},
        {u"cut short.doc"_s, cutInHalf(wordDocument({{(sentence + u'\r').repeated(200)}})),
         u"The document is damaged: its compound file cannot be opened (Inconsistent block allocation table)."_s},
        {u"cut short.odt"_s, cutInHalf(odt((u"<text:p>"_s + sentence + u"</text:p>"_s).repeated(200))),
         u"The document is damaged: its zip archive cannot be opened (Broken zip file structure)."_s},
        {u"cut short.rtf"_s, cutInHalf("{\\rtf1\\ansi " + (sentence.toLatin1() + "\\par ").repeated(200) + "}"),
         u"The document is damaged: it ends before its last group is closed."_s},
        {u"zip bomb.docx"_s, docx(u"<w:p><w:r><w:t>"_s + QString(32 << 20, u'a') + u"</w:t></w:r></w:p>"_s),
         u"The document was refused: its part word/document.xml is compressed more than 200 to 1, as zip bombs are."_s},
        {u"entity bomb.odt"_s, zipArchive({{u"mimetype"_s, odtType}, {u"content.xml"_s, entityBombContent(9)}}),
         u"The document was refused: its part content.xml has a document type declaration, which documents never need."_s},
        {u"sector loop.doc"_s, wordDocumentWithNextSector(0),
         u"The document is damaged: its file information block cannot be read."_s},
    };
}

QByteArray goodDocument()
{
    // One run holding two g's; counted, it gives the single row g|2 that the bad-document cases
    // expect beside their failure.
    return docx(u"<w:p><w:r><w:t>gg</w:t></w:r></w:p>"_s);
}

// Every file under a folder with its bytes: what a failed save must leave exactly as it was.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and system entries are included and subfolders are walked, so any stray file left
    // beside the target, such as a temporary, changes the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened maps to a marker rather than being left out, so it still
        // shows up in the comparison.
        files.insert(it.filePath(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

struct CounterRun
{
    // -1 unless the process exited normally, so a crash never passes as exit code 0 or 1.
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

// The built program's headless counter, with a settings folder of its own; input is what
// its standard input reads.
CounterRun runCounter(const QStringList& arguments, const QByteArray& input = {})
{
    // A fresh config folder for each run keeps one case's counter settings out of the next case
    // and out of the user's.
    QTemporaryDir configHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, configHome.path());
    QProcess counter;
    counter.setProcessEnvironment(environment);
    // GLYPHTALLY_EXECUTABLE is a build-time macro naming the built program; every run gets --count
    // before the case's arguments.
    counter.start(QStringLiteral(GLYPHTALLY_EXECUTABLE), QStringList{u"--count"_s} + arguments);
    counter.write(input);
    // Closing standard input after writing lets a counter that reads /dev/stdin see end of file
    // instead of waiting.
    counter.closeWriteChannel();
    // A counter that has not finished within a minute ends the whole test rather than hanging it.
    if (!counter.waitForFinished(60000))
        qFatal("the headless counter did not finish");
    // Standard error is decoded in the local 8-bit encoding, so the paths in it compare equal to
    // the QString paths the test built.
    return {counter.exitStatus() == QProcess::NormalExit ? counter.exitCode() : -1, counter.readAllStandardOutput(),
            QString::fromLocal8Bit(counter.readAllStandardError())};
}

// How the first listed file is made unreadable; each case checks that the failure is reported and
// that the run goes on.
enum class Unreadable { DeletedAfterListing, WithoutReadPermission, Folder };

enum class SaveTarget { FolderWithoutWritePermission, Folder, MissingFolder, FullDisk, FullDiskInjected, DevFull };

enum class StreamTarget { DevNull, Fifo, DevFull, StandardOutput };

enum class SecondName { SymbolicLink, HardLink, OtherSpelling, InsideAFolder };

// The file type bits of a path, links followed.
mode_t fileType(const QString& path)
{
    struct stat info
    {
    };
    // Returns 0 when stat fails, which callers take to mean no such path. S_IFMT keeps only the
    // type bits, so a FIFO gives S_IFIFO whatever its permissions.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker that no expected content equals.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The read end of a FIFO, opened before any writer so that a writer's open does not wait.
class FifoReader
{
public:
    explicit FifoReader(const QString& path)
    {
        // If mkfifo fails, fd_ stays -1 and isOpen() reports it. O_NONBLOCK lets this open return
        // although no writer exists yet.
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~FifoReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // What has been written so far.
    QByteArray readAvailable()
    {
        QByteArray bytes;
        char buffer[4096];
        // Reads until read returns 0 (no writer left and nothing buffered) or -1, as when the
        // writer is still open but nothing is waiting. Either one ends the loop with what was
        // gathered so far.
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, got);
        return bytes;
    }

private:
    int fd_ = -1;
};

// A text of more distinct characters than a table holds, in UTF-16LE with its mark, so
// that both runs read all of it.
QByteArray tooManyDistinctCharacters()
{
    // The byte-order mark comes first, then 33000 consecutive units from U+1000 to U+90E7, all
    // distinct and all below the surrogate range.
    QString text(1, QChar(0xFEFF));
    for (char16_t unit = 0x1000; unit < 0x1000 + 33000; ++unit)
        text += QChar(unit);
    // Two bytes per unit: 33001 units give 66002 bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

struct ExpectedBox
{
    QString description;
    int label = 0;
};

// The failure a full disk raises; its description is the text both the window and the counter are
// expected to show.
const Failure DiskFull(61, u"Disk full"_s);

} // namespace

class BadInputsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir configHome_;

private slots:
    void initTestCase()
    {
        // The real settings store works in a folder of this test's, never in the user's.
        QVERIFY(configHome_.isValid());
        // This is set before any settings object exists, and the counters started later inherit
        // it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
        // QSettings' user-scope INI path is pointed at the same folder; the settings test checks
        // this by comparing fileName().
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome_.path());
    }

    void aFileThatCannotBeReadIsReportedAndTheRunGoesOn_data()
    {
        QTest::addColumn<RunKind>("kind");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<Unreadable>("fault");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("label");
        QTest::addColumn<QStringList>("rowsOfTheFile");
        // label is the number ErrorReportBox::compose is given for the box, and it differs by run
        // kind and count mode. rowsOfTheFile holds the rows the bad file leaves, suffixed to its
        // path: none for the text run, an empty-text row for the Word run in separate counts.
        QTest::newRow("deleted after listing, text run")
            << RunKind::Text << false << Unreadable::DeletedAfterListing << u"File not found"_s << 130 << QStringList{};
        QTest::newRow("deleted after listing, word run, separate counts")
            << RunKind::Word << true << Unreadable::DeletedAfterListing << u"File not found"_s << 152
            << QStringList{u"|-1|-1"_s};
        QTest::newRow("no read permission, text run, separate counts")
            << RunKind::Text << true << Unreadable::WithoutReadPermission << u"Permission denied"_s << 170
            << QStringList{};
        QTest::newRow("a folder, text run")
            << RunKind::Text << false << Unreadable::Folder << u"Path/File access error"_s << 130 << QStringList{};
        QTest::newRow("a folder, word run")
            << RunKind::Word << false << Unreadable::Folder << u"Path/File access error"_s << 124 << QStringList{};
    }

    void aFileThatCannotBeReadIsReportedAndTheRunGoesOn()
    {
        QFETCH(RunKind, kind);
        QFETCH(bool, separate);
        QFETCH(Unreadable, fault);
        QFETCH(QString, description);
        QFETCH(int, label);
        QFETCH(QStringList, rowsOfTheFile);
        WindowOverFakes window;
        if (separate)
            window.selectSeparateCounts();
        // bad.txt is listed first, so it is the first file the run reaches; good.txt, holding
        // "kk", gives the row that shows the run went on.
        const QString bad = window.listFile(u"bad.txt"_s, "bb");
        const QString good = window.listFile(u"good.txt"_s, "kk");
        switch (fault) {
        case Unreadable::DeletedAfterListing:
            // The run's first pause comes just before it reads the first file.
            window.ts.countRunPauses.onPause = [&](int pauses) {
                // Only the first pause acts: the file leaves the disk after it was listed but
                // before it is opened, and it stays in the file list.
                if (pauses == 1)
                    QFile::remove(bad);
            };
            break;
        case Unreadable::WithoutReadPermission:
            // Tests run as root, which reads a file whatever its permission bits say.
            window.ts.fileSystem.readFailures.insert(bad, Failure::permissionDenied());
            break;
        case Unreadable::Folder:
            // A folder under the listed name: the path exists but cannot be read as a file.
            QVERIFY(QFile::remove(bad) && QDir().mkdir(bad));
            break;
        }

        start(window, kind);

        // Exactly one error box followed by Done., so the failure did not stop the run.
        QCOMPARE(window.ts.messages.shown(),
                 (QStringList{ErrorReportBox::compose(description, runLocation(kind), label), u"Done."_s}));
        QStringList rows;
        for (const QString& row : rowsOfTheFile)
            rows << bad + row;
        // good.txt's "kk" gives k|2, with its path in front only in separate counts.
        rows << (separate ? good + u"|k|2"_s : u"k|2"_s);
        QCOMPARE(window.rows(), rows);
        // The file that failed stays in the file list; the run reports it but does not remove it.
        QCOMPARE(window.form.fileList().itemTexts(), (QStringList{bad, good}));
        QVERIFY(window.isIdle());
    }

    void aDocumentThatCannotBeReadIsReportedAndTheRunGoesOn_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("description");
        for (const BadDocument& document : badDocuments())
            QTest::newRow(qPrintable(document.name)) << document.bytes << document.description;
    }

    void aDocumentThatCannotBeReadIsReportedAndTheRunGoesOn()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, description);
        WindowOverFakes window;
        // Every document is listed as "bad" with no extension, so the different descriptions come
        // from the bytes, not from the name.
        window.listFile(u"bad"_s, document);
        window.listFile(u"good.docx"_s, goodDocument());

        window.countWordDocuments();

        QCOMPARE(window.ts.messages.shown(),
                 (QStringList{ErrorReportBox::compose(description, runLocation(RunKind::Word), 124), u"Done."_s}));
        // Only the good document's row appears: in one count, a document that failed adds nothing.
        QCOMPARE(window.rows(), QStringList{u"g|2"_s});
        QVERIFY(window.isIdle());
    }

    // Word opens an empty file as an empty document, so this is no failure at all.
    void anEmptyDocumentCountsAsAnEmptyText()
    {
        WindowOverFakes window;
        window.selectSeparateCounts();
        const QString empty = window.listFile(u"empty.docx"_s, {});
        const QString good = window.listFile(u"good.docx"_s, goodDocument());

        window.countWordDocuments();

        QCOMPARE(window.ts.messages.shown(), QStringList{u"Done."_s});
        // The empty document gives the same row as an empty text: its path with -1 in both cells.
        QCOMPARE(window.rows(), (QStringList{empty + u"|-1|-1"_s, good + u"|g|2"_s}));
        QVERIFY(window.isIdle());
    }

    void aSaveThatCannotBeWrittenKeepsTheOldFileAndTheResults_data()
    {
        QTest::addColumn<SaveTarget>("target");
        QTest::addColumn<QList<ExpectedBox>>("boxes");
        QTest::newRow("a folder without write permission")
            << SaveTarget::FolderWithoutWritePermission << QList<ExpectedBox>{{u"Permission denied"_s, 130}};
        QTest::newRow("a folder") << SaveTarget::Folder << QList<ExpectedBox>{{u"Path/File access error"_s, 130}};
        QTest::newRow("in a folder that does not exist")
            << SaveTarget::MissingFolder << QList<ExpectedBox>{{u"Path not found"_s, 130}};
        QTest::newRow("a full disk") << SaveTarget::FullDisk << QList<ExpectedBox>{{DiskFull.description(), 146}};
        QTest::newRow("the full device") << SaveTarget::DevFull << QList<ExpectedBox>{{DiskFull.description(), 146}};
        // Only the injected write failure gives three boxes, two with one label and a last with
        // the other; each real fault gives one.
        QTest::newRow("a full disk, as the file system reports it to a write")
            << SaveTarget::FullDiskInjected
            << QList<ExpectedBox>{
                   {DiskFull.description(), 142}, {DiskFull.description(), 142}, {DiskFull.description(), 146}};
    }

    void aSaveThatCannotBeWrittenKeepsTheOldFileAndTheResults()
    {
        QFETCH(SaveTarget, target);
        QFETCH(QList<ExpectedBox>, boxes);
        WindowOverFakes window;
        window.listFile(u"counted.txt"_s, "aab");
        window.countTextFiles();
        // "aab" counted as one count gives a|2 and b|1, the results the failed save must leave in
        // place.
        const QStringList results{u"a|2"_s, u"b|1"_s};
        QCOMPARE(window.rows(), results);

        const QByteArray oldBytes = "old results\r\n";
        // Made only in the full-disk case; its destructor unmounts the disk when the test ends.
        std::optional<FullDisk> fullDisk;
        QString name;
        switch (target) {
        case SaveTarget::FolderWithoutWritePermission: {
            const QString locked = window.folder.filePath(u"locked"_s);
            QVERIFY(QDir().mkdir(locked));
            name = window.makeFile(u"locked/results.txt"_s, oldBytes);
            // Write permission is taken off the folder only after the old file has been put in it.
            QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
            // Root writes into any folder whatever its permission bits say, so the refusal
            // is the file system's, through its seam.
            window.ts.fileSystem.createFailures.insert(name, Failure::permissionDenied());
            break;
        }
        case SaveTarget::Folder:
            name = window.folder.filePath(u"results.txt"_s);
            QVERIFY(QDir().mkdir(name));
            // The save name is a folder holding a file, so filesUnder shows whether that file
            // survives.
            window.makeFile(u"results.txt/kept.txt"_s, oldBytes);
            break;
        case SaveTarget::FullDisk:
            // The old file and the filler leave no free block, so the save's first write into a
            // new file fails.
            fullDisk.emplace(oldBytes);
            if (!fullDisk->isMounted())
                QSKIP("a small disk can only be mounted by root where mounting is allowed");
            name = fullDisk->oldFile();
            break;
        case SaveTarget::FullDiskInjected:
            name = window.makeFile(u"results.txt"_s, oldBytes);
            // The file really exists; only its writes fail, through the fake file system's writer.
            window.ts.fileSystem.writeFailure = DiskFull;
            break;
        case SaveTarget::MissingFolder:
            // Nothing is made here: the parent folder of the path does not exist.
            name = window.folder.filePath(u"no such folder/results.txt"_s);
            break;
        case SaveTarget::DevFull:
            if (fileType(u"/dev/full"_s) != S_IFCHR)
                QSKIP("this system has no /dev/full");
            // /dev/full opens like a file but fails every write as a full disk does, so no disk
            // needs mounting.
            name = u"/dev/full"_s;
            break;
        }
        // The folder whose files must stay byte for byte the same: the small disk's mount point
        // for a full disk, otherwise the window's folder, which holds every other target.
        const QString targetFolder = fullDisk ? fullDisk->folder() : window.folder.path();
        const QMap<QString, QByteArray> before = filesUnder(targetFolder);
        window.ts.messages.clear();
        window.ts.fileDialogs.queueSaveName(name);
        // An existing target makes the window ask before overwriting. Yes is queued so the save
        // goes on to fail, and the question is expected first among the boxes.
        const bool exists = QFileInfo::exists(name);
        if (exists)
            window.ts.messages.queueAnswer(MessageAnswer::Yes);

        window.saveTextFile();

        QStringList shown;
        if (exists)
            shown << u"Are you sure you wish to overwrite "_s + name + u" ?"_s;
        for (const ExpectedBox& box : boxes)
            shown << ErrorReportBox::compose(box.description, u"in Ostrevan2021/08/31.Form1.PushButton6_Click "_s,
                                             box.label);
        QCOMPARE(window.ts.messages.shown(), shown);
        // Nothing under the folder was changed, added or removed: no partial file and no leftover
        // temporary.
        QCOMPARE(filesUnder(targetFolder), before);
        QCOMPARE(window.rows(), results);
        QVERIFY(window.isIdle());

        // Nothing was lost: once the fault is gone the same results save whole.
        window.ts.fileSystem.createFailures.clear();
        window.ts.fileSystem.writeFailure.reset();
        const QString elsewhere = window.folder.filePath(u"saved elsewhere.txt"_s);
        window.ts.messages.clear();
        window.ts.fileDialogs.queueSaveName(elsewhere);
        window.saveTextFile();
        QCOMPARE(window.ts.messages.shown(), QStringList{});
        QFile saved(elsewhere);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Each row is the character, a tab and the count, ending in CRLF.
        QCOMPARE(saved.readAll(), QByteArray("a\t2\r\nb\t1\r\n"));
    }

    void aSettingsFileThatIsNotIniIsReplacedByTheFirstAnswer_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QByteArray noise(600, '\0');
        // A fixed seed makes the 600 bytes the same on every run, so a failure can be repeated.
        QRandomGenerator random(20260213);
        for (char& byte : noise)
            byte = static_cast<char>(random.bounded(256));
        QTest::newRow("random bytes") << noise;
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        // The same section and key as valid INI would hold, but encoded as UTF-16LE with a
        // byte-order mark.
        QTest::newRow("saved as UTF-16 by another editor")
            << QByteArray(utf16(u"\uFEFF[Glyphtally]\r\nExtension=rtf\r\n"_s));
    }

    void aSettingsFileThatIsNotIniIsReplacedByTheFirstAnswer()
    {
        QFETCH(QByteArray, garbage);
        const QString iniPath = configHome_.filePath(u"Marlowind.ini"_s);
        // Checks that QSettings' file for this name lies in the test's config folder, where the
        // garbage is then written.
        QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, u"Marlowind"_s).fileName(), iniPath);
        writeFixture(iniPath, garbage);

        TestServices ts;
        IniSettingsStore settings;
        const Services fakes = ts.services();
        // Every fake except settings, which is the real INI store, so the window reads the garbage
        // file.
        MainWindow form(Services{fakes.messages, fakes.inputBox, fakes.fileDialogs, fakes.folderBrowser,
                                 fakes.clipboard, fakes.shell, fakes.eventLoop, settings, fakes.fileSystem,
                                 fakes.spreadsheet, fakes.makeDocumentReader, fakes.random, fakes.endProgram,
                                 fakes.programFolder});
        form.startUp();
        ts.inputBox.queueAnswer(u"doc"_s);
        findControl<QPushButton>(form, u"PushButton5"_s)->click(); // the folder browser is cancelled

        // No error box: the unreadable file yields no stored extension, so the prompt offers the
        // default txt.
        QCOMPARE(ts.messages.shown(), QStringList{});
        QCOMPARE(ts.inputBox.shown().size(), 1);
        QCOMPARE(ts.inputBox.shown().front().defaultText, u"txt"_s);
        // A fresh store reads the answer back, so the garbage was replaced by a file the store can
        // read.
        QCOMPARE(IniSettingsStore().read(u"Extension"_s, u"txt"_s), u"doc"_s);
        findControl<QPushButton>(form, u"PushButton5"_s)->click();
        // The second click's prompt offers the answer saved by the first.
        QCOMPARE(ts.inputBox.shown().back().defaultText, u"doc"_s);
        // Removed so that no later case starts with this settings file.
        QVERIFY(QFile::remove(iniPath));
    }

    void theCounterNamesEachDocumentItCannotReadAndCountsTheRest()
    {
        QTemporaryDir folder;
        QStringList paths;
        QByteArray rows;
        QString errors;
        for (const BadDocument& document : badDocuments()) {
            paths << writeFixture(folder.filePath(document.name), document.bytes);
            // Each bad document's expected row is its path with -1 in both cells.
            rows += paths.back().toUtf8() + "\t-1\t-1\r\n";
            // Each error line is the program name, the path and the same description the window
            // shows, ending in a newline.
            errors += u"glyphtally: "_s + paths.back() + u": "_s + document.description + u'\n';
        }
        paths << writeFixture(folder.filePath(u"good.docx"_s), goodDocument());
        rows += paths.back().toUtf8() + "\tg\t2\r\n";

        // Word mode with separate counts, so every document gets its own rows.
        const CounterRun run = runCounter(QStringList{u"--word"_s, u"--separate"_s} + paths);

        QCOMPARE(run.errors, errors);
        QCOMPARE(run.output, rows);
        // Exit code 1 when any document failed, even though the rest were counted and written.
        QCOMPARE(run.exitCode, 1);
    }

    // A FIFO or a device chosen in the save dialog gets the rows as a redirection would, and
    // stays what it was.
    void theWindowWritesIntoAFifo()
    {
        WindowOverFakes window;
        window.listFile(u"counted.txt"_s, "aab");
        window.countTextFiles();
        const QString name = window.folder.filePath(u"pipe"_s);
        FifoReader reader(name);
        // The read end must be open before the save, or the window's open for writing would wait
        // for a reader.
        QVERIFY(reader.isOpen());
        window.ts.messages.clear();
        window.ts.fileDialogs.queueSaveName(name);
        // The FIFO already exists, so the overwrite question comes and Yes is queued for it.
        window.ts.messages.queueAnswer(MessageAnswer::Yes);

        window.saveTextFile();

        QCOMPARE(window.ts.messages.shown(), QStringList{u"Are you sure you wish to overwrite "_s + name + u" ?"_s});
        QCOMPARE(reader.readAvailable(), QByteArray("a\t2\r\nb\t1\r\n"));
        // The path is still a FIFO, so the save wrote through it rather than replacing it with a
        // regular file.
        QCOMPARE(fileType(name), mode_t(S_IFIFO));
    }

    // With no inode left no file can be made beside the old one, so the save goes into the
    // old file itself; it may, because the new rows fit in the blocks the old file holds.
    void theWindowSavesInPlaceWhenNoNewFileCanBeMade()
    {
        WindowOverFakes window;
        window.listFile(u"counted.txt"_s, "aab");
        window.countTextFiles();
        // Ten copies of a 26-byte line make 260 bytes, far more than the 10 bytes of the new rows;
        // NoneLeft leaves no inode for a new file.
        FullDisk fullDisk(QByteArray("older and longer results\r\n").repeated(10), FullDisk::Inodes::NoneLeft);
        if (!fullDisk.isMounted())
            QSKIP("a small disk can only be mounted by root where mounting is allowed");
        window.ts.messages.clear();
        window.ts.fileDialogs.queueSaveName(fullDisk.oldFile());
        window.ts.messages.queueAnswer(MessageAnswer::Yes);

        window.saveTextFile();

        QCOMPARE(window.ts.messages.shown().size(), 1); // the overwrite question
        // Exactly the new rows: the older, longer text after them is gone, so the file was cut to
        // the new length.
        QCOMPARE(contentsOf(fullDisk.oldFile()), QByteArray("a\t2\r\nb\t1\r\n"));
    }

    void anOutputThatIsNotARegularFileIsWrittenInto_data()
    {
        QTest::addColumn<StreamTarget>("target");
        QTest::newRow("/dev/null") << StreamTarget::DevNull;
        QTest::newRow("a FIFO") << StreamTarget::Fifo;
        QTest::newRow("/dev/full") << StreamTarget::DevFull;
        QTest::newRow("/dev/stdout") << StreamTarget::StandardOutput;
    }

    void anOutputThatIsNotARegularFileIsWrittenInto()
    {
        QFETCH(StreamTarget, target);
        QTemporaryDir folder;
        const QString input = writeFixture(folder.filePath(u"input.txt"_s), "aab");
        const QByteArray rows = "a\t2\r\nb\t1\r\n";
        std::optional<FifoReader> fifo;
        QString name;
        switch (target) {
        case StreamTarget::DevNull:
            name = u"/dev/null"_s;
            break;
        case StreamTarget::Fifo:
            name = folder.filePath(u"pipe"_s);
            fifo.emplace(name);
            QVERIFY(fifo->isOpen());
            break;
        case StreamTarget::DevFull:
            name = u"/dev/full"_s;
            break;
        case StreamTarget::StandardOutput:
            name = u"/dev/stdout"_s;
            break;
        }
        // The type is taken before the run so the check after it shows the counter did not replace
        // the device or FIFO with a regular file.
        const mode_t typeBefore = fileType(name);
        if (typeBefore == 0)
            QSKIP("this system has no such device");

        const CounterRun run = runCounter({u"--output"_s, name, input});

        QCOMPARE(fileType(name), typeBefore);
        if (target == StreamTarget::DevFull) {
            // The write to /dev/full fails, reported with the device's path, and the exit code is
            // 1.
            QCOMPARE(run.errors, u"glyphtally: /dev/full: Disk full\n"_s);
            QCOMPARE(run.exitCode, 1);
            return;
        }
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        // Only /dev/stdout ends up in the captured output; /dev/null discards the rows and the
        // FIFO's reader holds them.
        QCOMPARE(run.output, target == StreamTarget::StandardOutput ? rows : QByteArray());
        if (fifo)
            QCOMPARE(fifo->readAvailable(), rows);
    }

    // No file can be made beside the old one, so the rows are written into it, but only once
    // the room for all of them is reserved: rows that do not fit leave the old bytes alone.
    void anOutputSavedInPlaceIsWrittenWholeOrNotAtAll_data()
    {
        QTest::addColumn<bool>("fits");
        QTest::newRow("the rows fit the old file's blocks") << true;
        QTest::newRow("the rows need more room than is left") << false;
    }

    void anOutputSavedInPlaceIsWrittenWholeOrNotAtAll()
    {
        QFETCH(bool, fits);
        QTemporaryDir folder;
        // 30 copies of 13 bytes make 390 bytes, which fit in one page of the small disk.
        const QByteArray oldBytes = QByteArray("old results\r\n").repeated(30);
        FullDisk fullDisk(oldBytes, FullDisk::Inodes::NoneLeft);
        if (!fullDisk.isMounted())
            QSKIP("a small disk can only be mounted by root where mounting is allowed");
        // Every printable windows-1252 byte in a file of a long name: one row a byte, each
        // with the name, is far more than the old file's one block.
        QByteArray everyByte;
        // 0x21 to 0xFF is 223 bytes, so separate counts give up to 223 rows. Each row carries the
        // path with its 104-character file name, more than 23,000 bytes against one 4096-byte
        // page.
        for (int byte = 0x21; byte <= 0xFF; ++byte)
            everyByte += char(byte);
        const QString input = fits ? writeFixture(folder.filePath(u"input.txt"_s), "aab")
                                   : writeFixture(folder.filePath(QString(100, u'n') + u".txt"_s), everyByte);
        // Separate counts only in the large case, so that each row repeats the long path.
        const QStringList options = fits ? QStringList{} : QStringList{u"--separate"_s};

        const CounterRun run = runCounter(options + QStringList{u"--output"_s, fullDisk.oldFile(), input});

        if (fits) {
            QCOMPARE(run.errors, QString());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(contentsOf(fullDisk.oldFile()), QByteArray("a\t2\r\nb\t1\r\n"));
        } else {
            QCOMPARE(run.errors, u"glyphtally: "_s + fullDisk.oldFile() + u": Disk full\n"_s);
            QCOMPARE(run.exitCode, 1);
            // The old 390 bytes byte for byte: not cut short and not partly overwritten.
            QCOMPARE(contentsOf(fullDisk.oldFile()), oldBytes);
        }
    }

    void anOutputThatIsAnInputIsRefusedBeforeAnythingIsRead_data()
    {
        QTest::addColumn<SecondName>("secondName");
        QTest::newRow("through a symbolic link") << SecondName::SymbolicLink;
        QTest::newRow("through a hard link") << SecondName::HardLink;
        QTest::newRow("spelt another way") << SecondName::OtherSpelling;
        QTest::newRow("found inside a folder given") << SecondName::InsideAFolder;
    }

    void anOutputThatIsAnInputIsRefusedBeforeAnythingIsRead()
    {
        QFETCH(SecondName, secondName);
        QTemporaryDir folder;
        const QByteArray document = goodDocument();
        QVERIFY(QDir(folder.path()).mkdir(u"tree"_s));
        const QString input = writeFixture(folder.filePath(u"tree/same.docx"_s), document);
        // By default the output and the argument are both the input path; each case changes one of
        // them to a second name.
        QString output = input;
        QString argument = input;
        switch (secondName) {
        case SecondName::SymbolicLink:
            output = folder.filePath(u"link.docx"_s);
            QVERIFY(QFile::link(input, output));
            break;
        case SecondName::HardLink:
            output = folder.filePath(u"hard.docx"_s);
            QVERIFY(::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()) == 0);
            break;
        case SecondName::OtherSpelling:
            // tree/../tree/./ leads to the same file, so it matches only if the path is resolved
            // before it is compared.
            argument = folder.filePath(u"tree/../tree/./same.docx"_s);
            break;
        case SecondName::InsideAFolder:
            // Only the folder is given, so the input is found only by walking it.
            argument = folder.filePath(u"tree"_s);
            break;
        }

        const CounterRun run = runCounter({u"--word"_s, u"--output"_s, output, argument});

        // Exit code 2, apart from the 1 given for failures during a count; the absence of usage
        // text shows the arguments were not taken as malformed.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.startsWith(u"glyphtally: "_s + output + u": the output file is one of the inputs"_s),
                 qPrintable(run.errors));
        QVERIFY(!run.errors.contains(u"usage:"_s));
        QCOMPARE(run.output, QByteArray());
        // The input's bytes are unchanged, so nothing was written over it.
        QCOMPARE(contentsOf(input), document);
    }

    // An "Overflow" fails the count as a whole: an older output file stays as it was, and a
    // failure in separate counts names the file it came at.
    void aCountThatFailsKeepsTheOldOutput_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("namesTheFile");
        QTest::newRow("text run, one count") << QStringList{} << false;
        QTest::newRow("text run, separate counts") << QStringList{u"--separate"_s} << true;
        QTest::newRow("word run, separate counts") << QStringList{u"--word"_s, u"--separate"_s} << true;
    }

    void aCountThatFailsKeepsTheOldOutput()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, namesTheFile);
        QTemporaryDir folder;
        const QString input = writeFixture(folder.filePath(u"many.txt"_s), tooManyDistinctCharacters());
        const QByteArray oldBytes = "old results\r\n";
        const QString output = writeFixture(folder.filePath(u"results.txt"_s), oldBytes);

        // --codepage UTF-16LE has the input decoded in the form the text was built in.
        const CounterRun run =
            runCounter(options + QStringList{u"--codepage"_s, u"UTF-16LE"_s, u"--output"_s, output, input});

        QCOMPARE(run.exitCode, 1);
        // One count names no file; in separate counts the input's path and ": " come before
        // Overflow.
        QCOMPARE(run.errors, u"glyphtally: "_s + (namesTheFile ? input + u": "_s : QString()) + u"Overflow\n"_s);
        QCOMPARE(contentsOf(output), oldBytes);
        // Only the two files remain, so no temporary output was left beside the old one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{u"many.txt"_s, u"results.txt"_s}));
    }

    void nothingToCountIsAFailure_data()
    {
        QTest::addColumn<bool>("withFifo");
        QTest::newRow("an empty folder") << false;
        QTest::newRow("a folder holding only a FIFO") << true;
    }

    void nothingToCountIsAFailure()
    {
        QFETCH(bool, withFifo);
        QTemporaryDir folder;
        if (withFifo)
            QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(u"pipe.txt"_s)).constData(), 0600) == 0);

        const CounterRun run = runCounter({folder.path()});

        // Both cases fail alike: the FIFO adds nothing to count.
        QCOMPARE(run.errors, u"glyphtally: No files added.\n"_s);
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.exitCode, 1);
    }

    // A FIFO inside a tree would block the walk's reader for ever, so the walk leaves it out;
    // a stream named on the command line is counted as the user asked.
    void aFifoInATreeIsSkippedAndANamedStreamIsCounted()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(u"tree"_s));
        writeFixture(folder.filePath(u"tree/a.txt"_s), "aa");
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath(u"tree/pipe.txt"_s)).constData(), 0600) == 0);

        // /dev/stdin is named on the command line and reads "abc"; with the tree's "aa", one count
        // gives a 3, b 1 and c 1, and pipe.txt adds nothing.
        const CounterRun run = runCounter({folder.filePath(u"tree"_s), u"/dev/stdin"_s}, "abc");

        QCOMPARE(run.errors, QString());
        QCOMPARE(run.output, QByteArray("a\t3\r\nb\t1\r\nc\t1\r\n"));
        QCOMPARE(run.exitCode, 0);
    }

    void anOutputFileThatCannotBeWrittenKeepsWhatWasThere_data()
    {
        QTest::addColumn<SaveTarget>("target");
        QTest::addColumn<QString>("description");
        QTest::newRow("a folder") << SaveTarget::Folder << u"Path/File access error"_s;
        QTest::newRow("a full disk") << SaveTarget::FullDisk << DiskFull.description();
    }

    void anOutputFileThatCannotBeWrittenKeepsWhatWasThere()
    {
        QFETCH(SaveTarget, target);
        QFETCH(QString, description);
        QTemporaryDir folder;
        const QString input = writeFixture(folder.filePath(u"input.txt"_s), "aab");
        std::optional<FullDisk> fullDisk;
        QString name;
        if (target == SaveTarget::FullDisk) {
            fullDisk.emplace("old results\r\n");
            if (!fullDisk->isMounted())
                QSKIP("a small disk can only be mounted by root where mounting is allowed");
            // The output name is either the small disk's old file or a folder holding kept.txt.
            name = fullDisk->oldFile();
        } else {
            name = folder.filePath(u"results.txt"_s);
            QVERIFY(QDir().mkdir(name));
            writeFixture(name + u"/kept.txt"_s, "old results\r\n");
        }
        // In the folder case the compared tree is that folder itself, not its parent.
        const QString targetFolder = fullDisk ? fullDisk->folder() : name;
        const QMap<QString, QByteArray> before = filesUnder(targetFolder);

        const CounterRun run = runCounter({u"--output"_s, name, input});

        // The error line is the program name, the output path and the description.
        QCOMPARE(run.errors, u"glyphtally: "_s + name + u": "_s + description + u'\n');
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(filesUnder(targetFolder), before);
    }
};

QTEST_MAIN(BadInputsTest)
#include "tst_bad_inputs.moc"
