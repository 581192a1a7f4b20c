#pragma once

#include "platform/Failure.h"

#include <QStringView>
#include <QtGlobal>

#include "documents/Gsf.h"

namespace glyphtally {

// The size the compound file's own directory declares for the stream named name
// (matched regardless of case), or -1 when the directory holds no such stream. Read
// from the file itself: libgsf leaves out, without a word, an entry whose size cannot be
// right.
qint64 declaredStreamSize(GsfInput* compoundFile, QStringView name);

// The failure for a stream that libgsf does not give: damaged, naming the stream the
// directory declares larger than the whole file when there is one (libgsf drops it, and
// may drop its neighbours in the directory's tree with it), or saying that the stream's
// chain is broken when the directory lists it.
Failure missingStream(GsfInput* compoundFile, QStringView name);

} // namespace glyphtally
