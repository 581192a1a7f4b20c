/*
 * Wraps another settings store: a read of CodePage returns the command-line code page when one was
 * given, and every other read goes to the wrapped store.
 */
#include "CodePageSetting.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

CodePageSetting::CodePageSetting(SettingsStore& settings, std::optional<QString> codePage)
    : settings_(settings), codePage_(std::move(codePage))
{}

QString CodePageSetting::read(const QString& key, const QString& defaultValue)
{
    if (key == u"CodePage"_s && codePage_)
        return *codePage_;
    return settings_.read(key, defaultValue);
}

void CodePageSetting::write(const QString& key, const QString& value)
{
    // Writes are passed straight on, so a CodePage written here reaches the wrapped store while
    // reads keep returning the override.
    settings_.write(key, value);
}

} // namespace glyphtally
