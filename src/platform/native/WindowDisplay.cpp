#include "WindowDisplay.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

// The value of a Qt option among the arguments (Qt reads one dash or two), or empty.
QString qtOption(const QStringList& arguments, const QString& name)
{
    QString value;
    for (qsizetype k = 0; k + 1 < arguments.size(); ++k) {
        if (arguments[k] == u"--"_s)
            break;
        if (arguments[k] == u'-' + name || arguments[k] == u"--"_s + name)
            value = arguments[k + 1];
    }
    return value;
}

// Qt tries the platforms of a list ("wayland;xcb"), each perhaps with options after ':'.
bool namesPlatformWithoutDisplay(const QString& platforms)
{
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name != u"xcb"_s && !name.startsWith(u"wayland"_s))
            return true;
    }
    return false;
}

} // namespace

bool windowHasDisplay(const QStringList& arguments)
{
    const QString platform = qtOption(arguments, u"platform"_s);
    if (namesPlatformWithoutDisplay(platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform))
        return true;
    return !qEnvironmentVariable("DISPLAY").isEmpty() || !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty() ||
           !qtOption(arguments, u"display"_s).isEmpty();
}

} // namespace glyphtally
