/*
 * Tests the POSIX and Qt platform layer: the INI settings store, AnsiCodePage, attributes mapped
 * to classic bits, sorted and wildcard-filtered listings, the wildcard matcher, failure numbers
 * for reading and saving, saves that replace a file only on commit, and the conversion of classic
 * dialog strings to Qt form. Failures arrive as thrown Failure objects carrying a number. init
 * points XDG_CONFIG_HOME at configHome_, one temporary folder that lives as long as the test
 * object. Settings written by one slot therefore stay for the slots after it, so their order
 * matters.
 */
#include "platform/AnsiCodePage.h"
#include "platform/Failure.h"
#include "platform/Wildcard.h"
#include "platform/native/IniSettingsStore.h"
#include "platform/native/PosixFileSystem.h"
#include "platform/widgets/QtDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// With no bytes given, this creates or truncates an empty file.
void writeFile(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file, a hidden one, a read-only one, a folder, links to a folder, to a file and to
// nothing, and a FIFO.
bool makeEntriesOfEveryKind(const QTemporaryDir& dir)
{
    writeFile(dir.filePath(u"plain.txt"_s));
    writeFile(dir.filePath(u".hidden"_s));
    writeFile(dir.filePath(u"locked.txt"_s));
    // Mode 0444 leaves no write bit. The dangling link names "gone", which is never created.
    return ::chmod(QFile::encodeName(dir.filePath(u"locked.txt"_s)).constData(), 0444) == 0 &&
           QDir(dir.path()).mkdir(u"sub"_s) && QFile::link(dir.filePath(u"sub"_s), dir.filePath(u"folder-link"_s)) &&
           QFile::link(dir.filePath(u"plain.txt"_s), dir.filePath(u"file-link"_s)) &&
           QFile::link(dir.filePath(u"gone"_s), dir.filePath(u"dangling"_s)) &&
           ::mkfifo(QFile::encodeName(dir.filePath(u"fifo"_s)).constData(), 0644) == 0;
}

} // namespace

