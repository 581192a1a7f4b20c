/*
 * Tests exporting the results to a spreadsheet workbook. Each export case fills the results list
 * of a WindowOverFakes and calls saveExcelFile. It then reads the workbook that the fake
 * spreadsheet program was asked to open back through python3 with openpyxl and compares its cells
 * and column widths; the whole suite is skipped without that interpreter. Other cases cover the
 * hourglass during the export, messages when no spreadsheet program is installed, an empty list,
 * the cache folder where workbooks stay and age out, and a program that fails to start.
 * initTestCase points XDG_CACHE_HOME at a temporary directory before any export, so the workbooks
 * land under it.
 */
#include "WorkbookReader.h"
#include "fakes/ResultsFixture.h"
#include "window/ResultsContextMenu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The two messages shown one after the other when no spreadsheet program is found.
const QString NotInstalledAtAll =
    u"Excel is not installed on this computer. You need to have it installed to use this software without error."_s;
const QString NotInstalledForThis =
    u"Excel is not installed on this computer. You need to have it installed to use this feature."_s;

// A program that is found but will not start.
class UnstartableProgram final : public SpreadsheetProgram
{
public:
    // Reports itself installed, so the export goes as far as opening the workbook, where it
    // throws.
    bool isInstalled() override { return true; }
    void openAsNewDocument(const QString& workbookPath) override
    {
        // The path is kept before throwing, so the test can check afterwards that the workbook was
        // removed.
        offered = workbookPath;
        throw Failure::cannotCreateObject();
    }
    QString offered;
};

} // namespace

class SaveExcelFileTest : public QObject
{
    Q_OBJECT

private:
    // The interpreter found by openpyxlPython; when none is found every test is skipped.
    std::optional<QString> python_;
    // Lives as long as the test object, so the cache home stays valid from initTestCase to the
    // last test.
    QTemporaryDir cacheHome_;

    // Runs the export and reads back the one workbook it showed, then removes the file.
    WorkbookContents exportAndRead(WindowOverFakes& window)
    {
        window.saveExcelFile();
        const QStringList opened = window.ts.spreadsheet.opened;
        // Any count of opened workbooks other than one becomes an error cell, so the cell
        // comparison fails and shows the count.
        if (opened.size() != 1)
            return {QJsonObject{{u"error"_s, u"opened %1 workbooks"_s.arg(opened.size())}}, {}};
        // Permissions are read before the file is removed. Anything beyond read and write for the
        // owner and user also becomes an error cell.
        const auto permissions = QFile::permissions(opened.constFirst());
        WorkbookContents contents = readWorkbook(*python_, opened.constFirst());
        // Each workbook read back is removed, so no test leaves its export behind.
        QFile::remove(opened.constFirst());
        if (permissions != (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser))
            contents.cells.insert(u"error"_s, u"the workbook can be read by others"_s);
        return contents;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(cacheHome_.isValid());
        // The cache home must be set before any export runs, since the workbooks are written
        // beneath it.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome_.path()));
        python_ = openpyxlPython();
        if (!python_)
            QSKIP("python3 with openpyxl is needed to read the workbooks back");
    }

    // Each list row goes to the sheet row after it, below the titles, and an unchecked row leaves
    // its sheet row blank instead of closing the gap: t, the second row, lands in row 3.
    void theSheetHoldsTheTitlesAndTheCheckedRows_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<ResultRows>("rows");
        QTest::addColumn<QJsonObject>("cells");

