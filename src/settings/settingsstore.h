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
};

} // namespace tellora
