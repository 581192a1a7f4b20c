#pragma once

#include "app/Form1.h"
#include "fakes/TestServices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace glyphtally::test {

// Writes a fixture file and gives its path back; a fixture that cannot be written ends the test.
QString writeFixture(const QString& path, const QByteArray& bytes);

// The real window over the scripted fakes, reading documents with the program's own reader
// and its input files from a folder of its own.
struct FaultWindow
{
    FaultWindow();

    // A file with these bytes in the window's folder; listFile also appends it to the file list.
    QString makeFile(const QString& name, const QByteArray& bytes);
    QString listFile(const QString& name, const QByteArray& bytes);

    void selectSeparateCounts();
    void selectOneCount();

    // Each results row as its cells joined by "|".
    QStringList rows();
    // Nothing left over from a run or a save: arrow pointer, count-run flag clear, bar reset.
    bool isIdle();

    TestServices ts;
    QTemporaryDir folder;
    Form1 form{ts.services()};
};

} // namespace glyphtally::test
