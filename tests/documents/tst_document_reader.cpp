// Reading documents from files: errors of the file system, the format told by the
// content, and every document of the shared corpus.
#include "WordTestDocuments.h"

#include "documents/NativeDocumentReader.h"
#include "platform/Failure.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace glyphtally;
using namespace glyphtally::test;

namespace {

// Returns an empty string when GLYPHTALLY_SHARED is unset or empty, so callers check isEmpty
// first. Otherwise the variable, decoded with the local 8-bit encoding, gets /corpus/word
// appended: /data gives /data/corpus/word.
QString corpusFolder()
{
    const QByteArray shared = qgetenv("GLYPHTALLY_SHARED");
    return shared.isEmpty() ? QString() : QString::fromLocal8Bit(shared) + u"/corpus/word"_s;
}

// Gives the number of the Failure that readDocument throws, or 0 when the read returns normally.
// The text read is dropped, and exceptions of other types are not caught here.
int failureNumber(NativeDocumentReader& reader, const QString& path)
{
    try {
        reader.readDocument(path);
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

} // namespace

class DocumentReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileSystemErrors();
    void unreadableFileIsDenied();
    void formatIsToldByContentNotName_data();
    void formatIsToldByContentNotName();
    void readerUsesItsAnsiCodePage();
    void corpusDocumentsGiveTextOrClearFailure_data();
    void corpusDocumentsGiveTextOrClearFailure();
    void corpusDocumentsKnownText_data();
    void corpusDocumentsKnownText();

private:
    // Lives for the whole run, so every file that writeFile makes stays in this one folder; each
    // test writes under its own file names.
    QTemporaryDir dir_;
    // Every test except readerUsesItsAnsiCodePage reads through this one reader, built with the
    // windows-1252 code page.
    NativeDocumentReader reader_{AnsiCodePage(u"windows-1252"_s)};

    // Creates or truncates the file. A failed open or a short write ends the whole run with qFatal
    // instead of letting a test read a partial file.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
};

void DocumentReaderTest::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void DocumentReaderTest::fileSystemErrors()
{
    // A path that does not exist and a path that names a folder must give two different failure
    // numbers.
    QCOMPARE(failureNumber(reader_, dir_.filePath(u"missing.doc"_s)), errors::FileNotFound);
    QCOMPARE(failureNumber(reader_, dir_.path()), errors::PathFileAccessError);
}

void DocumentReaderTest::unreadableFileIsDenied()
{
    // The superuser can read a file whatever its permission bits, so the read would not be denied.
    if (geteuid() == 0)
        QSKIP("the superuser reads any file");
    const QString path = writeFile(u"locked.docx"_s, docx(u"<w:p/>"_s));
    // setPermissions replaces every permission bit, which leaves the owner only write permission.
    QFile::setPermissions(path, QFile::WriteOwner);
    QCOMPARE(failureNumber(reader_, path), errors::PermissionDenied);
}

void DocumentReaderTest::formatIsToldByContentNotName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Each name's extension points to a format other than its content, yet every row must read as
    // x followed by the paragraph mark. The reader must therefore choose the format from the
    // bytes.
    QTest::newRow("Office Open XML named .txt") << u"a.txt"_s << docx(u"<w:p><w:r><w:t>x</w:t></w:r></w:p>"_s);
    QTest::newRow("RTF named .doc") << u"b.doc"_s << QByteArray("{\\rtf1 x}");
    QTest::newRow("plain text named .docx") << u"c.docx"_s << QByteArray("x");
    QTest::newRow("OpenDocument named .rtf") << u"d.rtf"_s << odt(u"<text:p>x</text:p>"_s);
    QTest::newRow("binary Word without extension") << u"e"_s << wordDocument({{u"x\r"_s}});
}

void DocumentReaderTest::formatIsToldByContentNotName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QCOMPARE(reader_.readDocument(writeFile(name, bytes)), u"x\r"_s);
}

void DocumentReaderTest::readerUsesItsAnsiCodePage()
{
    // Under windows-1251 the two bytes are expected to read as U+0410 U+0431 plus the paragraph
    // mark. A separate reader is built here so that the constructor's page, not reader_'s
    // windows-1252, decides, and documentTextFromBytes with the same page must agree.
    const QString path = writeFile(u"cyrillic.txt"_s, "\xC0\xE1");
    QCOMPARE(NativeDocumentReader(AnsiCodePage(u"windows-1251"_s)).readDocument(path), u"\u0410\u0431\r"_s);
    QCOMPARE(documentTextFromBytes("\xC0\xE1", AnsiCodePage(u"windows-1251"_s)), u"\u0410\u0431\r"_s);
}

