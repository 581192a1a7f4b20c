#include "IniSettingsStore.h"

#include "platform/Failure.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {
const QString Organisation = u"Marlowind"_s;
const QString Section = u"Glyphtally"_s;
} // namespace

QString IniSettingsStore::read(const QString& key, const QString& defaultValue)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Organisation);
    return settings.value(Section + u'/' + key, defaultValue).toString();
}

void IniSettingsStore::write(const QString& key, const QString& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Organisation);
    settings.setValue(Section + u'/' + key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Failure(errors::PermissionDenied, u"Permission denied"_s);
}

} // namespace glyphtally
