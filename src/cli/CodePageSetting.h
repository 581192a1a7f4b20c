#pragma once

#include "platform/seams/SettingsStore.h"

#include <QString>

#include <optional>

namespace glyphtally {

// The settings of the window, with the code page named on the command line in front.
class CodePageSetting final : public SettingsStore
{
public:
    CodePageSetting(SettingsStore& settings, std::optional<QString> codePage);
    QString read(const QString& key, const QString& defaultValue) override;
    void write(const QString& key, const QString& value) override;

private:
    SettingsStore& settings_;
    std::optional<QString> codePage_;
};

} // namespace glyphtally
