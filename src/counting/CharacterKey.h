#pragma once

#include <QStringView>

#include <optional>

namespace glyphtally {

// The one character a results row's key holds: a single code unit (a lone surrogate
// included), or the surrogate pair of a character beyond U+FFFF. None for "SPC", "-1" or
// any other text.
inline std::optional<char32_t> characterOfKey(QStringView key)
{
    if (key.size() == 1)
        return key.front().unicode();
    if (key.size() == 2 && key[0].isHighSurrogate() && key[1].isLowSurrogate())
        return QChar::surrogateToUcs4(key[0], key[1]);
    return std::nullopt;
}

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
