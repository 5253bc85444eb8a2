/*
 * Keeps one absolute path, the last script file, in memory and mirrors it to the settings store
 * when there is one. The constructor loads it, remember() replaces it, and the dialog suggestions
 * are worked out from it on demand. saveSuggestion() builds on startFolder(), so both agree on the
 * folder.
 */
#include "editor/recentscript.h"

#include "files/scriptfilekind.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFileInfo>

namespace tellora {

namespace {
const QString kSection = QStringLiteral("Files");
const QString kLastFile = QStringLiteral("LastFile");
} // namespace

RecentScript::RecentScript(SettingsStore *store) : m_store(store)
{
    if (m_store)
        m_lastFile = m_store->read(kSection, kLastFile);
}

void RecentScript::remember(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // An unchanged path costs no settings write.
    if (absolute == m_lastFile)
        return;
    m_lastFile = absolute;
    if (m_store)
        m_store->write(kSection, kLastFile, absolute);
}

QString RecentScript::startFolder(const QString &documents, const QString &home) const
{
    if (!m_lastFile.isEmpty()) {
        // Only the folder has to exist: after "/home/a/talk.txt" is deleted, "/home/a" is still
        // offered.
        const QString folder = QFileInfo(m_lastFile).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return home;
}

QString RecentScript::saveSuggestion(const QString &documents, const QString &home) const
{
    const QString folder = startFolder(documents, home);
    if (m_lastFile.isEmpty())
        return folder;
    const QFileInfo last(m_lastFile);
    // "a.b.docx" can be read but not saved, so it becomes "a.b.txt"; "page.html" keeps its name.
    const QString name = saveFileKind(last.fileName()) == SaveFileKind::Unsupported
        ? last.completeBaseName() + QStringLiteral(".txt")
        : last.fileName();
    return QDir(folder).filePath(name);
}

QString RecentScript::withTextEnding(const QString &path)
{
    const QFileInfo info(path);
    // "notes.bak" keeps its ending, and "notestxt" already counts as text without a dot.
    if (info.fileName().isEmpty() || !info.suffix().isEmpty()
        || saveFileKind(info.fileName()) != SaveFileKind::Unsupported)
        return path;
    return path + QStringLiteral(".txt");
}

} // namespace tellora
