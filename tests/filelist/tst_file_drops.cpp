// Files and folders dropped onto ListView1: what the list accepts while dragged over, and
// what a drop appends.

#include "FileListTestSupport.h"
#include "window/ListViewWidget.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// Builds drag data holding one local-file URL per path, in the given order; a caller may
// dereference the returned pointer within one statement because the temporary lives until that
// statement ends.
std::unique_ptr<QMimeData> fileList(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

struct Window : WindowOverFakes
{

    QString path(const QString& relative) const { return folder.path() + u'/' + relative; }
    // Events go to the viewport, which is where the item view receives mouse and drag events.
    QWidget* viewport() const { return fileListView()->viewport(); }

    // Enters and moves over the list; true when both leave the drop possible.
    bool dragOver(const QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        // The move proposes a copy; the drag is allowed only when both the enter and the move are
        // accepted with some action other than Ignore.
        move.setDropAction(Qt::CopyAction);
        QApplication::sendEvent(viewport(), &move);
        const auto allowed = [](const QDropEvent& e) { return e.isAccepted() && e.dropAction() != Qt::IgnoreAction; };
        return allowed(enter) && allowed(move);
    }

    // Drags the data over the list and releases it there; only a list that took the drag
    // over receives the drop.
    void drop(const QMimeData& data)
    {
        // Whatever dragOver returns, the drop event is still sent, so a refused drag must be kept
        // from adding anything by the list itself.
        dragOver(data);
        QDropEvent event(QPointF(12, 12), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport(), &event);
    }
};

} // namespace

class FileDropsTest : public QObject
{
    Q_OBJECT

private slots:
    // Only data that is entirely local files is allowed; a single web address among files refuses
    // the whole drag.
    void dragOverTakesOnlyLocalFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("local files") << u"files"_s << true;
        QTest::newRow("text") << u"text"_s << false;
        QTest::newRow("an image") << u"image"_s << false;
        QTest::newRow("a web address") << u"web"_s << false;
        QTest::newRow("files and a web address") << u"mixed"_s << false;
    }

    void dragOverTakesOnlyLocalFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, allowed);
        Window window;
        QMimeData data;
        // a.txt is never created; it is still added, since dropped files are not checked for
        // existence.
        const QUrl file = QUrl::fromLocalFile(window.path(u"a.txt"_s));
        const QUrl web(u"https://example.org/a.txt"_s);
        if (kind == u"files"_s)
            data.setUrls({file, QUrl::fromLocalFile(window.folder.path())});
        else if (kind == u"text"_s)
            data.setText(window.path(u"a.txt"_s));
        else if (kind == u"image"_s)
            data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        else if (kind == u"web"_s)
            data.setUrls({web});
        else
            data.setUrls({file, web});

        QCOMPARE(window.dragOver(data), allowed);
        // The drop is sent for refused rows too, and they must add nothing.
        window.drop(data);
        QCOMPARE(window.entries().size(), allowed ? 1 : 0); // the file; the empty folder adds none
    }

    // The drop arrives with no drag enter before it, so the drop handler itself must find that
    // there are no files and leave the event unaccepted.
    void dropHandlerRefusesDataWithoutFiles()
    {
        Window window;
        QMimeData data;
        data.setText(window.path(u"a.txt"_s));
        QDropEvent event(QPointF(12, 12), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.viewport(), &event);

        QVERIFY(window.entries().isEmpty());
        QVERIFY(!event.isAccepted());
    }

    void droppedFilesAreAppendedAsGiven()
    {
        Window window;
        makeFiles(window.folder.path(), {u"b.txt"_s, u"~lock.txt"_s, u".hidden.txt"_s});
        // No test is made: not the "~" rule, not the hidden-file rule, not even existence.
        const QStringList dropped{window.path(u"b.txt"_s), window.path(u"~lock.txt"_s), window.path(u".hidden.txt"_s),
                                  window.path(u"gone.txt"_s)};
        // A drop does not wait for a long action either.
        window.form.setMousePointer(pointers::Hourglass);
        window.drop(*fileList(dropped));

        QCOMPARE(window.entries(), dropped);
        QVERIFY(window.ts.messages.shown().isEmpty());
    }

    // Inside A, a.txt is kept while ~a.txt and .a.txt are skipped, and the folder's own files come
    // before its sub-folders A0 and A1. The walk yields at least once, but the hourglass is never
    // shown during it.
    void droppedFolderAddsItsTreeWithoutTheHourglass()
    {
        Window window;
        makeFiles(window.folder.path(), {u"A/a.txt"_s, u"A/~a.txt"_s, u"A/.a.txt"_s, u"A/A1/a1.doc"_s, u"A/A0/x"_s});
        QList<int> pointersSeen;
        window.ts.eventLoop.onYield = [&](int) { pointersSeen << window.form.mousePointer(); };
        window.drop(*fileList({window.path(u"A"_s)}));

        QCOMPARE(window.entries(), under(window.folder.path(), {u"A/a.txt"_s, u"A/A0/x"_s, u"A/A1/a1.doc"_s}));
        QVERIFY(!pointersSeen.isEmpty());
        QVERIFY(!pointersSeen.contains(pointers::Hourglass));
    }

    // Each path keeps its place in the drop; a folder's tree is inserted where the folder stood,
    // among the files dropped around it.
    void entriesFollowTheDroppedOrder()
    {
        Window window;
        makeFiles(window.folder.path(), {u"one.txt"_s, u"two.txt"_s, u"A/a.txt"_s, u"A/A1/a1.txt"_s, u"B/b.txt"_s});
        window.drop(*fileList(
            {window.path(u"two.txt"_s), window.path(u"B"_s), window.path(u"one.txt"_s), window.path(u"A"_s)}));

        QCOMPARE(window.entries(), under(window.folder.path(),
                                         {u"two.txt"_s, u"B/b.txt"_s, u"one.txt"_s, u"A/a.txt"_s, u"A/A1/a1.txt"_s}));
    }

    // The attribute failure on A/b.txt ends the whole drop without a box: a.txt, added before it,
    // stays, and after.txt is never reached.
    void failureInADroppedFolderEndsTheDropQuietly()
    {
        Window window;
        makeFiles(window.folder.path(), {u"A/a.txt"_s, u"A/b.txt"_s, u"after.txt"_s});
        window.ts.fileSystem.attributeFailures.insert(window.path(u"A/b.txt"_s), Failure::permissionDenied());
        window.drop(*fileList({window.path(u"A"_s), window.path(u"after.txt"_s)}));

        QCOMPARE(window.entries(), QStringList{window.path(u"A/a.txt"_s)});
        QVERIFY(window.ts.messages.shown().isEmpty());
    }
};

QTEST_MAIN(FileDropsTest)
#include "tst_file_drops.moc"
