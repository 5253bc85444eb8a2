/*
 * Converts RemoteSettings to and from text values in the settings store. Each key is read on its
 * own with its own default, so one bad value does not disturb the others.
 */
#include "remote/remotesettings.h"

#include "settings/settingsstore.h"

namespace tellora {

namespace {

using namespace remotesettingkeys;

// The comparison is case-sensitive after trimming: "True" or "yes" gives the fallback, just as a
// missing value does.
bool readFlag(const SettingsStore &store, const char *key, bool fallback)
{
    const QString text = store.read(QLatin1String(kSection), QLatin1String(key)).trimmed();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

// Parsed as an int and checked before narrowing, because 70000 cast straight to quint16 would turn
// into 4464. Zero is rejected too, since RemoteServer::listen() takes it as a request for any free
// port.
quint16 readPort(const SettingsStore &store, const char *key, quint16 fallback)
{
    bool ok = false;
    const int value = store.read(QLatin1String(kSection), QLatin1String(key)).trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 65535 ? quint16(value) : fallback;
}

void writeFlag(SettingsStore &store, const char *key, bool value)
{
    store.write(QLatin1String(kSection), QLatin1String(key),
                value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

RemoteSettings readRemoteSettings(const SettingsStore &store)
{
    RemoteSettings settings;
    settings.enabled = readFlag(store, kEnabled, false);
    settings.network = readFlag(store, kNetwork, false);
    settings.port = readPort(store, kPort, RemoteSettings::kDefaultPort);
    settings.osc = readFlag(store, kOsc, false);
    settings.oscPort = readPort(store, kOscPort, RemoteSettings::kDefaultOscPort);
    settings.clicker = readFlag(store, kClicker, false);
    return settings;
}

// Writes every field, defaults included. A new field needs a line here and one in
// readRemoteSettings() with the same key.
void writeRemoteSettings(SettingsStore &store, const RemoteSettings &settings)
{
    writeFlag(store, kEnabled, settings.enabled);
    writeFlag(store, kNetwork, settings.network);
    store.write(QLatin1String(kSection), QLatin1String(kPort), QString::number(settings.port));
    writeFlag(store, kOsc, settings.osc);
    store.write(QLatin1String(kSection), QLatin1String(kOscPort), QString::number(settings.oscPort));
    writeFlag(store, kClicker, settings.clicker);
}

} // namespace tellora
