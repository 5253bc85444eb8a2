#pragma once

#include <QString>

namespace tellora {

// Per-user store: one text value per (section, key) of this application. A key never
// written reads as the empty text. Failures are remembered, never thrown.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString &section, const QString &key) const = 0;
    virtual void write(const QString &section, const QString &key, const QString &value) = 0;
    // Empty when everything so far worked; otherwise a sentence for the user.
    virtual QString lastError() const { return {}; }
    // Forgets the failures so far: the writes that follow report afresh.
    virtual void clearError() { }
    // Writes between these two reach the store together, at the last endBatch() (they
    // nest). A file store then writes the file once instead of once per key.
    virtual void beginBatch() { }
    virtual void endBatch() { }
};

// Holds a batch open for its lifetime.
class SettingsBatch {
public:
    explicit SettingsBatch(SettingsStore &store) : m_store(store) { m_store.beginBatch(); }
    ~SettingsBatch() { m_store.endBatch(); }
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

private:
    SettingsStore &m_store;
};

} // namespace tellora
