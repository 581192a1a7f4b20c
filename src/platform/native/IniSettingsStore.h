#pragma once

#include "platform/seams/SettingsStore.h"

namespace glyphtally {

// $XDG_CONFIG_HOME/Marlowind.ini, group "Glyphtally"; every write goes to disk at once
// because the program may end at any moment.
class IniSettingsStore final : public SettingsStore
{
public:
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;

    // Where the settings are kept, to name in a message about one of them.
    static QString fileName();
};

} // namespace glyphtally