// Each slot builds its own files in a QTemporaryDir, but all slots share configHome_ for the
// settings file.
class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot, so the store's file lands in configHome_, where
    // settingsSurviveARestartInTheirOwnFile finds it.
    void init()
    {
        QVERIFY(configHome_.isValid());
        qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
    }

    // This relies on running before the later slots that write Extension, since the settings file
    // is shared.
    void settingsReadTheirDefaultUntilWritten()
    {
        IniSettingsStore store;
        QCOMPARE(store.read(u"Extension"_s, u"txt"_s), u"txt"_s);
        store.write(u"Extension"_s, u"doc"_s);
        QCOMPARE(store.read(u"Extension"_s, u"txt"_s), u"doc"_s);
    }

    // A second store stands for a restart; the value must come from the file, which is then read
    // with a plain QSettings under its group key.
    void settingsSurviveARestartInTheirOwnFile()
    {
        IniSettingsStore{}.write(u"LastFolder"_s, u"/home/ann/letters"_s);
        IniSettingsStore restarted;
        QCOMPARE(restarted.read(u"LastFolder"_s, QString()), u"/home/ann/letters"_s);
        const QString file = configHome_.filePath(u"Marlowind.ini"_s);
        QVERIFY(QFile::exists(file));
        QSettings raw(file, QSettings::IniFormat);
        QCOMPARE(raw.value(u"Glyphtally/LastFolder"_s).toString(), u"/home/ann/letters"_s);
    }

    void anyCharacterReadsBackAsWritten()
    {
        QString scrambled;
        // Every code unit from 1 to 255, controls and line breaks included, must survive the INI
        // round trip; 0 is left out.
        for (char16_t c = 1; c < 256; ++c)
            scrambled += QChar(c);
        IniSettingsStore{}.write(u"Snapshot"_s, scrambled);
        QCOMPARE(IniSettingsStore{}.read(u"Snapshot"_s, QString()), scrambled);
    }

    void aStoreThatCannotBeWrittenFails()
    {
        // An earlier slot may have left the settings file; it must go before a folder can take its
        // name.
        QFile::remove(configHome_.filePath(u"Marlowind.ini"_s));
        // A folder with something in it: nothing can be renamed over it.
        QVERIFY(QDir(configHome_.path()).mkdir(u"Marlowind.ini"_s));
        // A file inside makes the folder non-empty, so the save cannot replace it.
        writeFile(configHome_.filePath(u"Marlowind.ini/keep"_s));
        try {
            // A value the store has not seen, so the write really goes to disk.
            IniSettingsStore{}.write(u"Extension"_s, u"rtf"_s);
            // Reached only if write did not throw.
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), errors::PermissionDenied);
        }
        // The folder is removed so that later slots can write the settings file again.
        QVERIFY(QDir(configHome_.filePath(u"Marlowind.ini"_s)).removeRecursively());
    }

    void aBrokenSettingsFileReadsAsDefaults()
    {
        // Control bytes, broken brackets and invalid bytes: reads must fall back to their default,
        // and a later write must still work.
        writeFile(configHome_.filePath(u"Marlowind.ini"_s), "\x01\x02[[[Glyphtally\n=\n\xff\xfe");
        QCOMPARE(IniSettingsStore{}.read(u"SpreadsheetProgram"_s, u"none"_s), u"none"_s);
        IniSettingsStore{}.write(u"Extension"_s, u"odt"_s);
        QCOMPARE(IniSettingsStore{}.read(u"Extension"_s, u"txt"_s), u"odt"_s);
    }

    void codePageWritesQuestionMarksForWhatItCannotHold_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("1252 euro and accents") << u"windows-1252"_s << u"€é"_s << QByteArray("\x80\xe9") << u"€é"_s;
        // Reading back gives '?', not the original letter, since the letter was never stored.
        QTest::newRow("1252 cyrillic") << u"windows-1252"_s << u"Жa"_s << QByteArray("?a") << u"?a"_s;
        QTest::newRow("1251 cyrillic") << u"windows-1251"_s << u"Жa"_s
                                       << QByteArray("\xc6"
                                                     "a")
                                       << u"Жa"_s;
        // A byte with no character assigned in the page still decodes and encodes back to the same
        // byte.
        QTest::newRow("1252 undefined byte round trip")
            << u"windows-1252"_s << u"\u0081"_s << QByteArray("\x81") << u"\u0081"_s;
    }

    void codePageWritesQuestionMarksForWhatItCannotHold()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        const AnsiCodePage codePage(page);
        QCOMPARE(codePage.encode(text), bytes);
        QCOMPARE(codePage.decode(bytes), readBack);
    }

    void codeOfACharacter_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("letter") << u"A"_s << 65;
        QTest::newRow("en dash is 150") << u"\u2013"_s << 150;
        QTest::newRow("not in the page") << u"Ж"_s << 63;
        QTest::newRow("no-break space") << u"\u00a0"_s << 160;
    }

    // code gives the character's byte in the default page, and 63, the code of '?', for a
    // character the page cannot hold.
    void codeOfACharacter()
    {
        QFETCH(QString, character);
        QFETCH(int, code);
        QCOMPARE(AnsiCodePage().code(character.front()), code);
    }

    void whatAPageCanRepresent_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("represented");
        QTest::newRow("single-byte, in the page") << u"windows-1252"_s << u"é"_s << true;
        QTest::newRow("single-byte, not in the page") << u"windows-1252"_s << u"Ж"_s << false;
        QTest::newRow("the question mark itself") << u"windows-1252"_s << u"?"_s << true;
        QTest::newRow("double-byte, in the page") << u"windows-936"_s << u"汉"_s << true;
        QTest::newRow("double-byte, not in the page") << u"windows-936"_s << u"\u0531"_s << false;
        QTest::newRow("UTF-8, any character") << u"UTF-8"_s << u"\u0531"_s << true;
        QTest::newRow("UTF-16, any character") << u"UTF-16LE"_s << u"\uFFFD"_s << true;
        QTest::newRow("UTF-8, a lone surrogate") << u"UTF-8"_s << QString(QChar(0xD800)) << false;
    }

    void whatAPageCanRepresent()
    {
        QFETCH(QString, page);
        QFETCH(QString, character);
        QFETCH(bool, represented);
        const AnsiCodePage codePage(page);
        QCOMPARE(codePage.canRepresent(character.front()), represented);
        // Writing agrees: what cannot be represented is written as "?".
        if (!character.front().isSurrogate())
            QCOMPARE(codePage.encode(character) == codePage.encode(u"?"_s), !represented || character == u"?"_s);
    }

    void aMultiByteCharacterSplitAcrossPiecesComesOutWhole()
    {
        const AnsiCodePage page(u"windows-936"_s);
        QVERIFY(!page.isSingleByte());
        // Two characters of two bytes each.
        const QByteArray bytes = page.encode(u"汉字"_s);
        QCOMPARE(bytes.size(), 4);
        AnsiCodePage::StreamDecoder decoder(page);
        QString text;
        // The first byte alone, with final set to false, must be held back as half a character; it
        // is completed when the rest comes with final set to true.
        decoder.decode(bytes.left(1), false, text);
        decoder.decode(bytes.mid(1), true, text);
        QCOMPARE(text, u"汉字"_s);
    }

    void anUnknownCodePageFails() { QVERIFY_THROWS_EXCEPTION(Failure, AnsiCodePage(u"no-such-page"_s)); }

    void attributesAreMappedToTheClassicBits()
    {
        QTemporaryDir dir;
        QVERIFY(makeEntriesOfEveryKind(dir));
        PosixFileSystem fs;
        // A plain file gets Archive, a dot name adds Hidden, and a mode with no write bit adds
        // ReadOnly.
        QCOMPARE(fs.attributes(dir.filePath(u"plain.txt"_s)), attributes::Archive);
        QCOMPARE(fs.attributes(dir.filePath(u".hidden"_s)), attributes::Archive | attributes::Hidden);
        QCOMPARE(fs.attributes(dir.filePath(u"locked.txt"_s)), attributes::Archive | attributes::ReadOnly);
        QCOMPARE(fs.attributes(dir.filePath(u"sub"_s)), attributes::Directory);
        // A link to a folder reports as a folder plus ReparsePoint; a missing path throws rather
        // than returning 0.
        QCOMPARE(fs.attributes(dir.filePath(u"folder-link"_s)), attributes::Directory | attributes::ReparsePoint);
        QVERIFY_THROWS_EXCEPTION(Failure, fs.attributes(dir.filePath(u"missing"_s)));
    }

    // A folder walk asks both questions of every file in one call; it must answer as the two
    // calls do, for links and for what is not a file too.
    void openableFileAttributesAnswerAsProbeAndAttributes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<int>>("expected");
        const int archive = attributes::Archive;
        QTest::newRow("plain file") << u"plain.txt"_s << std::optional(archive);
        QTest::newRow("hidden file") << u".hidden"_s << std::optional(archive | attributes::Hidden);
        QTest::newRow("read-only file") << u"locked.txt"_s << std::optional(archive | attributes::ReadOnly);
        // No value for anything that cannot be opened as a file: folders, links to folders,
        // dangling links and missing paths.
        QTest::newRow("folder") << u"sub"_s << std::optional<int>();
        QTest::newRow("link to a folder") << u"folder-link"_s << std::optional<int>();
        QTest::newRow("link to a file") << u"file-link"_s << std::optional(archive | attributes::ReparsePoint);
        QTest::newRow("link to nothing") << u"dangling"_s << std::optional<int>();
        // A FIFO can be opened but carries no bits, not even Archive.
        QTest::newRow("FIFO") << u"fifo"_s << std::optional<int>(0);
        QTest::newRow("missing") << u"missing"_s << std::optional<int>();
    }

    void openableFileAttributesAnswerAsProbeAndAttributes()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<int>, expected);
        QTemporaryDir dir;
        QVERIFY(makeEntriesOfEveryKind(dir));
        PosixFileSystem fs;
        const QString path = dir.filePath(name);
        QCOMPARE(fs.openableFileAttributes(path), expected);
        // Calls the base FileSystem version explicitly, so the PosixFileSystem override is
        // compared against it.
        QCOMPARE(fs.FileSystem::openableFileAttributes(path), expected); // probe, then attributes
    }

    void listingsAreSortedIgnoringCaseAndMatchWildcards()
    {
        QTemporaryDir dir;
        for (const QString& name : {u"b.doc"_s, u"C.TXT"_s, u"a.txt"_s, u".hidden.txt"_s, u"README"_s})
            writeFile(dir.filePath(name));
        QVERIFY(QDir(dir.path()).mkdir(u"folder.txt"_s));
        PosixFileSystem fs;
        // Hidden names are included, the folder folder.txt is not, and the order ignores case.
        QCOMPARE(fs.listFiles(dir.path(), u"*.txt"_s), (QStringList{u".hidden.txt"_s, u"a.txt"_s, u"C.TXT"_s}));
        // *.* matches all five files, README without a dot included.
        QCOMPARE(fs.listFiles(dir.path(), u"*.*"_s).size(), 5);
        QCOMPARE(fs.listFiles(dir.path(), u"?.doc"_s), QStringList{u"b.doc"_s});
        QCOMPARE(fs.listSubFolders(dir.path()), QStringList{u"folder.txt"_s});
        // A missing folder gives no files, but asking for its subfolders throws.
        QVERIFY(fs.listFiles(dir.filePath(u"missing"_s), u"*.*"_s).isEmpty());
        QVERIFY_THROWS_EXCEPTION(Failure, fs.listSubFolders(dir.filePath(u"missing"_s)));
    }

    // The listing compares ASCII itself and leaves the rest to Qt: its order must be exactly
    // Qt's case-insensitive one (ties by code unit), across the ASCII punctuation between the
    // cases and names that leave ASCII after a common start.
    void listingOrderIsQtsCaseInsensitiveOrder()
    {
        QTemporaryDir dir;
        const QStringList names{u"a.txt"_s, u"A.TXT"_s,  u"_x"_s,           u"[x]"_s,    u"`x"_s,    u"Zed"_s,
                                u"zed2"_s,  u"résumé"_s, u"RÉSUMÉ2"_s,      u"resume"_s, u"Ä.txt"_s, u"ä"_s,
                                u"ß"_s,     u"ss"_s,     u"Ωmega"_s,        u"ωmega1"_s, u"a"_s,     u"ab"_s,
                                u"aB2"_s,   u"𝔄lpha"_s,  u"\u00e9t\u00e9"_s};
        for (const QString& name : names)
            writeFile(dir.filePath(name));
        QStringList expected = names;
        // Case-insensitive order, with ties broken by code unit: "A.TXT" and "a.txt" compare equal
        // ignoring case, and 'A' (65) comes before 'a' (97), so "A.TXT" sorts first.
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        QCOMPARE(PosixFileSystem().listFiles(dir.path(), u"*"_s), expected);
    }

    void wildcards_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("extension ignoring case") << u"*.txt"_s << u"c.TXT"_s << true;
        QTest::newRow("other extension") << u"*.txt"_s << u"b.doc"_s << false;
        QTest::newRow("every name") << u"*.*"_s << u"README"_s << true;
        // ".*" also matches a name with no extension at all.
        QTest::newRow("star dot star on no extension") << u"a*.*"_s << u"abc"_s << true;
        // '?' matches exactly one character, so "ab" fails.
        QTest::newRow("question mark") << u"?.doc"_s << u"ab.doc"_s << false;
        QTest::newRow("star in the middle") << u"*a*b.txt"_s << u"xxaxxab.txt"_s << true;
        QTest::newRow("trailing stars") << u"a**"_s << u"a"_s << true;
        // Ten stars over 200 a's with a final b that never comes; the result must be false.
        QTest::newRow("many stars, no match, long name") << u"*a*a*a*a*a*a*a*a*a*a*b"_s << QString(200, u'a') << false;
        // A three-character extension matches longer ones beginning with it, as the short name does.
        QTest::newRow("doc matches docx") << u"*.doc"_s << u"letter.docx"_s << true;
        QTest::newRow("doc matches DOCM, ignoring case") << u"*.doc"_s << u"a.DOCM"_s << true;
        QTest::newRow("htm matches html") << u"*.htm"_s << u"index.html"_s << true;
        QTest::newRow("doc does not match dotx") << u"*.doc"_s << u"a.dotx"_s << false;
        QTest::newRow("txt does not match text") << u"*.txt"_s << u"a.text"_s << false;
        // Only the extension after the last dot is compared.
        QTest::newRow("only the last extension counts") << u"*.doc"_s << u"a.docx.txt"_s << false;
        // A '?' in a three-character extension still matches the longer one.
        QTest::newRow("question mark in a short extension") << u"*.do?"_s << u"a.docx"_s << true;
        // Extensions of other lengths are compared as they stand, with no prefix rule.
        QTest::newRow("two characters match as they stand") << u"*.do"_s << u"a.doc"_s << false;
        QTest::newRow("four characters match as they stand") << u"*.docx"_s << u"a.docxx"_s << false;
        QTest::newRow("the name before the extension still counts") << u"b*.doc"_s << u"a.docx"_s << false;
    }

    void wildcards()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(wildcardMatches(pattern, name), matches);
    }

    void readingFailsWithTheClassicNumbers()
    {
        QTemporaryDir dir;
        PosixFileSystem fs;
        // Returns the failure's number, or 0 when the open succeeds.
        const auto numberOf = [&](const QString& path) {
            try {
                fs.openForReading(path);
            } catch (const Failure& failure) {
                return failure.number();
            }
            return 0;
        };
        QCOMPARE(numberOf(dir.filePath(u"missing.txt"_s)), 53);
        QCOMPARE(numberOf(dir.path()), 75);
        // The probe answers false for a folder instead of throwing.
        QVERIFY(!fs.probeOpenExisting(dir.path()));
    }

    void aFailedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"results.txt"_s);
        writeFile(target, "old");
        PosixFileSystem fs;
        {
            // The writer is destroyed without commit, which must leave the old bytes in place.
            auto writer = fs.createFile(target);
            writer->write("new, but never committed");
        }
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        // Creating a file at a folder's path throws at once.
        QVERIFY_THROWS_EXCEPTION(Failure, fs.createFile(dir.path()));
    }

    // The new file takes the old one's place with its permissions, and a link stays a link
    // with the rows in the file it names; nothing is left beside it.
    void aSaveReplacesTheFileALinkNamesAndKeepsItsPermissions()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"results.txt"_s);
        const QString link = dir.filePath(u"link.txt"_s);
        writeFile(target, "old, longer content");
        // Mode 0604: the owner can read and write, others can only read; the group gets nothing.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QVERIFY(QFile::link(target, link));
        PosixFileSystem fs;

        auto writer = fs.createFile(link);
        writer->write("new");
        writer->commit();

        QCOMPARE(QFileInfo(link).isSymLink(), true);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new"));
        struct stat info
        {
        };
        QVERIFY(::stat(QFile::encodeName(target).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0604));
        // Only the link and its target remain, so no temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"link.txt"_s, u"results.txt"_s}));
    }

    void aSaveFailsWithTheClassicNumbers()
    {
        QTemporaryDir dir;
        PosixFileSystem fs;
        const auto numberOf = [&](const QString& path) {
            try {
                const auto writer = fs.createFile(path);
                writer->write("rows");
                writer->commit();
            } catch (const Failure& failure) {
                return failure.number();
            }
            return 0;
        };
        // A missing folder and a folder as the target give different numbers.
        QCOMPARE(numberOf(dir.filePath(u"no such folder/results.txt"_s)), 76);
        QCOMPARE(numberOf(dir.path()), 75);
        // Where /dev/full exists, writes to it fail with 61, the number the save test pairs with
        // "Disk full".
        if (QFileInfo(u"/dev/full"_s).exists())
            QCOMPARE(numberOf(u"/dev/full"_s), 61);
        // Saving to a device that is not a regular file succeeds with no failure.
        QCOMPARE(numberOf(u"/dev/null"_s), 0);
        QVERIFY(QFileInfo(u"/dev/null"_s).isFile() == false);
    }

    void dialogTextsInQtForm()
    {
        // Each label keeps its text, and ';' splits one pattern item into several patterns.
        QCOMPARE(dialogFilters(u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*;README|"_s),
                 (QList<DialogFilter>{{u"Text Files (*.txt)"_s, {u"*.txt"_s}},
                                      {u"All Files (*.*)"_s, {u"*.*"_s, u"README"_s}}}));
        // Lone CR and CR LF both become LF, so "\r\r" gives two line breaks.
        QCOMPARE(displayText(u"line one\r\rline two\r\nthree"_s), u"line one\n\nline two\nthree"_s);
        QCOMPARE(classicOpenResult({u"/home/ann/a.txt"_s}), u"/home/ann/a.txt"_s);
        // Several files come back as the folder, then each name, separated by NUL characters; an
        // empty list gives an empty string.
        QCOMPARE(classicOpenResult({u"/home/ann/a.txt"_s, u"/home/ann/b.txt"_s}),
                 u"/home/ann"_s + QChar(u'\0') + u"a.txt"_s + QChar(u'\0') + u"b.txt"_s);
        QVERIFY(classicOpenResult({}).isEmpty());
    }

private:
    // Made once for the test object and kept across slots; init verifies it and points
    // XDG_CONFIG_HOME at it.
    QTemporaryDir configHome_;
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
