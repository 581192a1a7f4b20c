/*
 * Drives the real main window over the test fakes. Fixture files are written into a temporary
 * folder, and buttons and options are found by object name and clicked. The file list and results
 * list are read back as strings. The two count buttons go through clickAndAwaitRun, which spins an
 * event loop until the window says the run has ended, so a test can check results right after the
 * call.
 */
#include "WindowOverFakes.h"

#include "documents/NativeDocumentReader.h"
#include "platform/CodePageSettings.h"
#include "platform/Failure.h"
#include "window/ErrorReportBox.h"
#include "window/ListViewWidget.h"

#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace glyphtally {

QString writeFixture(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write is handled like a failed open, so a test never reads a half-written fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

QString errorBoxText(const QString& handler, const Failure& failure, int label)
{
    // The location is the fixed prefix, the handler name and one trailing space, the same form the
    // fault tests compare shown boxes against.
    return ErrorReportBox::compose(failure.description(), u"in Ostrevan2021/08/31.Form1."_s + handler + u' ', label);
}

QWidget* findControl(const QWidget& window, const QString& objectName)
{
    auto* control = window.findChild<QWidget*>(objectName);
    if (!control)
        qFatal("the window has no control %s", qPrintable(objectName));
    return control;
}

WindowOverFakes::WindowOverFakes(NotStarted)
{
    // The factory reads ts.settings on each call, so a code page the window stores in settings
    // applies to the next document it reads.
    ts.makeDocumentReader = [this]() -> std::unique_ptr<DocumentReader> {
        return std::make_unique<NativeDocumentReader>(configuredEightBitCodePage(ts.settings));
    };
}

WindowOverFakes::WindowOverFakes(CountMode mode) : WindowOverFakes(NotStarted{})
{
    form.startUp();
    if (mode == CountMode::SeparateCountsPerFile)
        selectSeparateCounts();
    // Messages from start-up and from choosing the count mode are dropped, so a test's checks of
    // shown() begin with its own actions.
    ts.messages.clear();
}

void WindowOverFakes::click(const QString& buttonName)
{
    control<QPushButton>(buttonName)->click();
}

void WindowOverFakes::addFiles()
{
    click(u"PushButton1"_s);
}
void WindowOverFakes::copyToClipboard()
{
    click(u"PushButton2"_s);
}
void WindowOverFakes::saveExcelFile()
{
    click(u"PushButton3"_s);
}
void WindowOverFakes::countTextFiles()
{
    clickAndAwaitRun(u"PushButton4"_s);
}
void WindowOverFakes::addFolderTree()
{
    click(u"PushButton5"_s);
}
void WindowOverFakes::saveTextFile()
{
    click(u"PushButton6"_s);
}
void WindowOverFakes::countWordDocuments()
{
    clickAndAwaitRun(u"PushButton7"_s);
}

void WindowOverFakes::clickAndAwaitRun(const QString& buttonName)
{
    // This is checked before the click: a click during a run starts no new run, so there is
    // nothing to wait for.
    const bool starts = !form.countRunFlag();
    click(buttonName);
    if (starts)
        awaitCountRun();
}

void WindowOverFakes::awaitCountRun()
{
    if (!form.isCounting())
        return;
    // A nested event loop keeps the window's queued work flowing while the timer polls every
    // millisecond. The loop quits at the first poll that finds isCounting() false.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!form.isCounting())
            loop.quit();
    });
    poll.start(1);
    // Only a hang guard: a run of a test's few files ends in well under a second.
    QTimer::singleShot(std::chrono::minutes(4), &loop, [] { qFatal("the count run did not end"); });
    loop.exec();
}
void WindowOverFakes::clearFileList()
{
    click(u"PushButton8"_s);
}
void WindowOverFakes::clearResults()
{
    click(u"PushButton9"_s);
}
void WindowOverFakes::loadSampleFiles()
{
    click(u"PushButton10"_s);
}

void WindowOverFakes::selectSeparateCounts()
{
    control<QRadioButton>(u"Option1"_s)->setChecked(true);
}
void WindowOverFakes::selectOneCount()
{
    control<QRadioButton>(u"Option2"_s)->setChecked(true);
}

ListViewWidget* WindowOverFakes::fileListView() const
{
    return control<ListViewWidget>(u"ListView1"_s);
}
ListViewWidget* WindowOverFakes::resultsView() const
{
    return control<ListViewWidget>(u"ListView2"_s);
}

QString WindowOverFakes::makeFile(const QString& name, const QByteArray& bytes)
{
    return writeFixture(folder.filePath(name), bytes);
}

QString WindowOverFakes::listFile(const QString& name, const QByteArray& bytes)
{
    const QString path = makeFile(name, bytes);
    form.fileList().addItem(path);
    return path;
}

QStringList WindowOverFakes::entries()
{
    return form.fileList().itemTexts();
}

QStringList WindowOverFakes::rows()
{
    QStringList result;
    const ListViewModel& list = form.resultsList();
    // Items are numbered from 1, so n runs up to itemCount() inclusive; a row with cells "a" and
    // "2" becomes "a|2".
    for (int n = 1; n <= list.itemCount(); ++n)
        result << list.cells(n).join(u'|');
    return result;
}

bool WindowOverFakes::isIdle()
{
    return !form.countRunFlag() && form.mousePointer() == pointers::Default &&
           form.progressBar().progressValue() == 0 && form.progressBar().caption() == u"Progress Bar"_s;
}

} // namespace glyphtally
