// Files and folders named on the window's command line, as the desktop's "Open With" names
// them: a file goes in as "Add Text Or Word Doc File(s)" adds the one chosen, a folder as a
// dropped one.

#include "FileListTestSupport.h"
#include "window/Application.h"
#include "window/MainWindow.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

class GivenPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void filesAndFoldersGoInAsAddAndADropPutThem()
    {
        WindowOverFakes window;
        const QString root = window.folder.path();
        makeFiles(root, {u"one.txt"_s, u"tree/b.txt"_s, u"tree/sub/c.doc"_s, u"tree/~lock.txt"_s, u"two.docx"_s});
        const QString missing = root + u"/gone.txt"_s;

        window.form.addGivenPaths({root + u"/one.txt"_s, root + u"/tree"_s, missing, root + u"/two.docx"_s});

        // The folder's tree is walked breadth-first without its "~" files, as a drop walks it.
        QCOMPARE(window.entries(), (QStringList{root + u"/one.txt"_s, root + u"/tree/b.txt"_s,
                                                root + u"/tree/sub/c.doc"_s, root + u"/two.docx"_s}));
        QCOMPARE(window.ts.messages.shown(),
                 QStringList{missing + u"\r\rwas not added because it has bad characters in the filename."_s});
    }

    void theWindowsArgumentsArePathsMadeAbsolute_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths"); // relative to the working folder
        QTest::newRow("absolute and relative") << QStringList{u"/srv/a.txt"_s, u"b.txt"_s, u"./sub/../c.txt"_s}
                                               << QStringList{u"/srv/a.txt"_s, u"{cwd}/b.txt"_s, u"{cwd}/c.txt"_s};
        QTest::newRow("after --, a name that begins with a dash")
            << QStringList{u"--"_s, u"-dash.txt"_s, u"--"_s} << QStringList{u"{cwd}/-dash.txt"_s, u"{cwd}/--"_s};
    }

    void theWindowsArgumentsArePathsMadeAbsolute()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        paths.replaceInStrings(u"{cwd}"_s, QDir::currentPath());
        QCOMPARE(pathsGivenToWindow(arguments), paths);
    }
};

QTEST_MAIN(GivenPathsTest)
#include "tst_given_paths.moc"
