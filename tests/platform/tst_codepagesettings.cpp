/*
 * Tests how the code page for text files is chosen. systemCodePageName follows the character set
 * in LC_ALL and gives windows-1252 for C, POSIX or an unknown set. configuredCodePage,
 * configuredTextEncoding and configuredEightBitCodePage combine that page with the CodePage and
 * FallbackCodePage settings. Each case sets LC_ALL itself, and cleanup unsets it after each case.
 */
#include "fakes/Fakes.h"
#include "platform/AnsiCodePage.h"
#include "platform/CodePageSettings.h"
#include "platform/SystemCodePage.h"
#include "platform/TextEncoding.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

// Which page reads text files: the locale's, or the one the settings name.
class CodePageSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // cleanup runs after each data row, so one row's locale cannot leak into the next row or into
    // later slots.
    void cleanup() { qunsetenv("LC_ALL"); }

    void theSystemPageIsTheLocalesCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("page");
        QTest::newRow("UTF-8 locale") << QByteArray("C.UTF-8") << u"UTF-8"_s;
        QTest::newRow("C locale") << QByteArray("C") << u"windows-1252"_s;
        QTest::newRow("POSIX locale") << QByteArray("POSIX") << u"windows-1252"_s;
        // A locale the system lacks gives the eight-bit default rather than an error.
        QTest::newRow("a locale the system lacks") << QByteArray("xx_YY.NO-SUCH-SET") << u"windows-1252"_s;
    }

    void theSystemPageIsTheLocalesCharacterSet()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, page);
        qputenv("LC_ALL", locale);
        QCOMPARE(systemCodePageName(), page);
    }

    // Under a UTF-8 locale with no CodePage, files are written in UTF-8 and read by their content,
    // with the fallback page as the eight-bit page. A CodePage of its own turns detection off,
    // even when it names UTF-8.
    void theSettingsNameThePageExactly_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("codePage");         // setting "CodePage", empty when not set
        QTest::addColumn<QString>("fallbackCodePage"); // setting "FallbackCodePage"
        QTest::addColumn<QString>("written");          // configuredCodePage
        QTest::addColumn<bool>("byContent");
        QTest::addColumn<QString>("eightBit"); // the fallback page, or the one page
        QTest::newRow("UTF-8 locale") << QByteArray("C.UTF-8") << QString() << QString() << u"UTF-8"_s << true
                                      << u"windows-1252"_s;
        QTest::newRow("UTF-8 locale, fallback set")
            << QByteArray("C.UTF-8") << QString() << u"windows-1250"_s << u"UTF-8"_s << true << u"windows-1250"_s;
        // Under the C locale the FallbackCodePage setting is ignored: the eight-bit page stays
        // windows-1252 although windows-1250 is set.
        QTest::newRow("C locale") << QByteArray("C") << QString() << u"windows-1250"_s << u"windows-1252"_s << false
                                  << u"windows-1252"_s;
        QTest::newRow("page named under UTF-8") << QByteArray("C.UTF-8") << u"windows-1251"_s << QString()
                                                << u"windows-1251"_s << false << u"windows-1251"_s;
        QTest::newRow("UTF-8 named: no detection")
            << QByteArray("C") << u"UTF-8"_s << QString() << u"UTF-8"_s << false << u"UTF-8"_s;
    }

    void theSettingsNameThePageExactly()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, codePage);
        QFETCH(QString, fallbackCodePage);
        QFETCH(QString, written);
        QFETCH(bool, byContent);
        QFETCH(QString, eightBit);
        qputenv("LC_ALL", locale);
        FakeSettingsStore settings;
        if (!codePage.isEmpty())
            settings.values[u"CodePage"_s] = codePage;
        if (!fallbackCodePage.isEmpty())
            settings.values[u"FallbackCodePage"_s] = fallbackCodePage;
        // The page a file is written in is checked apart from the reading rule;
        // configuredEightBitCodePage must agree with the rule's page.
        QCOMPARE(configuredCodePage(settings).name(), written);
        const TextEncodingRule rule = configuredTextEncoding(settings);
        QCOMPARE(rule.readsByContent(), byContent);
        QCOMPARE(rule.page().name(), eightBit);
        QCOMPARE(configuredEightBitCodePage(settings).name(), eightBit);
    }
};

QTEST_GUILESS_MAIN(CodePageSettingsTest)
#include "tst_codepagesettings.moc"
