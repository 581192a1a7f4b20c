// "Add All File(s) In Folder": the extension prompt, the folder browser, the answers kept
// in the settings store, and the walk under the hourglass.

#include "FileListTestSupport.h"
#include "platform/native/IniSettingsStore.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The exact text the input box must receive, compared character for character, bare
// carriage-return pairs included, so any change to the prompt's wording or its breaks fails
// firstUseOffersTxtAndNoFolder.
const QString Prompt =
    u"Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)"_s;

// Each Window builds a fresh tree under its own temporary folder, so the data rows can name the
// expected entries relative to that folder.
struct Window : WindowOverFakes
{

    Window()
    {
        // One tree serves every row of the extension table: it mixes letter cases, longer
        // extensions, a name without a dot, a name starting with "~" and a sub-folder. ~a.txt
        // appears in no expected list, so the walk must always pass over it.
        makeFiles(folder.path(), {u"a.txt"_s, u"b.doc"_s, u"c.TXT"_s, u"e.docx"_s, u"g.dotx"_s, u"h.text"_s, u"noext"_s,
                                  u"~a.txt"_s, u"sub/d.txt"_s, u"sub/f.DOCM"_s});
    }

    // Queues the two replies in the order the window asks for them, the extension prompt first and
    // the folder browser second; an empty string in either queue stands for a cancel.
    void answer(const QString& extension, const QString& chosenFolder)
    {
        ts.inputBox.queueAnswer(extension);
        ts.folderBrowser.queueFolder(chosenFolder);
    }
};

} // namespace

// configHome lives as long as the test object, so each slot that builds an IniSettingsStore reads
// and writes the same private INI file.
class AddAllInFolderTest : public QObject
{
    Q_OBJECT

    OwnConfigHome configHome;

private slots:

