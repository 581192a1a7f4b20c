#pragma once

#include <QString>

namespace glyphtally {

// Per-user text values addressed by application "Marlowind", section "Glyphtally" and a key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString& key, const QString& defaultValue) = 0;
    // Stored at once; throws Failure when the store cannot be written.
    virtual void write(const QString& key, const QString& value) = 0;
};

} // namespace glyphtally
