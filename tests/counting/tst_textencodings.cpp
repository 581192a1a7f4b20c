#include "platform/AnsiCodePage.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

using Counts = std::map<char32_t, int>; // listed characters by code point

// The rows a reader of the text expects: every character once, line breaks and spaces
// not listed.
Counts countsOf(const QString& text)
{
    Counts counts;
    for (const char32_t c : text.toUcs4()) {
        if (c != U'\r' && c != U'\n' && c != U' ')
            ++counts[c];
    }
    return counts;
}

QByteArray withMark(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

// How the file is to be read.
enum class Reading { OwnEncoding, Windows1252 };

} // namespace

Q_DECLARE_METATYPE(Reading)

// Text files in every common encoding, counted by the built program's text run and
// document run, under a UTF-8 locale, under the C locale and with the page named.
class TextEncodingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder_;

    Counts run(const QStringList& arguments, const QString& locale, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(u"text.txt"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        file.close();
        QTemporaryDir configHome;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, configHome.path());
        environment.insert(u"LC_ALL"_s, locale);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GLYPHTALLY_EXECUTABLE),
                      QStringList{u"--count"_s, u"--format"_s, u"json"_s} + arguments + QStringList{path});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            qFatal("the counter failed");
        // The code points and counts are ASCII whatever page the JSON is written in.
        static const QRegularExpression row(uR"("codePoint": (\d+), "count": (\d+))"_s);
        Counts counts;
        const QString output = QString::fromLatin1(process.readAllStandardOutput());
        for (auto match = row.globalMatch(output); match.hasNext();) {
            const auto found = match.next();
            counts[found.captured(1).toUInt()] = found.captured(2).toInt();
        }
        return counts;
    }

private slots:
    void eachReaderCountsWhatTheTextSays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // as a reader of the file's encoding sees it

        const QString several = u"Caf\u00E9 na\u00EFve \u0416\u0438\u0437\u043D\u044C \u4E2D\u6587 "
                                u"\U0001F600\U0001F600 \U00020000\U0002A6D6 \u05E9\u05DC\u05D5\u05DD\r\n"_s;
        QTest::newRow("UTF-8") << several.toUtf8() << several;
        QTest::newRow("UTF-8 with a mark") << "\xEF\xBB\xBF" + several.toUtf8() << several;
        QTest::newRow("UTF-16LE with a mark") << withMark(QStringConverter::Utf16LE, several) << several;
        QTest::newRow("UTF-16BE with a mark") << withMark(QStringConverter::Utf16BE, several) << several;
        QTest::newRow("windows-1252 accents") << QByteArray("d\xE9j\xE0 vu, \xE7"
                                                            "a co\xFBte 5\x80\r\n")
                                              << u"d\u00E9j\u00E0 vu, \u00E7a co\u00FBte 5\u20AC\r\n"_s;
        QTest::newRow("ASCII only, LF") << QByteArray("plain text\nsecond line\n") << u"plain text\nsecond line\n"_s;
        QTest::newRow("emoji and extension ideographs") << u"\U0001F600\U0001F44D\U0001F44D\U00020000\r\n"_s.toUtf8()
                                                        << u"\U0001F600\U0001F44D\U0001F44D\U00020000\r\n"_s;

        // UTF-8 for 100 KiB, then a windows-1252 byte: the whole file is windows-1252.
        QByteArray turning;
        while (turning.size() < 100 * 1024)
            turning += u"d\u00E9j\u00E0 \u20AC\r\n"_s.toUtf8();
        turning += "caf\xE9\r\n";
        QTest::newRow("turns invalid after 100 KiB") << turning << AnsiCodePage(u"windows-1252"_s).decode(turning);
    }

    void eachReaderCountsWhatTheTextSays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const Counts ownEncoding = countsOf(text);
        const Counts windows1252 = countsOf(AnsiCodePage(u"windows-1252"_s).decode(bytes));
        const QStringList named{u"--codepage"_s, u"windows-1252"_s};

        // A UTF-8 locale reads each file in its own encoding, in both runs.
        QCOMPARE(run({}, u"C.UTF-8"_s, bytes), ownEncoding);
        QCOMPARE(run({u"--word"_s}, u"C.UTF-8"_s, bytes), ownEncoding);
        // The C locale's page and a named page read every byte as one windows-1252
        // character in the text run; the document run recognises plain text encodings as
        // it always has.
        QCOMPARE(run({}, u"C"_s, bytes), windows1252);
        QCOMPARE(run(named, u"C.UTF-8"_s, bytes), windows1252);
        QCOMPARE(run({u"--word"_s}, u"C"_s, bytes), ownEncoding);
        QCOMPARE(run(named + QStringList{u"--word"_s}, u"C.UTF-8"_s, bytes), ownEncoding);
    }
};

QTEST_GUILESS_MAIN(TextEncodingsTest)
#include "tst_textencodings.moc"
