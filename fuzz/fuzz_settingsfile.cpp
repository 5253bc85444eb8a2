// Feeds arbitrary bytes as the settings file: read through the store, the nine getters
// (each may write its default back) and a save of the appearance. Each getter must give
// a value of its type, and what is saved must read back as saved.
#include "settings/appearance.h"
#include "settings/inisettingsstore.h"
#include "settings/modsettings.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// One file for every run: the store's own caches then stay the size of one file.
const QString &settingsPath()
{
    static const QString path = QDir::temp().filePath(
        QStringLiteral("tellora-fuzz-settings-%1/Tellora.conf").arg(QString::number(::getpid())));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = settingsPath();
    QDir().mkpath(QFileInfo(path).path());
    // A file set aside as damaged by an earlier run would pile up.
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.damaged-*")});
    for (const QString &name : aside)
        QFile::remove(QFileInfo(path).dir().filePath(name));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    tellora::Appearance read;
    {
        tellora::IniSettingsStore store(path);
        tellora::ModSettings settings(store);
        read = tellora::ReadAppearance(settings);
        if (read.fontSize <= 0)
            std::abort();
        tellora::WriteAppearance(settings, read);
    }
    // Saved by the program, the file now reads as what was saved.
    tellora::IniSettingsStore again(path);
    tellora::ModSettings settings(again);
    if (!(tellora::ReadAppearance(settings) == read) && again.lastError().isEmpty())
        std::abort();
    return 0;
}
