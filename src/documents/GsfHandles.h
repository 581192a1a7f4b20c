#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "documents/Gsf.h"

#include <memory>

namespace glyphtally {

struct GObjectUnref
{
    void operator()(void* object) const { g_object_unref(object); }
};
using InputHandle = std::unique_ptr<GsfInput, GObjectUnref>;
using InfileHandle = std::unique_ptr<GsfInfile, GObjectUnref>;

// libgsf keeps global type registrations; set them up once per process.
void ensureGsfInitialised();

// While one lives, libgsf's complaints about the file this thread reads stay off standard
// error: the reader reports damage itself.
class GsfLogSilenced
{
public:
    GsfLogSilenced();
    ~GsfLogSilenced();
    Q_DISABLE_COPY_MOVE(GsfLogSilenced)
};

// A container reader (gsf_infile_msole_new, gsf_infile_zip_new) opened on input; a
// failure to open it says that its container, named by what, is damaged.
InfileHandle openContainer(GsfInfile* (*open)(GsfInput*, GError**), GsfInput* input, const QString& what);

// The child named name, or null. Names in compound files and package part names are
// matched regardless of case.
InputHandle childByName(GsfInfile* parent, QStringView name);

// length bytes from offset of input; the damage is described by what when the range
// does not lie inside the input or cannot be read.
QByteArray readRange(GsfInput* input, qint64 offset, qint64 length, const QString& what);

} // namespace glyphtally
