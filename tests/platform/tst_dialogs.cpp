// The Qt dialogs as a person sees them: message boxes wide enough for their title, and
// file dialogs whose filters read as written and list what a Windows listing would.

#include "platform/widgets/QtDialogs.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace glyphtally;

namespace {

// The title shared by the message requests, all except the long-title row.
const QString Title = u"Glyphtally"_s;
// Three label and pattern pairs in the classic pipe form; the labels are what the dialog must
// show.
const QString OpenFilter = u"Text Files (*.txt)|*.txt|Word Documents (*.doc)|*.doc|All Files (*.*)|*.*|"_s;

// Measures the title in the system title font made bold; the test adds room for the title bar's
// icon and buttons to this width.
int titleTextWidth(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

// The names a dialog lists in its current folder that can be chosen, sorted.
QStringList listedNames(QFileDialog& dialog)
{
    // The view shows the proxy, so the folder's index from the QFileSystemModel must be mapped
    // into the proxy before its rows can be counted.
    QAbstractProxyModel* listing = dialog.proxyModel();
    const auto* files = static_cast<const QFileSystemModel*>(listing->sourceModel());
    const QModelIndex folder = listing->mapFromSource(files->index(dialog.directory().absolutePath()));
    QStringList names;
    for (int row = 0; row < listing->rowCount(folder); ++row) {
        const QModelIndex item = listing->index(row, 0, folder);
        // Only enabled items count, since a name that fails the filter may stay in the model but
        // be shown disabled.
        if (item.flags() & Qt::ItemIsEnabled)
            names << item.data().toString();
    }
    // Sorting makes the result independent of the order the model happens to list in.
    names.sort();
    return names;
}

} // namespace

// Uses real Qt dialogs, made through makeMessageBox and makeFileDialog, shown on screen where the
// test needs a layout.
class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxesAreWideEnoughForTheirTitle_data()
    {
        QTest::addColumn<MessageRequest>("request");
        QTest::newRow("Done.") << MessageRequest{u"Done."_s, Title};
        QTest::newRow("No files added.") << MessageRequest{u"No files added."_s, Title};
        QTest::newRow("a question") << MessageRequest{u"Sure?"_s, Title, MessageButtons::YesNo};
        QTest::newRow("a warning") << MessageRequest{u"Oh."_s, Title, MessageButtons::Ok, MessageIcon::Exclamation};
        QTest::newRow("a long title") << MessageRequest{u"Done."_s, u"Glyphtally - a title far longer than the text"_s};
    }

    void messageBoxesAreWideEnoughForTheirTitle()
    {
        QFETCH(MessageRequest, request);
        const std::unique_ptr<QMessageBox> box = makeMessageBox(nullptr, request);
        box->show();
        // The width is read only once the window is exposed, after layout has settled.
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));

        QCOMPARE(box->windowTitle(), request.title);
        // Beside the title, a title bar holds an icon and three buttons of at least 25 pixels.
        const int needed = titleTextWidth(request.title) + 100;
        QVERIFY2(box->width() >= needed, qPrintable(u"box %1 wide, title needs %2"_s.arg(box->width()).arg(needed)));
    }

    void theFiltersReadAsWritten()
    {
        const QStringList labels{u"Text Files (*.txt)"_s, u"Word Documents (*.doc)"_s, u"All Files (*.*)"_s};
        const std::unique_ptr<QFileDialog> dialog =
            makeFileDialog(nullptr, {{}, u"Add"_s, OpenFilter}, FileDialogMode::Open);
        QCOMPARE(dialog->nameFilters(), labels);
        // Found by object name; the QVERIFY fails if the dialog has no filter combo of that name.
        auto* choices = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s);
        QVERIFY(choices);
        QStringList shown;
        for (int i = 0; i < choices->count(); ++i)
            shown << choices->itemText(i);
        QCOMPARE(shown, labels);

        const std::unique_ptr<QFileDialog> saveDialog = makeFileDialog(
            nullptr, {{}, u"Save"_s, u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"_s}, FileDialogMode::Save);
        QCOMPARE(saveDialog->nameFilters(), (QStringList{u"Text Files (*.txt)"_s, u"All Files (*.*)"_s}));
        // A save dialog must not ask about overwriting itself, which leaves that question to its
        // caller.
        QVERIFY(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void theListingsColumnsFitTheirTexts()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(u"a file with a long name.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A large file gives the size column a long text that the column must fit.
        file.write(QByteArray(123456, 'x'));
        file.close();
        const std::unique_ptr<QFileDialog> dialog =
            makeFileDialog(nullptr, {{}, u"Add"_s, OpenFilter}, FileDialogMode::Open);
        dialog->setDirectory(folder.path());
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* listing = dialog->findChild<QTreeView*>(u"treeView"_s);
        QVERIFY(listing);
        // QTRY waits because the file system model fills in the listing after the dialog appears.
        QTRY_COMPARE(listing->model()->rowCount(listing->rootIndex()), 1);
        const QModelIndex row = listing->model()->index(0, 0, listing->rootIndex());
        // Column 0, the name, is skipped; each other column must be at least as wide as its text
        // for the one file, and QTRY allows for widths adjusted after the rows arrive.
        for (int column = 1; column < listing->header()->count(); ++column) {
            const QString text = listing->model()->index(0, column, listing->rootIndex()).data().toString();
            QTRY_VERIFY2(listing->header()->sectionSize(column) >= listing->fontMetrics().horizontalAdvance(text),
                         qPrintable(text));
        }
        QVERIFY(row.isValid());
    }

    void eachFilterListsWhatAWindowsListingWould_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("Text Files") << 0 << QStringList{u"a.txt"_s, u"sub"_s};
        // A three-letter extension also matches longer ones beginning with it, ignoring case, but
        // not .dotx or .text; the folder is listed under every filter.
        QTest::newRow("Word Documents: longer extensions beginning with doc too")
            << 1 << QStringList{u"a.DOCM"_s, u"a.doc"_s, u"a.docx"_s, u"sub"_s};
        QTest::newRow("All Files: names without a dot too")
            << 2 << QStringList{u"README"_s, u"a.DOCM"_s, u"a.doc"_s, u"a.docx"_s,
                                u"a.dotx"_s, u"a.text"_s, u"a.txt"_s, u"sub"_s};
    }

    void eachFilterListsWhatAWindowsListingWould()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, listed);
        QTemporaryDir folder;
        for (const QString& name :
             {u"a.doc"_s, u"a.docx"_s, u"a.DOCM"_s, u"a.dotx"_s, u"a.txt"_s, u"README"_s, u"a.text"_s}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir(u"sub"_s));

        const std::unique_ptr<QFileDialog> dialog =
            makeFileDialog(nullptr, {folder.path() + u'/', u"Add"_s, OpenFilter}, FileDialogMode::Open);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Chosen the way a person does, from the list of filters.
        auto* choices = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s);
        QVERIFY(choices);
        // Moving down from the first filter picks the choice by its index, as the combo's items
        // are in filter order.
        for (int i = 0; i < choice; ++i)
            QTest::keyClick(choices, Qt::Key_Down);
        // Confirms that the combo change reached the dialog before the listing is compared.
        QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters().at(choice));

        // QTRY because the listing is updated after the filter changes.
        QTRY_COMPARE(listedNames(*dialog), listed);
    }
};

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
