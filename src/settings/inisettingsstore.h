#pragma once

#include "settings/settingsstore.h"

#include <memory>

class QSettings;

namespace tellora {

// The real store: an INI file a user can open and edit, by default
// $XDG_CONFIG_HOME/Tellora/Tellora.conf, with the section "General" as a literal
// [General] header (written at QSettings' root, which is how Qt spells that header).
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore(); // the per-user Tellora.conf
    explicit IniSettingsStore(const QString &filePath); // tests and custom locations
    ~IniSettingsStore() override;

    QString read(const QString &section, const QString &key) const override;
    void write(const QString &section, const QString &key, const QString &value) override;
    QString lastError() const override;
    void clearError() override;

    QString filePath() const;

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_lastError;
};

} // namespace tellora
