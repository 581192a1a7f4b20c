// Folder trees turned into file list entries: the breadth-first sub-folder walk and its
// rules on names, attributes, refused listings and links, and the file tests on the way.

#include "FileListTestSupport.h"
#include "fakes/TestServices.h"
#include "filelist/FolderWalk.h"
#include "platform/AnsiCodePage.h"
#include "window/AddFolderTree.h"
#include "window/CodeLocations.h"
#include "window/ErrorReportBox.h"
#include "window/FileListModel.h"
#include "window/HandlerTrap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The sub-folder walk as the window takes it: its failures in the error box, the events
// handled at its every step.
class WalkInWindow final : public FolderWalkObserver
{
public:
    WalkInWindow(ErrorReportBox& errorBox, EventLoop& eventLoop) : errorBox_(errorBox), eventLoop_(eventLoop) {}
    void fileFound(const QString&) override {}
    void stepFailed(const FolderWalkFailure& failure) override
    {
        errorBox_.show(failure.failure.description, locations::SubFolderWalk, failure.label);
    }
    void pace() override { eventLoop_.yield(); }

private:
    ErrorReportBox& errorBox_;
    EventLoop& eventLoop_;
};

// One walk over a fixture tree, with the fakes and a list to fill.
struct Walk
{
    TestServices ts;
    QTemporaryDir tree;
    ErrorReportBox errorBox{ts.messages};
    FileListModel fileList;

    QString root() const { return tree.path(); }
    QString folder(const QString& relative) const { return root() + u'/' + relative + u'/'; }

    QStringList subFolders()
    {
        WalkInWindow observer(errorBox, ts.eventLoop);
        return subFolderTree(ts.fileSystem, AnsiCodePage(), root() + u'/', observer);
    }

    QStringList addTree(const QString& pattern)
    {
        HandlerTrap step(errorBox, u"in Test.AddAll "_s);
        Services services = ts.services();
        addFilesFromFolderTree(step, errorBox, fileList, services, root(), pattern);
        return fileList.itemTexts();
    }
};

} // namespace

class FolderWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void subFoldersComeLevelByLevelInListingOrder()
    {
        Walk walk;
        makeFiles(walk.root(), {u"B/b.txt"_s, u"A/A1/a1.txt"_s});

        QCOMPARE(walk.subFolders(),
                 (QStringList{walk.root() + u'/', walk.folder(u"A"_s), walk.folder(u"B"_s), walk.folder(u"A/A1"_s)}));
        // Four folders opened, three sub-folder entries seen, four folders appended (A1 in
        // the deeper call, then A, B and A1 at the top).
        QCOMPARE(walk.ts.eventLoop.yields, 11);
        QVERIFY(walk.ts.messages.shown().isEmpty());
    }

    void addsMatchingFilesFolderByFolder_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("txt, any letter case")
            << u"*.txt"_s << QStringList{u".kept.txt"_s, u"a.txt"_s, u"c.TXT"_s, u"A/d.txt"_s, u"A/A1/e.txt"_s};
        QTest::newRow("doc") << u"*.doc"_s << QStringList{u"b.doc"_s, u"B/f.doc"_s};
        QTest::newRow("every file") << u"*.*"_s
                                    << QStringList{u".kept.txt"_s, u"a.txt"_s,   u"b.doc"_s,   u"c.TXT"_s,
                                                   u"noext"_s,     u"A/d.txt"_s, u"B/f.doc"_s, u"A/A1/e.txt"_s};
        QTest::newRow("no match") << u"*.pdf"_s << QStringList{};
    }

    void addsMatchingFilesFolderByFolder()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, added);
        Walk walk;
        makeFiles(walk.root(), {u"a.txt"_s, u"b.doc"_s, u"c.TXT"_s, u"noext"_s, u"~lock.txt"_s, u".hidden.txt"_s,
                                u".kept.txt"_s, u"A/d.txt"_s, u"A/~d.txt"_s, u"A/A1/e.txt"_s, u"B/f.doc"_s});
        // Hidden and read-only is kept; hidden and writable is exactly archive plus hidden.
        makeReadOnly(walk.root() + u"/.kept.txt"_s);

        QCOMPARE(walk.addTree(pattern), under(walk.root(), added));
        QVERIFY(walk.ts.messages.shown().isEmpty());
    }

    void emptyFolderAddsNothing()
    {
        Walk walk;
        QCOMPARE(walk.addTree(u"*.*"_s), QStringList());
        QCOMPARE(walk.subFolders(), QStringList{walk.root() + u'/'});
        QVERIFY(walk.ts.messages.shown().isEmpty());
    }

    void refusedListing_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("added");
        // Refused or gone: the folder leaves the list, so neither its files nor anything below.
        QTest::newRow("permission denied") << 70 << QStringList{u"a.txt"_s, u"A/a.txt"_s, u"D/d.txt"_s};
        QTest::newRow("path not found") << 76 << QStringList{u"a.txt"_s, u"A/a.txt"_s, u"D/d.txt"_s};
        // Any other failure keeps the folder: its own files are added, nothing below it.
        QTest::newRow("other failure") << 75
                                       << QStringList{u"a.txt"_s, u"A/a.txt"_s, u"B/b.txt"_s, u"C/c.txt"_s,
                                                      u"D/d.txt"_s};
    }

    void refusedListing()
    {
        QFETCH(int, error);
        QFETCH(QStringList, added);
        Walk walk;
        makeFiles(walk.root(), {u"a.txt"_s, u"A/a.txt"_s, u"B/b.txt"_s, u"B/B1/b1.txt"_s, u"C/c.txt"_s, u"D/d.txt"_s});
        for (const QString& refused : {u"B"_s, u"C"_s})
            walk.ts.fileSystem.subFolderFailures.insert(walk.folder(refused), Failure(error, u"refused"_s));

        QCOMPARE(walk.addTree(u"*.txt"_s), under(walk.root(), added));
        QVERIFY(walk.ts.messages.shown().isEmpty());
    }

    void badCharacterFolderIsNeitherWalkedNorReturned()
    {
        Walk walk;
        walk.ts.settings.values[u"CodePage"_s] = u"windows-1252"_s;
        // U+2013 is code 150 in windows-1252.
        makeFiles(walk.root(), {u"en\u2013dash/a.txt"_s, u"fine/b.txt"_s});

        QCOMPARE(walk.subFolders(), (QStringList{walk.root() + u'/', walk.folder(u"fine"_s)}));
        QCOMPARE(walk.addTree(u"*.*"_s), under(walk.root(), {u"fine/b.txt"_s}));
    }

    // Under UTF-8 every letter can be named, so no folder is lost for its accents; only a
    // control character still keeps a folder out.
    void aUtf8PageWalksFoldersOfAnyScript()
    {
        Walk walk;
        walk.ts.settings.values[u"CodePage"_s] = u"UTF-8"_s;
        makeFiles(walk.root(), {u"café/a.txt"_s, u"naïve/deeper/b.txt"_s, u"Документы/c.txt"_s, u"en\u2013dash/d.txt"_s,
                                u"tab\tname/e.txt"_s});

        QCOMPARE(walk.addTree(u"*.txt"_s), under(walk.root(), {u"café/a.txt"_s, u"en\u2013dash/d.txt"_s,
                                                               u"Документы/c.txt"_s, u"naïve/deeper/b.txt"_s}));
        QVERIFY(walk.ts.messages.shown().isEmpty());
    }

    // Opening a FIFO, a socket or a device blocks or never ends, so a walk takes only
    // regular files and links to them, and says nothing of the rest.
    void onlyRegularFilesAreAdded()
    {
        Walk walk;
        makeFiles(walk.root(), {u"a.txt"_s, u"A/b.txt"_s});
        QVERIFY(::mkfifo(QFile::encodeName(walk.root() + u"/pipe.txt"_s).constData(), 0600) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(walk.root() + u"/A/pipe"_s).constData(), 0600) == 0);
        QVERIFY(QFile::link(u"/dev/null"_s, walk.root() + u"/null.txt"_s));
        QVERIFY(QFile::link(walk.root() + u"/a.txt"_s, walk.root() + u"/link.txt"_s));

        QCOMPARE(walk.addTree(u"*.*"_s), under(walk.root(), {u"a.txt"_s, u"link.txt"_s, u"A/b.txt"_s}));
        QVERIFY(walk.ts.messages.shown().isEmpty());
    }

    void protectedFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QStringList>("added");
        const QStringList everything{u"a.txt"_s, u"S/s.txt"_s, u"S/S1/s1.txt"_s};
        QTest::newRow("hidden and system") << u"S"_s << 22 << QStringList{u"a.txt"_s};
        QTest::newRow("hidden, system and link") << u"S"_s << 1046 << QStringList{u"a.txt"_s};
        QTest::newRow("hidden only is walked") << u"S"_s << 18 << everything;
        QTest::newRow("hidden, system and read-only is walked") << u"S"_s << 23 << everything;
        // The chosen folder stays in the list, so its own files are added, but it is not walked.
        QTest::newRow("chosen folder protected") << QString() << 22 << QStringList{u"a.txt"_s};
    }

    void protectedFolders()
    {
        QFETCH(QString, folder);
        QFETCH(int, attributes);
        QFETCH(QStringList, added);
        Walk walk;
        makeFiles(walk.root(), {u"a.txt"_s, u"S/s.txt"_s, u"S/S1/s1.txt"_s});
        const QString path = folder.isEmpty() ? walk.root() + u'/' : walk.folder(folder);
        walk.ts.fileSystem.attributeOverrides.insert(path, attributes);

        QCOMPARE(walk.addTree(u"*.txt"_s), under(walk.root(), added));
    }

    void overlongFolderPathIsKeptButNotWalked()
    {
        Walk walk;
        // Enough 40-character folders to pass 260 characters, then one more level below.
        const QString level(40, u'n');
        QString deep;
        while ((walk.root() + u'/' + deep).size() < 260)
            deep += level + u'/';
        makeFiles(walk.root(), {deep + u"kept.txt"_s, deep + u"below/lost.txt"_s});

        QCOMPARE(walk.addTree(u"*.txt"_s), under(walk.root(), {deep + u"kept.txt"_s}));
    }

    void linkedFoldersAreWalkedOnce()
    {
        Walk walk;
        QTemporaryDir outside;
        makeFiles(walk.root(), {u"a.txt"_s, u"A/b.txt"_s});
        makeFiles(outside.path(), {u"o.txt"_s});
        // A link back up the tree, a second name for A, and a folder outside the tree.
        QVERIFY(QFile::link(walk.root(), walk.root() + u"/A/up"_s));
        QVERIFY(QFile::link(walk.root() + u"/A"_s, walk.root() + u"/L"_s));
        QVERIFY(QFile::link(outside.path(), walk.root() + u"/out"_s));

        QCOMPARE(walk.addTree(u"*.txt"_s), under(walk.root(), {u"a.txt"_s, u"A/b.txt"_s, u"out/o.txt"_s}));
    }
};

QTEST_GUILESS_MAIN(FolderWalkTest)
#include "tst_folder_walk.moc"