void DocumentReaderTest::corpusDocumentsGiveTextOrClearFailure_data()
{
    QTest::addColumn<QString>("path");
    const QString folder = corpusFolder();
    // QSKIP in a _data function skips the whole test function. Otherwise each file in the folder
    // becomes one row, sorted by name.
    if (folder.isEmpty() || !QDir(folder).exists())
        QSKIP("the shared corpus of word-processor documents is not here");
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file.fileName())) << file.filePath();
}

void DocumentReaderTest::corpusDocumentsGiveTextOrClearFailure()
{
    QFETCH(QString, path);
    QElapsedTimer timer;
    timer.start();
    // A read may succeed or fail. A Failure passes only with number 4198 and a description
    // starting with one of the two phrases.
    try {
        reader_.readDocument(path);
    } catch (const Failure& failure) {
        QCOMPARE(failure.number(), 4198);
        QVERIFY(failure.description().startsWith(u"The document "_s) ||
                failure.description().startsWith(u"This is a Word "_s));
    }
    // A hang guard only: a slow, loaded or sanitized run may take seconds; bench/word measures speed.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed()) + u" ms"_s));
}

void DocumentReaderTest::corpusDocumentsKnownText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    if (corpusFolder().isEmpty() || !QDir(corpusFolder()).exists())
        QSKIP("the shared corpus of word-processor documents is not here");
    // Expected strings are fragments, because the test only asks that the result contain them.
    // Each cell ends with its paragraph mark and \a, and a bare \r\a closes the row.
    QTest::newRow("table cells") << u"simple-table.doc"_s << u"Cell 1,1\r\aCell 1,2\r\aCell 1,3\r\a\r\aCell 2,1"_s;
    QTest::newRow("8-bit piece with a dash") << u"simple-table.doc"_s << u"Word 97 \u2013 SR2."_s;
    QTest::newRow("note references") << u"test-fields.doc"_s << u"Here is a link to an endnote\x02\r"_s;
    QTest::newRow("upper-case stream names") << u"47950_upper.doc"_s << u"\r"_s;
    // Refused documents are rows too: for them the failure description is what must contain the
    // expected text.
    QTest::newRow("password-protected binary")
        << u"PasswordProtected.doc"_s
        << u"The document is encrypted; Glyphtally cannot read password-protected documents."_s;
    QTest::newRow("password-protected package")
        << u"bug53475-password-is-pass.docx"_s
        << u"The document is encrypted; Glyphtally cannot read password-protected documents."_s;
    QTest::newRow("Word 6") << u"Word6.doc"_s << u"The quick brown fox jumps over the lazy dog\r"_s;
    QTest::newRow("Word 95") << u"Word95.doc"_s << u"\rParagraph 3. Has some RED text"_s;
    QTest::newRow("Word 6, Cyrillic font")
        << u"Bug49933.doc"_s << u"\u041A\u043E\u043C\u043F\u0430\u043D\u0438\u044F \u0410\u0441\u043A\u0430\u0442"_s;
    QTest::newRow("Word 6, fast-saved") << u"cn.orthodox.www_divenbog_APRIL_30-APRIL.DOC"_s
                                        << u"\tApostle James, Son of Zebedee (+ 44).\r"_s;
    QTest::newRow("Word 2.0") << u"word2.doc"_s << u"This is a Word 1.x/2.0 document, which Glyphtally cannot read."_s;
    QTest::newRow("external entity") << u"ExternalEntityInText.docx"_s << u"document type declaration"_s;
}

void DocumentReaderTest::corpusDocumentsKnownText()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QString result;
    try {
        // The result is either the text or the failure description, so both outcomes go through
        // the same contains check. On a mismatch, the first 300 characters are printed.
        result = reader_.readDocument(corpusFolder() + u'/' + name);
    } catch (const Failure& failure) {
        result = failure.description();
    }
    QVERIFY2(result.contains(expected), qPrintable(result.left(300)));
}

QTEST_GUILESS_MAIN(DocumentReaderTest)
#include "tst_document_reader.moc"
