#pragma once

#include <QString>

namespace glyphtally {

// A failure as data: the classic number (0 where none is known), its text, and the file it
// concerns, if any. Failures travel so until a front end shows them.
struct FailureRecord
{
    int number = 0;
    QString description;
    QString file;
};

// The failure being handled, as a record about file. Call only while handling one.
FailureRecord currentFailure(const QString& file);

// The description of the failure being handled, whatever its type.
QString describeCurrentFailure();

} // namespace glyphtally
