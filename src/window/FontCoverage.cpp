#include "FontCoverage.h"

#include "platform/UnicodeProperties.h"

namespace glyphtally {

namespace {

// Coverage does not depend on the size; any size loads the character map.
constexpr qreal AnyPixelSize = 12;

} // namespace

std::shared_ptr<const FontCoverage> FontCoverage::load(const QString& path)
{
    QRawFont font(path, AnyPixelSize);
    if (!font.isValid())
        return nullptr;
    return std::shared_ptr<const FontCoverage>(new FontCoverage(path, std::move(font)));
}

bool FontCoverage::covers(char32_t character) const
{
    return isDefaultIgnorable(character) || font_.supportsCharacter(static_cast<uint>(character));
}

} // namespace glyphtally
