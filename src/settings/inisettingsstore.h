#pragma once

#include "settings/settingsstore.h"

#include <QHash>
#include <QString>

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
    void beginBatch() override;
    void endBatch() override;

    QString filePath() const;
    // Set when the file could not be read at start: it was moved aside (its new name is
    // in damagedPath()) and a new file holds the defaults, or, when it could not be
    // moved, it is left as it was and nothing is written to it. A sentence for the user
    // naming the files; empty otherwise.
    QString notice() const { return m_notice; }
    QString damagedPath() const { return m_damagedPath; }

private:
    void commit();

    std::unique_ptr<QSettings> m_settings;
    QString m_lastError;
    QString m_notice;
    QString m_damagedPath;
    // The file could neither be read nor moved aside: values live here, never in it.
    bool m_keepOffFile = false;
    QHash<QString, QString> m_unsaved;
    QString m_filePath; // when no QSettings is kept
    int m_batchDepth = 0;
    bool m_dirty = false;
};

} // namespace tellora