    void addsTheExtensionThroughoutTheTree_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("txt, any letter case") << u"txt"_s << QStringList{u"a.txt"_s, u"c.TXT"_s, u"sub/d.txt"_s};
        // Three letters also take the longer extensions beginning with them, as a Windows listing does.
        QTest::newRow("doc takes docx and DOCM too")
            << u"doc"_s << QStringList{u"b.doc"_s, u"e.docx"_s, u"sub/f.DOCM"_s};
        // The prefix widening holds only for three letters: docx takes neither g.dotx nor
        // sub/f.DOCM, and the two letters "do" take not even b.doc.
        QTest::newRow("four letters as they stand") << u"docx"_s << QStringList{u"e.docx"_s};
        QTest::newRow("two letters as they stand") << u"do"_s << QStringList{};
        // Star keeps noext and h.text, yet ~a.txt is still left out, so the "~" rule applies even
        // when every extension matches.
        QTest::newRow("star is every file")
            << u"*"_s << QStringList{u"a.txt"_s,  u"b.doc"_s, u"c.TXT"_s,     u"e.docx"_s,    u"g.dotx"_s,
                                     u"h.text"_s, u"noext"_s, u"sub/d.txt"_s, u"sub/f.DOCM"_s};
        QTest::newRow("no matching file") << u"pdf"_s << QStringList{};
    }

    // The whole list is compared, so both which paths are added and their order are checked;
    // Extension is stored exactly as typed and LastFolder as the folder chosen.
    void addsTheExtensionThroughoutTheTree()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, added);
        Window window;
        window.answer(extension, window.folder.path());
        window.addFolderTree();

        QCOMPARE(window.entries(), under(window.folder.path(), added));
        QCOMPARE(window.ts.settings.values.value(u"Extension"_s), extension);
        QCOMPARE(window.ts.settings.values.value(u"LastFolder"_s), window.folder.path());
        QCOMPARE(window.form.mousePointer(), pointers::Default);
        QVERIFY(window.ts.messages.shown().isEmpty());
    }

    // With an empty settings store the prompt offers "txt" as its default text and the browser
    // opens with no start folder.
    void firstUseOffersTxtAndNoFolder()
    {
        Window window;
        window.answer(u"txt"_s, QString());
        window.addFolderTree();

        QCOMPARE(window.ts.inputBox.shown().size(), 1);
        QCOMPARE(window.ts.inputBox.shown().front().prompt, Prompt);
        QCOMPARE(window.ts.inputBox.shown().front().title, window.form.applicationTitle());
        QCOMPARE(window.ts.inputBox.shown().front().defaultText, u"txt"_s);
        QCOMPARE(window.ts.folderBrowser.shown().size(), 1);
        QCOMPARE(window.ts.folderBrowser.shown().front().title, u"Please select folder:"_s);
        QCOMPARE(window.ts.folderBrowser.shown().front().startFolder, QString());
    }

    void emptyExtensionStopsBeforeTheBrowser()
    {
        Window window;
        // A stored "doc" must survive the empty answer; since the browser never opens, LastFolder
        // is never written either.
        window.ts.settings.values.insert(u"Extension"_s, u"doc"_s);
        window.answer(QString(), window.folder.path()); // Cancel, or OK with nothing typed
        window.addFolderTree();

        QVERIFY(window.ts.folderBrowser.shown().isEmpty());
        QCOMPARE(window.ts.settings.values.value(u"Extension"_s), u"doc"_s);
        QVERIFY(!window.ts.settings.values.contains(u"LastFolder"_s));
        QVERIFY(window.entries().isEmpty());
    }

    void cancelledBrowserKeepsTheExtensionOnly()
    {
        Window window;
        // The stored LastFolder becomes the browser's start folder; cancelling the browser still
        // saves the extension typed before it but leaves LastFolder as it was.
        window.ts.settings.values.insert(u"LastFolder"_s, u"/earlier"_s);
        window.answer(u"doc"_s, QString());
        window.addFolderTree();

        QCOMPARE(window.ts.folderBrowser.shown().front().startFolder, u"/earlier"_s);
        QCOMPARE(window.ts.settings.values.value(u"Extension"_s), u"doc"_s);
        QCOMPARE(window.ts.settings.values.value(u"LastFolder"_s), u"/earlier"_s);
        QVERIFY(window.entries().isEmpty());
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }

    void hourglassKeepsRemovalOutOfTheWalk()
    {
        Window window;
        window.form.fileList().addItem(u"/before/walk.txt"_s);
        // An entry is selected so the double-click below would have something to remove if removal
        // were not blocked.
        window.form.selectFileEntry(1);
        window.answer(u"txt"_s, window.folder.path());
        QList<int> pointersSeen;
        // Each yield to the event loop during the walk records the pointer and tries both a clear
        // and a double-click removal; with the hourglass showing, both must be refused, so the
        // earlier entry stays first.
        window.ts.eventLoop.onYield = [&](int) {
            pointersSeen << window.form.mousePointer();
            window.clearFileList();
            emit window.fileListView()->doubleClicked();
        };
        window.addFolderTree();

        // The walk must yield at least once, otherwise the lambda never ran and the all_of check
        // below would pass on an empty list.
        QVERIFY(!pointersSeen.isEmpty());
        QVERIFY(std::all_of(pointersSeen.begin(), pointersSeen.end(), [](int p) { return p == pointers::Hourglass; }));
        QCOMPARE(window.entries(), QStringList{u"/before/walk.txt"_s} +
                                       under(window.folder.path(), {u"a.txt"_s, u"c.TXT"_s, u"sub/d.txt"_s}));
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }

    void failureInTheWalkIsReportedAndTheWalkGoesOn()
    {
        Window window;
        // Reading a.txt's attributes fails: that one file is left out and reported in one box, and
        // the walk still goes on to c.TXT and sub/d.txt.
        window.ts.fileSystem.attributeFailures.insert(window.folder.path() + u"/a.txt"_s, Failure::permissionDenied());
        window.answer(u"txt"_s, window.folder.path());
        window.addFolderTree();

        QCOMPARE(window.entries(), under(window.folder.path(), {u"c.TXT"_s, u"sub/d.txt"_s}));
        QCOMPARE(window.ts.messages.shown().size(), 1);
        // The box begins with the failure's own text, followed by the place in the button's
        // handler where it was raised.
        QVERIFY(window.ts.messages.shown().front().startsWith(
            u"Permission denied\r\nin Ostrevan2021/08/31.Form1.PushButton5_Click at line 128\r\r"_s));
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }

    void unwritableSettingsAreReportedAndTheFolderStillAdded()
    {
        Window window;
        // Every settings write fails, which gives two boxes from two distinct places in the
        // handler; the walk still runs and adds the three doc files.
        window.ts.settings.failWrites = true;
        window.answer(u"doc"_s, window.folder.path());
        window.addFolderTree();

        QCOMPARE(window.entries(), under(window.folder.path(), {u"b.doc"_s, u"e.docx"_s, u"sub/f.DOCM"_s}));
        const QStringList boxes = window.ts.messages.shown();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0].contains(u"PushButton5_Click at line 104\r"_s));
        QVERIFY(boxes[1].contains(u"PushButton5_Click at line 334\r"_s));
    }

    void answersAreOfferedAgainAfterARestart()
    {
        QTemporaryDir chosen;
        {
            IniSettingsStore store;
            TestServices ts;
            MainWindow form(servicesWith(ts, store));
            form.startUp();
            ts.inputBox.queueAnswer(u"doc"_s);
            ts.folderBrowser.queueFolder(chosen.path());
            findControl<QPushButton>(form, u"PushButton5"_s)->click();
        }
        QVERIFY(QFile::exists(configHome.iniFile()));

        IniSettingsStore store;
        TestServices ts;
        MainWindow form(servicesWith(ts, store));
        form.startUp();
        ts.inputBox.queueAnswer(QString()); // cancelled: the next start still offers "doc"
        findControl<QPushButton>(form, u"PushButton5"_s)->click();
        // No folder is queued for this click, so the browser gets no answer and the click adds
        // nothing.
        ts.inputBox.queueAnswer(u"txt"_s);
        findControl<QPushButton>(form, u"PushButton5"_s)->click();

        // Both prompts offer "doc": the cancelled first click saved nothing, and the second is
        // checked for what it offered, not for the "txt" typed into it. The browser opens once, on
        // the second click, at the folder chosen before the restart.
        QCOMPARE(ts.inputBox.shown().size(), 2);
        QCOMPARE(ts.inputBox.shown()[0].defaultText, u"doc"_s);
        QCOMPARE(ts.inputBox.shown()[1].defaultText, u"doc"_s);
        QCOMPARE(ts.folderBrowser.shown().size(), 1);
        QCOMPARE(ts.folderBrowser.shown().front().startFolder, chosen.path());
    }
};

QTEST_MAIN(AddAllInFolderTest)
#include "tst_add_all_in_folder.moc"
