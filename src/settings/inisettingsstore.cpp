#include "settings/inisettingsstore.h"

#include "settings/modsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace tellora {

namespace {

bool isRootSection(const QString &section)
{
    // Qt's INI format spells its root keys as a literal [General] header, while a group
    // named "General" would come out as [%General].
    return section == QLatin1String(settingkeys::kSection);
}

QString textOf(const QVariant &value)
{
    // A hand-written value with an unquoted comma reads as a list; keep it as the text
    // the user wrote rather than losing it.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

IniSettingsStore::IniSettingsStore()
    // Qt's own per-user INI path would end in ".ini"; the file is Tellora.conf in the
    // user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
    : IniSettingsStore(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                           .filePath(QStringLiteral("Tellora/Tellora.conf")))
{
}

IniSettingsStore::IniSettingsStore(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    if (m_settings->status() != QSettings::NoError)
        m_lastError = QCoreApplication::translate(
                          "IniSettingsStore",
                          "The settings file %1 could not be read; the default appearance is used.")
                          .arg(QDir::toNativeSeparators(m_settings->fileName()));
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::read(const QString &section, const QString &key) const
{
    if (isRootSection(section))
        return textOf(m_settings->value(key));
    m_settings->beginGroup(section);
    const QString text = textOf(m_settings->value(key));
    m_settings->endGroup();
    return text;
}

void IniSettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    if (isRootSection(section)) {
        m_settings->setValue(key, value);
    } else {
        m_settings->beginGroup(section);
        m_settings->setValue(key, value);
        m_settings->endGroup();
    }
    m_settings->sync();

    // QSettings does not always notice a file it cannot replace; check it as well.
    const QFileInfo file(m_settings->fileName());
    const bool written = m_settings->status() == QSettings::NoError && file.exists() && file.isWritable();
    if (!written && m_lastError.isEmpty())
        m_lastError
            = QCoreApplication::translate("IniSettingsStore",
                                          "The settings could not be saved to %1; changes to the appearance "
                                          "will be lost when Tellora closes.")
                  .arg(QDir::toNativeSeparators(m_settings->fileName()));
}

QString IniSettingsStore::lastError() const { return m_lastError; }

void IniSettingsStore::clearError()
{
    m_lastError.clear();
    // QSettings keeps its first error for good; a fresh one on the same file judges the
    // next writes on their own.
    if (m_settings->status() != QSettings::NoError)
        m_settings = std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
}

QString IniSettingsStore::filePath() const { return m_settings->fileName(); }

} // namespace tellora
