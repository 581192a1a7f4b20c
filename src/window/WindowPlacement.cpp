/*
 * Reads and writes the window's last placement in the settings and works out where the window
 * opens next. The writer leaves the geometry untouched for a maximized window, so a later read
 * still finds the last normal frame, which openingPlacement then fits to the screen.
 */
#include "WindowPlacement.h"

#include "platform/seams/SettingsStore.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr std::array<const char16_t*, 4> GeometryKeys{u"WindowLeft", u"WindowTop", u"WindowWidth", u"WindowHeight"};
constexpr char16_t MaximizedKey[] = u"WindowMaximized";

} // namespace

std::optional<WindowPlacement> rememberedPlacement(SettingsStore& settings)
{
    std::array<int, GeometryKeys.size()> values{};
    for (std::size_t k = 0; k < GeometryKeys.size(); ++k) {
        bool ok = false;
        // A key that is missing or not a whole number ends the read with no placement, even when
        // the other keys are good.
        values[k] = settings.read(QString::fromUtf16(GeometryKeys[k]), {}).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return WindowPlacement{QRect(values[0], values[1], values[2], values[3]),
                           settings.read(QString::fromUtf16(MaximizedKey), {}) == u"True"_s};
}

void rememberPlacement(SettingsStore& settings, const WindowPlacement& placement)
{
    if (!placement.maximized) {
        const QRect& g = placement.geometry;
        const std::array<int, GeometryKeys.size()> values{g.x(), g.y(), g.width(), g.height()};
        for (std::size_t k = 0; k < GeometryKeys.size(); ++k)
            settings.write(QString::fromUtf16(GeometryKeys[k]), QString::number(values[k]));
    }
    settings.write(QString::fromUtf16(MaximizedKey), placement.maximized ? u"True"_s : u"False"_s);
}

WindowPlacement openingPlacement(const std::optional<WindowPlacement>& remembered, QSize designedSize, QRect available)
{
    // On a free area of 0, 0, 1920 x 1080 the centre is (959, 539), so an 800 x 600 design opens
    // at (559, 239).
    const QRect centred(available.center() - QPoint(designedSize.width() / 2, designedSize.height() / 2), designedSize);
    if (!remembered)
        return {centred, false};
    // The remembered size grows to the design and shrinks to the screen, but never below the
    // design: 500 x 2000 with an 800 x 600 design on a 1920 x 1080 screen gives 800 x 1080.
    const QSize size =
        remembered->geometry.size().expandedTo(designedSize).boundedTo(available.size().expandedTo(designedSize));
    QRect geometry(remembered->geometry.topLeft(), size);
    // Onto the screen, the top left first where the window is larger than the screen.
    geometry.moveLeft(std::max(available.left(), std::min(geometry.left(), available.right() + 1 - size.width())));
    geometry.moveTop(std::max(available.top(), std::min(geometry.top(), available.bottom() + 1 - size.height())));
    return {geometry, remembered->maximized};
}

} // namespace glyphtally
