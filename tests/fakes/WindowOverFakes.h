#pragma once

#include "TestServices.h"
#include "window/ListViewModel.h"
#include "window/ListViewWidget.h"
#include "window/MainWindow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

namespace glyphtally {

class Failure;

// Writes a fixture file and gives its path back; a fixture that cannot be written ends the test.
QString writeFixture(const QString& path, const QByteArray& bytes);

// The error box's text for a failure at a step of a window handler, named as the box names
// it ("PushButton6_Click").
QString errorBoxText(const QString& handler, const Failure& failure, int label);

// The control of the window with this object name; a missing one ends the test.
QWidget* findControl(const QWidget& window, const QString& objectName);
template <typename Control> Control* findControl(const QWidget& window, const QString& objectName)
{
    auto* control = qobject_cast<Control*>(findControl(window, objectName));
    if (!control)
        qFatal("the control %s is not of the type asked for", qPrintable(objectName));
    return control;
}

// The real window over the scripted fakes, after its start-up, with a folder of its own for
// input files. Documents are read with the program's own reader, made anew for each one in
// the configured code page, unless a test scripts ts.makeDocumentReader. It is driven
// through its controls, found by their object names as a person's session finds them by
// their captions: each action below clicks the button of that caption.
class WindowOverFakes
{
public:
    explicit WindowOverFakes(CountMode mode = CountMode::OneCountForAllFiles);
    // A window the test starts itself (form.startUp()), once its program folder is ready.
    struct NotStarted
    {
    };
    explicit WindowOverFakes(NotStarted);

    // "Add Text Or Word Doc File(s)" and the other buttons, by what they do.
    void addFiles();           // PushButton1
    void copyToClipboard();    // PushButton2
    void saveExcelFile();      // PushButton3
    void countTextFiles();     // PushButton4, and waits for the run
    void addFolderTree();      // PushButton5
    void saveTextFile();       // PushButton6
    void countWordDocuments(); // PushButton7, and waits for the run
    void clearFileList();      // PushButton8
    void clearResults();       // PushButton9
    void loadSampleFiles();    // PushButton10
    void click(const QString& buttonName);
    // Returns once the run a click started has ended and all it told is shown; a click while a
    // run goes on starts none.
    void awaitCountRun();

    void selectSeparateCounts(); // Option1
    void selectOneCount();       // Option2

    ListViewWidget* fileListView() const; // ListView1
    ListViewWidget* resultsView() const;  // ListView2
    template <typename Control> Control* control(const QString& objectName) const
    {
        return findControl<Control>(form, objectName);
    }

    // A file with these bytes in the window's folder; listFile also appends it to the file list.
    QString makeFile(const QString& name, const QByteArray& bytes);
    QString listFile(const QString& name, const QByteArray& bytes);

    // The file list's texts, and each results row as its cells joined by "|".
    QStringList entries();
    QStringList rows();
    // Nothing left over from a run or a save: arrow pointer, count-run flag clear, bar reset.
    bool isIdle();

    TestServices ts;
    QTemporaryDir folder;
    MainWindow form{ts.services()};

private:
    void clickAndAwaitRun(const QString& buttonName);
};

} // namespace glyphtally
