#pragma once

#include <QString>

namespace tellora {

class SettingsStore;

// The remote's choices, kept in the settings file's own [Remote] section.
struct RemoteSettings {
    static constexpr quint16 kDefaultPort = 8765;
    static constexpr quint16 kDefaultOscPort = 8766;

    bool enabled = false;
    bool network = false; // "other devices on this network"; else this computer only
    quint16 port = kDefaultPort;
    bool osc = false;
    quint16 oscPort = kDefaultOscPort;
    bool clicker = false;

    bool operator==(const RemoteSettings &) const = default;
};

namespace remotesettingkeys {
inline constexpr char kSection[] = "Remote";
inline constexpr char kEnabled[] = "Enabled";
inline constexpr char kNetwork[] = "OtherDevices";
inline constexpr char kPort[] = "Port";
inline constexpr char kOsc[] = "Osc";
inline constexpr char kOscPort[] = "OscPort";
inline constexpr char kClicker[] = "ClickerPreset";
} // namespace remotesettingkeys

// Values missing or unreadable read as the defaults above.
RemoteSettings readRemoteSettings(const SettingsStore &store);
void writeRemoteSettings(SettingsStore &store, const RemoteSettings &settings);

} // namespace tellora