        QTest::newRow("an unchecked row leaves its sheet row empty")
            << false << ResultRows{{{u"e"_s, u"120"_s}, false}, {{u"t"_s, u"95"_s}, true}, {{u"x"_s, u"7"_s}, false}}
            << QJsonObject{{u"A1"_s, u"Character"_s}, {u"B1"_s, u"Count"_s}, {u"A3"_s, u"t"_s}, {u"B3"_s, 95}};
        QTest::newRow("separate counts: path, character and count")
            << true
            << ResultRows{{{u"/docs/a.txt"_s, u"e"_s, u"3"_s}, true}, {{u"/docs/b.txt"_s, u"t"_s, u"12"_s}, true}}
            << QJsonObject{{u"A1"_s, u"Filename"_s},    {u"B1"_s, u"Character"_s}, {u"C1"_s, u"Count"_s},
                           {u"A2"_s, u"/docs/a.txt"_s}, {u"B2"_s, u"e"_s},         {u"C2"_s, 3},
                           {u"A3"_s, u"/docs/b.txt"_s}, {u"B3"_s, u"t"_s},         {u"C3"_s, 12}};
        // A one count's rows laid out after separate counts were chosen in the middle of the run
        // have no file.
        QTest::newRow("an empty cell takes no column, in the titles too")
            << true << ResultRows{{{QString(), u"e"_s, u"3"_s}, true}, {{u"/a.txt"_s, u"e"_s, u"5"_s}, true}}
            << QJsonObject{{u"A1"_s, u"Character"_s}, {u"B1"_s, u"Count"_s}, {u"A2"_s, u"e"_s}, {u"B2"_s, 3},
                           {u"A3"_s, u"/a.txt"_s},    {u"B3"_s, u"e"_s},     {u"C3"_s, 5}};
        // Cells that look like formulas or numbers, such as =, +, @, - and 7, stay text in the
        // Character column, while every count, -1 included, becomes a number.
        QTest::newRow("characters stay text, counts are numbers")
            << false << ResultRows{{{u"="_s, u"9"_s}, true}, {{u"-1"_s, u"-1"_s}, true}, {{u"+"_s, u"8"_s}, true},
                                   {{u"@"_s, u"7"_s}, true}, {{u"-"_s, u"6"_s}, true},   {{u"7"_s, u"5"_s}, true}}
            << QJsonObject{{u"A1"_s, u"Character"_s}, {u"B1"_s, u"Count"_s}, {u"A2"_s, u"="_s}, {u"B2"_s, 9},
                           {u"A3"_s, u"-1"_s},        {u"B3"_s, -1},         {u"A4"_s, u"+"_s}, {u"B4"_s, 8},
                           {u"A5"_s, u"@"_s},         {u"B5"_s, 7},          {u"A6"_s, u"-"_s}, {u"B6"_s, 6},
                           {u"A7"_s, u"7"_s},         {u"B7"_s, 5}};
        QTest::newRow("tab, control and no-break space characters come back as they are")
            << false
            << ResultRows{{{u"\t"_s, u"3"_s}, true}, {{u"\u0001"_s, u"2"_s}, true}, {{u"\u00a0"_s, u"1"_s}, true}}
            << QJsonObject{{u"A1"_s, u"Character"_s}, {u"B1"_s, u"Count"_s}, {u"A2"_s, u"\t"_s},     {u"B2"_s, 3},
                           {u"A3"_s, u"\u0001"_s},    {u"B3"_s, 2},          {u"A4"_s, u"\u00a0"_s}, {u"B4"_s, 1}};
        QTest::newRow("characters beyond U+FFFF come back whole")
            << false << ResultRows{{{u"\U0001F600"_s, u"2"_s}, true}, {{u"\U00020000"_s, u"1"_s}, true}}
            << QJsonObject{{u"A1"_s, u"Character"_s},  {u"B1"_s, u"Count"_s}, {u"A2"_s, u"\U0001F600"_s}, {u"B2"_s, 2},
                           {u"A3"_s, u"\U00020000"_s}, {u"B3"_s, 1}};
        // With nothing checked only the title row is written.
        QTest::newRow("no row checked: only the titles")
            << false << ResultRows{{{u"e"_s, u"1"_s}, false}}
            << QJsonObject{{u"A1"_s, u"Character"_s}, {u"B1"_s, u"Count"_s}};
    }

    void theSheetHoldsTheTitlesAndTheCheckedRows()
    {
        QFETCH(bool, separate);
        QFETCH(ResultRows, rows);
        QFETCH(QJsonObject, cells);
        WindowOverFakes window(separate ? CountMode::SeparateCountsPerFile : CountMode::OneCountForAllFiles);
        fillList(window.form.resultsList(), rows);
        QList<int> pointers;
        // The pointer is recorded at every yield; all of them must be the hourglass, and it must
        // be back to the default once the export returns.
        window.ts.eventLoop.onYield = [&](int) { pointers << window.form.mousePointer(); };

        const WorkbookContents contents = exportAndRead(window);

        QCOMPARE(contents.cells, cells);
        // At least one yield must happen, or the hourglass check would pass with no values.
        QVERIFY(!pointers.isEmpty());
        QCOMPARE(pointers, QList<int>(pointers.size(), pointers::Hourglass));
        QCOMPARE(window.form.mousePointer(), pointers::Default);
        QCOMPARE(window.ts.messages.shown(), QStringList{});
    }

    // Rows sorted by a header's click, with columns added from the context menu.
    void theSheetTakesTheRowsAsShownWithTheAddedColumns()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(),
                 {{{u"t"_s, u"5"_s}, true}, {{u"e"_s, u"3"_s}, false}, {{u"a"_s, u"1"_s}, true}});
        // Sorting by character orders the rows a, e, t. Since e is unchecked, sheet row 3 stays
        // empty. The Code Points column from the menu follows Count as U+ and four hex digits.
        window.form.resultsContextMenu().entry(u"Sort by character"_s)->trigger();
        window.form.resultsContextMenu().entry(u"Code Points"_s)->trigger();

        const WorkbookContents contents = exportAndRead(window);

        QCOMPARE(contents.cells, (QJsonObject{{u"A1"_s, u"Character"_s},
                                              {u"B1"_s, u"Count"_s},
                                              {u"C1"_s, u"Code Points"_s},
                                              {u"A2"_s, u"a"_s},
                                              {u"B2"_s, 1},
                                              {u"C2"_s, u"U+0061"_s},
                                              {u"A4"_s, u"t"_s},
                                              {u"B4"_s, 5},
                                              {u"C4"_s, u"U+0074"_s}}));
    }

    void columnsAreFittedToTheirLongestText()
    {
        const QString longPath = u"/home/someone/documents/translations/chapter-eleven.txt"_s;
        WindowOverFakes window(CountMode::SeparateCountsPerFile);
        fillList(window.form.resultsList(), {{{longPath, u"e"_s, u"1234"_s}, true}, {{u"/a"_s, u"t"_s, u"5"_s}, true}});

        const WorkbookContents contents = exportAndRead(window);

        // Widths come back per column letter. The path column must be at least as long as the
        // path. Each other column must be narrower than the one before it and at least as wide as
        // its title: 9 letters for Character, 5 for Count.
        const double path = contents.widths.value(u"A"_s).toDouble();
        const double character = contents.widths.value(u"B"_s).toDouble();
        const double count = contents.widths.value(u"C"_s).toDouble();
        QVERIFY2(path >= static_cast<double>(longPath.size()), qPrintable(u"path column %1"_s.arg(path)));
        QVERIFY2(character >= 9 && character < path, qPrintable(u"character column %1"_s.arg(character)));
        QVERIFY2(count >= 5 && count < character, qPrintable(u"count column %1"_s.arg(count)));
    }

    // Without a spreadsheet program both messages appear with the application title. The export
    // stops before any yield, before opening anything and before the pointer changes.
    void withoutASpreadsheetProgramTheUserIsToldTwiceAndNothingElseHappens()
    {
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"1"_s}, true}});
        window.ts.spreadsheet.installed = false;

        window.saveExcelFile();

        QCOMPARE(window.ts.messages.shown(), (QStringList{NotInstalledAtAll, NotInstalledForThis}));
        QCOMPARE(window.ts.messages.requests().constFirst().title, window.form.applicationTitle());
        QCOMPARE(window.ts.messages.requests().constLast().title, window.form.applicationTitle());
        QCOMPARE(window.ts.spreadsheet.opened, QStringList{});
        QCOMPARE(window.ts.eventLoop.yields, 0);
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }

    void anEmptyListExportsNothingAndSaysNothing()
    {
        WindowOverFakes window;

        window.saveExcelFile();

        // An empty list still checks once for the program, then stops without a message.
        QCOMPARE(window.ts.spreadsheet.presenceTests, 1);
        QCOMPARE(window.ts.spreadsheet.opened, QStringList{});
        QCOMPARE(window.ts.messages.shown(), QStringList{});
        QCOMPARE(window.form.mousePointer(), pointers::Default);
    }

    void workbooksStayInTheCacheAndThoseOlderThanADayGoAtTheNextExport()
    {
        const QString folder = cacheHome_.path() + u"/glyphtally/workbooks"_s;
        QVERIFY(QDir().mkpath(folder));
        // Creates an empty file and sets its modification time ageSeconds into the past.
        const auto plant = [&](const QString& name, qint64 ageSeconds) {
            QFile file(folder + u'/' + name);
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
            return file.fileName();
        };
        // Two days and 23 hours old under the workbook naming, plus one two days old under another
        // name: only the old workbook may go, so removal needs both the naming and an age above a
        // day.
        const QString twoDaysOld = plant(u"Glyphtally-aaaaaa.xlsx"_s, 2 * 24 * 3600);
        const QString almostADayOld = plant(u"Glyphtally-bbbbbb.xlsx"_s, 23 * 3600);
        const QString notOurs = plant(u"budget.xlsx"_s, 2 * 24 * 3600);
        WindowOverFakes window;
        fillList(window.form.resultsList(), {{{u"e"_s, u"1"_s}, true}});

        // The second export runs the cleanup after the first workbook exists, and that new
        // workbook must survive it.
        window.saveExcelFile();
        window.saveExcelFile();

        const QStringList opened = window.ts.spreadsheet.opened;
        QCOMPARE(opened.size(), 2);
        for (const QString& workbook : opened) {
            QCOMPARE(QFileInfo(workbook).absolutePath(), folder);
            QVERIFY2(QFile::exists(workbook), qPrintable(workbook));
            QFile::remove(workbook);
        }
        QVERIFY(!QFile::exists(twoDaysOld));
        QVERIFY(QFile::exists(almostADayOld));
        QVERIFY(QFile::exists(notOurs));
        // The workbook folder itself must be open to the owner and user only, with execute so it
        // can be entered.
        QCOMPARE(QFile::permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ExeUser);
    }

    void aProgramThatWillNotStartIsReportedAndItsWorkbookRemoved()
    {
        TestServices ts;
        UnstartableProgram program;
        const Services fake = ts.services();
        // A MainWindow is built from the fake services with only the spreadsheet program swapped.
        MainWindow form(Services{fake.messages, fake.inputBox, fake.fileDialogs, fake.folderBrowser, fake.clipboard,
                                 fake.shell, fake.eventLoop, fake.settings, fake.fileSystem, program,
                                 fake.makeDocumentReader, fake.random, fake.endProgram, fake.programFolder});
        form.startUp();
        // Messages raised by startUp are cleared, so only the export's error is compared.
        ts.messages.clear();
        fillList(form.resultsList(), {{{u"e"_s, u"1"_s}, true}});

        // Clicking the real button runs its handler, whose failure is shown as an error box naming
        // that handler.
        findControl<QPushButton>(form, u"PushButton3"_s)->click();

        QCOMPARE(ts.messages.shown(),
                 QStringList{errorBoxText(u"PushButton3_Click"_s, Failure::cannotCreateObject(), 186)});
        QCOMPARE(form.mousePointer(), pointers::Default);
        // The program was offered a path, and that workbook was deleted after the failure.
        QVERIFY(!program.offered.isEmpty());
        QVERIFY(!QFile::exists(program.offered));
    }
};

QTEST_MAIN(SaveExcelFileTest)
#include "tst_saveexcelfile.moc"
