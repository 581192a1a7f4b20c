/*
 * Sets up the window over the test fakes. The constructor installs a reader factory that makes a
 * native reader for each document in the code page configured at that moment, then runs Form_Load,
 * then drops start-up messages. The helpers write fixture files into the window's temporary
 * folder, set the count-mode options directly and read the results back.
 */
#include "FaultWindow.h"

#include "core/CodePageSettings.h"
#include "documents/NativeDocumentReader.h"

#include <QFile>
#include <QRadioButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace glyphtally::test {

FaultWindow::FaultWindow()
{
    // As the program makes its reader: anew for each document, in the configured code page.
    ts.makeDocumentReader = [this]() -> std::unique_ptr<DocumentReader> {
        return std::make_unique<NativeDocumentReader>(configuredEightBitCodePage(ts.settings));
    };
    form.Form_Load();
    ts.messages.clear();
}

QString writeFixture(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

QString FaultWindow::makeFile(const QString& name, const QByteArray& bytes)
{
    return writeFixture(folder.filePath(name), bytes);
}

QString FaultWindow::listFile(const QString& name, const QByteArray& bytes)
{
    const QString path = makeFile(name, bytes);
    form.fileList().addItem(path);
    return path;
}

void FaultWindow::selectSeparateCounts()
{
    form.Option1->setChecked(true);
}
void FaultWindow::selectOneCount()
{
    form.Option2->setChecked(true);
}

QStringList FaultWindow::rows()
{
    QStringList result;
    const ListViewModel& list = form.resultsList();
    for (int n = 1; n <= list.itemCount(); ++n)
        result << (QStringList{list.item(n).text} + list.item(n).subItems).join(u'|');
    return result;
}

bool FaultWindow::isIdle()
{
    return !form.countRunFlag() && form.mousePointer() == pointers::Default &&
           form.progressBar().progressValue() == 0 && form.progressBar().caption() == u"Progress Bar"_s;
}

} // namespace glyphtally::test
