#include "settings/inisettingsstore.h"

#include "settings/modsettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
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
    if (m_settings->status() == QSettings::NoError)
        return;
    // A file that could not be read is never written over: the user's lines in it would
    // be lost. It is moved aside and a new file starts with the defaults.
    const QString path = m_settings->fileName();
    const QString shown = QDir::toNativeSeparators(path);
    m_settings.reset();
    const QString aside = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Only a plain file is moved; anything else in its place is left alone.
    if (QFileInfo(path).isFile() && !QFileInfo::exists(aside) && QFile::rename(path, aside)) {
        m_damagedPath = aside;
        m_notice
            = QCoreApplication::translate("IniSettingsStore",
                                          "The settings file %1 could not be read. It was kept as %2, and "
                                          "Tellora starts with the default appearance in a new %1.")
                  .arg(shown, QDir::toNativeSeparators(aside));
    } else {
        m_keepOffFile = true;
        m_notice = QCoreApplication::translate(
                       "IniSettingsStore",
                       "The settings file %1 could not be read, nor be moved aside. Tellora "
                       "leaves it as it is and uses the default appearance; changes to the "
                       "appearance will not be kept.")
                       .arg(shown);
        m_lastError = m_notice;
    }
    m_filePath = path;
    if (!m_keepOffFile)
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

IniSettingsStore::~IniSettingsStore() = default;

QString IniSettingsStore::read(const QString &section, const QString &key) const
{
    if (m_keepOffFile)
        return m_unsaved.value(section + u'/' + key);
    if (isRootSection(section))
        return textOf(m_settings->value(key));
    m_settings->beginGroup(section);
    const QString text = textOf(m_settings->value(key));
    m_settings->endGroup();
    return text;
}

void IniSettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    if (m_keepOffFile) {
        m_unsaved.insert(section + u'/' + key, value);
        return;
    }
    if (isRootSection(section)) {
        m_settings->setValue(key, value);
    } else {
        m_settings->beginGroup(section);
        m_settings->setValue(key, value);
        m_settings->endGroup();
    }
    m_dirty = true;
    if (m_batchDepth == 0)
        commit();
}

void IniSettingsStore::beginBatch() { ++m_batchDepth; }

void IniSettingsStore::endBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0 && m_dirty)
        commit();
}

void IniSettingsStore::commit()
{
    m_dirty = false;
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
    if (m_keepOffFile)
        return; // still true: nothing reaches the file
    m_lastError.clear();
    // QSettings keeps its first error for good; a fresh one on the same file judges the
    // next writes on their own.
    if (m_settings->status() != QSettings::NoError)
        m_settings = std::make_unique<QSettings>(m_settings->fileName(), QSettings::IniFormat);
}

QString IniSettingsStore::filePath() const { return m_settings ? m_settings->fileName() : m_filePath; }

} // namespace tellora
