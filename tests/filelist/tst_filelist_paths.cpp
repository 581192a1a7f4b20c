// The path and name rules of the file list: collapsing doubled separators and the
// bad-character test of folder names.

#include "filelist/NormalizeBackslashes.h"
#include "filelist/PathTests.h"
#include "platform/AnsiCodePage.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

// Data-driven tests: each _data slot fills named columns and rows, and QTest runs the slot of the
// same name once per row, fetching that row's values with QFETCH.
class FileListPathsTest : public QObject
{
    Q_OBJECT

private slots:
    // Under the backslash a leading run always ends as exactly two. A run further on keeps at most
    // two: a pair becomes one, and three or four become two.
    void normalizingBackslashes_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalized");
        const QChar backslash(u'\\');
        const QChar slash(u'/');
        // The classic rules, with the backslash.
        QTest::newRow("plain path unchanged") << backslash << uR"(C:\Texts\a.txt)"_s << uR"(C:\Texts\a.txt)"_s;
        QTest::newRow("doubled in the middle loses one")
            << backslash << uR"(C:\Texts\\a.txt)"_s << uR"(C:\Texts\a.txt)"_s;
        QTest::newRow("root and name") << backslash << uR"(C:\\a.txt)"_s << uR"(C:\a.txt)"_s;
        QTest::newRow("three in the middle become two") << backslash << uR"(C:\a\\\b.txt)"_s << uR"(C:\a\\b.txt)"_s;
        QTest::newRow("four in the middle become two") << backslash << uR"(C:\a\\\\b.txt)"_s << uR"(C:\a\\b.txt)"_s;
        // A single leading backslash gains one, so the result starts as a network path.
        QTest::newRow("one leading becomes two") << backslash << uR"(\server\a.txt)"_s << uR"(\\server\a.txt)"_s;
        QTest::newRow("network path keeps two, loses doubles further on")
            << backslash << uR"(\\server\\share\a.txt)"_s << uR"(\\server\share\a.txt)"_s;
        QTest::newRow("three leading become two") << backslash << uR"(\\\server\a.txt)"_s << uR"(\\server\a.txt)"_s;
        // With nothing but separators the leading rule decides, so five give two.
        QTest::newRow("only backslashes give two") << backslash << uR"(\\\\\)"_s << uR"(\\)"_s;
        QTest::newRow("empty stays empty") << backslash << QString() << QString();
        // A trailing pair follows the middle rule and drops to one.
        QTest::newRow("trailing pair loses one") << backslash << uR"(C:\Texts\\)"_s << uR"(C:\Texts\)"_s;
        // The native rules here: a slash path starts with exactly one slash.
        QTest::newRow("slash: doubled in the middle") << slash << u"/home/a//b.txt"_s << u"/home/a/b.txt"_s;
        QTest::newRow("slash: root and name") << slash << u"//b.txt"_s << u"/b.txt"_s;
        QTest::newRow("slash: several leading become one") << slash << u"///home//b.txt"_s << u"/home/b.txt"_s;
        QTest::newRow("slash: three in the middle become two") << slash << u"/a///b"_s << u"/a//b"_s;
        // Four slashes give the lone root slash, where four backslashes would give two.
        QTest::newRow("slash: only slashes give one") << slash << u"////"_s << u"/"_s;
        // With no leading separator nothing is added at the start.
        QTest::newRow("slash: relative path keeps its start") << slash << u"a//b"_s << u"a/b"_s;
        // Only the given separator is touched, so the doubled backslash stays.
        QTest::newRow("slash: a backslash is an ordinary character")
            << slash << uR"(/home/a\\b.txt)"_s << uR"(/home/a\\b.txt)"_s;
    }

    void normalizingBackslashes()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, path);
        QFETCH(QString, normalized);
        // The separator is passed explicitly, so each row picks its own rules.
        QCOMPARE(normalizeBackslashes(path, separator), normalized);
    }

    // Called without a separator it follows the slash rows above: the leading pair shrinks to one
    // and the middle pair to one.
    void nativeSeparatorIsTheDefault() { QCOMPARE(normalizeBackslashes(u"//tmp//x"_s), u"/tmp/x"_s); }

    // In windows-1252 a name is bad if any character maps to a code below 32, to 127 through 159,
    // or to 63, the question mark. Codes 32 to 126 other than 63, and 160 and above, are good.
    void badCharactersInNames_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bad");
        const QString western = u"windows-1252"_s;
        QTest::newRow("empty name is good") << western << QString() << false;
        QTest::newRow("ordinary name") << western << u"Texts 2021 (old)"_s << false;
        // U+00A0 is code 160, the lowest good code above the bad range.
        QTest::newRow("accented letters, 160 and above") << western << u"Café\u00A0Ünïcode ÿ"_s << false;
        QTest::newRow("code 150, the en dash") << western << u"a\u2013b"_s << true;
        QTest::newRow("code 128, the euro sign") << western << u"\u20AC"_s << true;
        QTest::newRow("code 159") << western << u"\u0178"_s << true;
        QTest::newRow("code 127") << western << u"a\u007Fb"_s << true;
        QTest::newRow("code 126 is good") << western << u"a~b"_s << false;
        QTest::newRow("control character below 32") << western << u"a\tb"_s << true;
        QTest::newRow("question mark") << western << u"why?"_s << true;
        // Characters the page cannot hold are encoded as 63, so they fail just as a real question
        // mark does.
        QTest::newRow("outside the code page gives 63") << western << u"\u4E2D\u6587"_s << true;
        // The same word is good or bad by the page alone.
        QTest::newRow("Cyrillic is good in windows-1251") << u"windows-1251"_s << u"Документы"_s << false;
        QTest::newRow("Cyrillic is outside windows-1252") << western << u"Документы"_s << true;
        // Under UTF-8 only control characters below 32 are bad; 127, symbols, other scripts and
        // characters beyond the first 65,536 all pass.
        const QString utf8 = u"UTF-8"_s;
        QTest::newRow("UTF-8: accented letters") << utf8 << u"café naïve"_s << false;
        QTest::newRow("UTF-8: en dash, euro sign, Chinese") << utf8 << u"a\u2013b \u20AC \u4E2D\u6587"_s << false;
        QTest::newRow("UTF-8: beyond the first 65,536") << utf8 << u"\U0001F600"_s << false;
        QTest::newRow("UTF-8: code 127 is a character") << utf8 << u"a\u007Fb"_s << false;
        QTest::newRow("UTF-8: control character below 32") << utf8 << u"a\tb"_s << true;
        // The row expects the name utf8 to be taken as UTF-8.
        QTest::newRow("UTF-8 under another name") << u"utf8"_s << u"Документы"_s << false;
    }

    void badCharactersInNames()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, name);
        QFETCH(bool, bad);
        // Each row builds its own AnsiCodePage from the row's name.
        QCOMPARE(nameHasBadCharacters(name, AnsiCodePage(codePage)), bad);
    }
};

// Runs the slots under a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(FileListPathsTest)
#include "tst_filelist_paths.moc"
