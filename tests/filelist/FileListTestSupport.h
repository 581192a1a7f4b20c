#pragma once

#include "fakes/TestServices.h"
#include "fakes/WindowOverFakes.h"
#include "window/Services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace glyphtally {

class SettingsStore;

// A config home of the test's own for the real settings store, so that no run sees
// another's values. Made before anything reads the store.
struct OwnConfigHome
{
    QTemporaryDir folder;
    OwnConfigHome();
    QString iniFile() const;
};

// Creates each file (with its folders) below root; a name may hold sub-folders.
void makeFiles(const QString& root, const QStringList& relativePaths, const QByteArray& content = "x");

// Makes the file read-only for its owner (the attribute bit 1).
void makeReadOnly(const QString& path);

// The test's fakes with another settings store, such as the real INI store.
Services servicesWith(TestServices& fakes, SettingsStore& settings);

// Each relative path prefixed with root and the native separator.
QStringList under(const QString& root, const QStringList& relativePaths);

} // namespace glyphtally
