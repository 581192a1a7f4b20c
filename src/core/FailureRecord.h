#pragma once

#include <QString>

namespace glyphtally {

// A failure as data: the classic number (0 where none is known), its text, and the file it
// concerns, if any.
struct FailureRecord
{
    int number = 0;
    QString description;
    QString file;
};

// The failure being handled, as a record about file.
FailureRecord currentFailure(const QString& file);

} // namespace glyphtally
