// glyphtally --list-files against the count itself: the files it lists are the files the
// count reads, in the count's order, whatever the names hold.

#include "CounterProcess.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally::test;

namespace {

// The files of a separate count's JSON rows, in the order their rows come.
QStringList filesOfSeparateCount(const QByteArray& json)
{
    QStringList files;
    for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
        const QString file = row.toObject().value(u"file"_s).toString();
        if (files.isEmpty() || files.last() != file)
            files << file;
    }
    return files;
}

QStringList nulEnded(const QByteArray& listing)
{
    QStringList files;
    for (const QByteArray& name : listing.split('\0'))
        files << QString::fromUtf8(name);
    if (files.takeLast() != QString())
        qFatal("the listing does not end with NUL");
    return files;
}

} // namespace

class FileListingTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;

    // Every file holds its own letters, so that each has rows of its own in a separate count.
    QString file(const QString& name) { return writeFixture(folder_.path(), name, name.toUtf8() + "\n"); }

    QStringList placed(const QStringList& arguments) const { return placedIn(arguments, folder_.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // Beyond U+FFFF next to U+E000 and above: UTF-16 puts the surrogates first, code
        // points put them last.
        for (const QString& name : {u"tree/\U0001F600.txt"_s,
                                    u"tree/\uE000.txt"_s,
                                    u"tree/\uFF41.txt"_s,
                                    u"tree/\uFB01.txt"_s,
                                    u"tree/\U00010400.txt"_s,
                                    u"tree/z.txt"_s,
                                    u"tree/A.txt"_s,
                                    u"tree/a.TXT"_s,
                                    u"tree/\u00C4rger.txt"_s,
                                    u"tree/SSa.txt"_s,
                                    u"tree/\u00DFx.txt"_s,
                                    u"tree/~skipped.txt"_s,
                                    u"tree/.hidden"_s,
                                    u"tree/Sub/deep/d.txt"_s,
                                    u"tree/Sub/s.txt"_s,
                                    u"tree/\U0001F600/e.txt"_s,
                                    u"tree/\uE000 folder/f.txt"_s,
                                    u"tree/\u20ACuro/g.txt"_s,
                                    u"single.txt"_s,
                                    u"-dash.txt"_s})
            file(name);
        QVERIFY(QDir().mkpath(folder_.filePath(u"empty"_s)));
        writeFixture(folder_.path(), u"list0.txt"_s,
                     placed({u"{dir}/single.txt"_s}).front().toUtf8() + '\0' +
                         placed({u"{dir}/tree"_s}).front().toUtf8() + '\0');
    }

    // The list and a separate count of the same arguments name the same files in the same
    // order, under UTF-8 and in the C locale's windows-1252, where a folder named with € is
    // passed over.
    void listsWhatTheCountReadsInItsOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::newRow("a tree") << QStringList{u"{dir}/tree"_s} << u"C.UTF-8"_s;
        QTest::newRow("a tree in windows-1252") << QStringList{u"{dir}/tree"_s} << u"C"_s;
        QTest::newRow("a named code page")
            << QStringList{u"--codepage=windows-1252"_s, u"{dir}/tree/"_s} << u"C.UTF-8"_s;
        QTest::newRow("files and folders, one twice")
            << QStringList{u"{dir}/single.txt"_s, u"{dir}/tree/Sub"_s, u"{dir}/tree/z.txt"_s, u"{dir}/single.txt"_s}
            << u"C.UTF-8"_s;
        QTest::newRow("a list and a path")
            << QStringList{u"--files0-from"_s, u"{dir}/list0.txt"_s, u"{dir}/tree/Sub"_s} << u"C.UTF-8"_s;
        QTest::newRow("relative paths, a name like an option")
            << QStringList{u"tree/Sub"_s, u"--"_s, u"-dash.txt"_s, u"./tree//z.txt"_s} << u"C.UTF-8"_s;
    }

    void listsWhatTheCountReadsInItsOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        CounterRun listing(QStringList{u"--list-files"_s} + placed(arguments));
        CounterRun count(QStringList{u"--count"_s, u"--separate"_s, u"--format=json"_s} + placed(arguments));
        for (CounterRun* run : {&listing, &count}) {
            run->locale = locale;
            run->workingDirectory = folder_.path();
        }
        const Outcome listed = runCounter(listing);
        const Outcome counted = runCounter(count);

        QCOMPARE(listed.errors, counted.errors);
        QCOMPARE(listed.exitCode, counted.exitCode);
        QCOMPARE(nulEnded(listed.output), filesOfSeparateCount(counted.output));
    }

    // The fault the list exists for: sorting names by code point, as a script's own walk
    // would, puts these two the other way round.
    void aNameBeyondTheBmpComesBeforeOneFromE000()
    {
        const QStringList files = nulEnded(runCounter({placed({u"--list-files"_s, u"{dir}/tree"_s})}).output);
        const qsizetype emoji = files.indexOf(folder_.filePath(u"tree/\U0001F600.txt"_s));
        const qsizetype privateUse = files.indexOf(folder_.filePath(u"tree/\uE000.txt"_s));
        QVERIFY(emoji >= 0 && privateUse >= 0);
        QVERIFY(emoji < privateUse);
    }

    // A file is listed as given, there or not: the count names it when it reads it.
    void aMissingFileIsListedAsGiven()
    {
        const Outcome outcome = runCounter({placed({u"--list-files"_s, u"{dir}/gone.txt"_s, u"relative.txt"_s})});
        QCOMPARE(outcome.errors, QString());
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.output, placed({u"{dir}/gone.txt"_s}).front().toUtf8() + '\0' + "relative.txt" + '\0');
    }

    // Nothing to count is what the count says it is.
    void nothingToListSaysWhatTheCountSays()
    {
        const Outcome listed = runCounter({placed({u"--list-files"_s, u"{dir}/empty"_s})});
        const Outcome counted = runCounter({placed({u"--count"_s, u"{dir}/empty"_s})});
        QCOMPARE(listed.errors, u"glyphtally: No files added.\n"_s);
        QCOMPARE(listed.errors, counted.errors);
        QCOMPARE(listed.exitCode, 1);
        QCOMPARE(listed.exitCode, counted.exitCode);
        QCOMPARE(listed.output, QByteArray());
    }
};

QTEST_GUILESS_MAIN(FileListingTest)
#include "tst_filelisting.moc"
