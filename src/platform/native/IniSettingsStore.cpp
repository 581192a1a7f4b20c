#include "IniSettingsStore.h"

#include "platform/Failure.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {
const QString Organisation = u"Marlowind"_s;
const QString Section = u"Glyphtally"_s;

// Writes one value through to the file; the status tells whether that worked.
bool writeThrough(const QString& key, const QString& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Organisation);
    settings.setValue(Section + u'/' + key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
} // namespace

QString IniSettingsStore::read(const QString& key, const QString& defaultValue)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Organisation);
    return settings.value(Section + u'/' + key, defaultValue).toString();
}

void IniSettingsStore::write(const QString& key, const QString& value)
{
    // A file that was not INI is replaced by the first write, yet that write's status still
    // tells of the failed read; a second write, to the file now readable, tells the truth.
    if (!writeThrough(key, value) && !writeThrough(key, value))
        throw Failure(errors::PermissionDenied, u"Permission denied"_s);
}

QString IniSettingsStore::fileName()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, Organisation).fileName();
}

} // namespace glyphtally
