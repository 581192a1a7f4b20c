#pragma once

#include "platform/Failure.h"

#include <QString>

namespace glyphtally::documentfailures {

// The number for a document whose content cannot be read or is refused.
inline constexpr int UnreadableDocument = 4198;

// A size as a person reads it: "256 MiB", or bytes when not whole mebibytes.
QString sizeText(qint64 bytes);

Failure damaged(const QString& what);
Failure refused(const QString& why);
Failure encrypted();
Failure earlyWord();
Failure tooMuchText(qint64 maxTextBytes);

} // namespace glyphtally::documentfailures
