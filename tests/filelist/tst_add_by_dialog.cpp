// "Add Text Or Word Doc File(s)": the open dialog's request, its one-path and
// folder-and-names results, refused files, a cancelled and an overfull selection.

#include "FileListTestSupport.h"
#include "platform/Failure.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

struct Window : WindowOverFakes
{
    // Joins with a single forward slash, the form the window must give names chosen together with
    // their folder.
    QString path(const QString& name) const { return folder.path() + u'/' + name; }
};

// Builds the dialog's multi-selection result: the folder first, then each name, all separated by
// NUL characters; folder /f with names a and b gives /f, NUL, a, NUL, b.
QString chosenInFolder(const QString& folder, const QStringList& names)
{
    return (QStringList{folder} + names).join(QChar(0));
}

// The text of the box shown for each refused path: the full path, two carriage returns, then the
// reason.
QString refusal(const QString& path)
{
    return path + u"\r\rwas not added because it has bad characters in the filename."_s;
}

} // namespace

class AddByDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void dialogIsSetUpForSeveralTextOrWordFiles()
    {
        Window window;
        // No result is queued, so the dialog reports a cancel; only the request it was given is
        // checked.
        window.addFiles();

        QCOMPARE(window.ts.fileDialogs.openRequests().size(), 1);
        const FileDialogRequest& request = window.ts.fileDialogs.openRequests().front();
        QCOMPARE(request.fileName, QString());
        QCOMPARE(request.title, u"Add File(s) - Hold Ctrl to select multiple files"_s);
        // Pairs of description and pattern separated by bars, with a closing bar after the last
        // pattern.
        QCOMPARE(request.filter, u"Text Files (*.txt)|*.txt|Word Documents (*.doc)|*.doc|All Files (*.*)|*.*|"_s);
    }

    void cancelAddsAndShowsNothing()
    {
        Window window;
        window.addFiles();

        QVERIFY(window.entries().isEmpty());
        QVERIFY(window.ts.messages.shown().isEmpty());
    }

    void oneFileIsTakenExactlyAsReturned()
    {
        Window window;
        makeFiles(window.folder.path(), {u"sub/a.txt"_s});
        // Doubled separators stay: only names chosen with their folder are normalized.
        const QString returned = window.folder.path() + u"//sub/a.txt"_s;
        window.ts.fileDialogs.queueOpenResult(returned);
        window.addFiles();

        // The path is taken unchanged, the doubled separator included.
        QCOMPARE(window.entries(), QStringList{returned});
    }

    void severalFilesAreJoinedToTheirFolder_data()
    {
        QTest::addColumn<QString>("folderEnd"); // what the dialog puts after the folder
        // Both rows must give the same single-slash paths, so a folder that already ends in a
        // separator gets no second one.
        QTest::newRow("folder without separator") << QString();
        QTest::newRow("folder ending in a separator, as a root does") << u"/"_s;
    }

    // The names come back in the order c, a, b and are appended in that order, not sorted.
    void severalFilesAreJoinedToTheirFolder()
    {
        QFETCH(QString, folderEnd);
        Window window;
        makeFiles(window.folder.path(), {u"a.txt"_s, u"b.doc"_s, u"c.txt"_s});
        window.ts.fileDialogs.queueOpenResult(
            chosenInFolder(window.folder.path() + folderEnd, {u"c.txt"_s, u"a.txt"_s, u"b.doc"_s}));
        window.addFiles();

        QCOMPARE(window.entries(),
                 (QStringList{window.path(u"c.txt"_s), window.path(u"a.txt"_s), window.path(u"b.doc"_s)}));
        QVERIFY(window.ts.messages.shown().isEmpty());
    }

    void filesWhoseAttributesCannotBeReadAreRefusedOneByOne()
    {
        Window window;
        makeFiles(window.folder.path(), {u"1.txt"_s, u"2.txt"_s, u"3.txt"_s, u"4.txt"_s});
        // Only 2.txt and 4.txt fail their attribute read; each failure refuses its own file with a
        // box of its own, while 1.txt and 3.txt are still added.
        for (const QString& refused : {u"2.txt"_s, u"4.txt"_s})
            window.ts.fileSystem.attributeFailures.insert(window.path(refused), Failure::fileNotFound());
        window.ts.fileDialogs.queueOpenResult(
            chosenInFolder(window.folder.path(), {u"1.txt"_s, u"2.txt"_s, u"3.txt"_s, u"4.txt"_s}));
        window.addFiles();

        QCOMPARE(window.entries(), (QStringList{window.path(u"1.txt"_s), window.path(u"3.txt"_s)}));
        QCOMPARE(window.ts.messages.shown(),
                 (QStringList{refusal(window.path(u"2.txt"_s)), refusal(window.path(u"4.txt"_s))}));
        // Only the first box's title, buttons and icon are checked; the second is compared by its
        // text alone.
        const MessageRequest& box = window.ts.messages.requests().front();
        QCOMPARE(box.title, window.form.applicationTitle());
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QCOMPARE(box.icon, MessageIcon::None);
    }

    // A single returned path passes the same attribute test, so a file that does not exist is
    // refused with the same box.
    void singleFileThatDoesNotExistIsRefused()
    {
        Window window;
        const QString missing = window.path(u"gone.txt"_s);
        window.ts.fileDialogs.queueOpenResult(missing);
        window.addFiles();

        QVERIFY(window.entries().isEmpty());
        QCOMPARE(window.ts.messages.shown(), QStringList{refusal(missing)});
    }

    // A folder's attributes can be read, so the folder itself is added as one entry and is not
    // walked.
    void folderPassesTheAttributeTest()
    {
        Window window;
        window.ts.fileDialogs.queueOpenResult(window.folder.path());
        window.addFiles();

        QCOMPARE(window.entries(), QStringList{window.folder.path()});
    }

    void tooManyFilesAddsNothing()
    {
        Window window;
        window.form.fileList().addItem(u"/already/there.txt"_s);
        // A buffer-too-small failure leaves the list exactly as it was and shows only the advice
        // to use "Add All", with no error details.
        window.ts.fileDialogs.queueOpenFailure(errors::BufferTooSmall, u"The buffer at lpstrFile is too small"_s);
        window.addFiles();

        QCOMPARE(window.entries(), QStringList{u"/already/there.txt"_s});
        QCOMPARE(
            window.ts.messages.shown(),
            QStringList{u"You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."_s});
        QCOMPARE(window.ts.messages.requests().front().title, window.form.applicationTitle());
    }

    void otherDialogFailureShowsTheErrorBox()
    {
        Window window;
        // Any other failure code goes to the general error box, which begins with the failure's
        // own text and where it arose.
        window.ts.fileDialogs.queueOpenFailure(32755, u"Cancel was selected."_s);
        window.addFiles();

        QVERIFY(window.entries().isEmpty());
        QCOMPARE(window.ts.messages.shown().size(), 1);
        QVERIFY(window.ts.messages.shown().front().startsWith(
            u"Cancel was selected.\r\nin Ostrevan2021/08/31.Form1.PushButton1_Click at line 108\r\r"_s));
    }

    // No check for duplicates is made: the same path added twice appears twice.
    void fileAlreadyListedIsAddedAgain()
    {
        Window window;
        makeFiles(window.folder.path(), {u"a.txt"_s});
        for (int i = 0; i < 2; ++i) {
            window.ts.fileDialogs.queueOpenResult(window.path(u"a.txt"_s));
            window.addFiles();
        }
        QCOMPARE(window.entries(), (QStringList{window.path(u"a.txt"_s), window.path(u"a.txt"_s)}));
    }
};

QTEST_MAIN(AddByDialogTest)
#include "tst_add_by_dialog.moc"
