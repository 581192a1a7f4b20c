#pragma once

#include <QStringView>

namespace glyphtally {

// The length of a text in characters: a surrogate pair counts once.
inline qsizetype characterLength(QStringView text)
{
    qsizetype length = text.size();
    for (qsizetype k = 1; k < text.size(); ++k) {
        if (text[k].isLowSurrogate() && text[k - 1].isHighSurrogate())
            --length;
    }
    return length;
}

} // namespace glyphtally
