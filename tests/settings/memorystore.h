#pragma once

#include "settings/settingsstore.h"

#include <QList>
#include <QMap>
#include <QPair>

// An in-memory store that remembers every write in order.
class MemoryStore : public tellora::SettingsStore {
public:
    QMap<QPair<QString, QString>, QString> values;
    QList<QPair<QString, QString>> writes; // (key, value) in the order written

    QString read(const QString &section, const QString &key) const override
    {
        return values.value({section, key});
    }
    void write(const QString &section, const QString &key, const QString &value) override
    {
        values[{section, key}] = value;
        writes.append({key, value});
    }
};
