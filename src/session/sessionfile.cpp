/*
 * Finds, reads and replaces the session file; the JSON itself is left to the session codec. A read
 * ends in one of three ways: no file, a decoded session, or a file that failed and is moved aside
 * under a new name. SessionKeeper looks at setAsidePath() after a failed read and stops saving
 * when it is empty, so that path must be set only when the rename worked. A write goes through a
 * temporary file that takes the old one's place at the end.
 */
#include "session/sessionfile.h"

#include "session/sessioncodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tellora {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("SessionFile", text); }

// A session larger than this is not a session Tellora wrote (scripts are text).
constexpr qint64 kLargestSession = qint64(1) << 30;

} // namespace

SessionFile::SessionFile() : SessionFile(defaultPath()) { }

SessionFile::SessionFile(const QString &path) : m_path(path) { }

QString SessionFile::defaultPath()
{
    // The XDG rule: a relative XDG_STATE_HOME is invalid and ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // With XDG_STATE_HOME set to "state", for example, the file is still looked for under
    // ~/.local/state.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir(state).filePath(QStringLiteral("Tellora/session.json"));
}

SessionFile::ReadResult SessionFile::read(SessionData &session, QString &message)
{
    // Cleared first, so setAsidePath() speaks of this read and not of an earlier one.
    m_setAside.clear();
    QFile file(m_path);
    // No file is the normal first start, not a failure: `session` and `message` stay untouched.
    if (!file.exists())
        return ReadResult::None;
    QString why;
    bool ok = false;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else if (file.size() > kLargestSession) {
        why = tr("It is far too large.");
    } else {
        const QByteArray bytes = file.readAll();
        // readAll() returns whatever it got before an error, so the file's state is asked before
        // the bytes are decoded.
        if (file.error() != QFileDevice::NoError)
            why = file.errorString();
        else
            ok = decodeSession(bytes, session, why);
    }
    file.close();
    if (ok)
        return ReadResult::Read;

    // Kept for the user to look at (or recover by hand), never deleted, and out of the
    // way so the next start does not stumble over it again.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".unreadable-") + stamp;
    // Two failures within one second share a stamp; the later file gets -2, then -3, so no earlier
    // one is in the way.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    // The new name is in the same folder, and QFile::rename does not replace an existing file.
    if (QFile::rename(m_path, aside)) {
        m_setAside = aside;
        message = tr("The script kept from the last run could not be read: %1\n\n"
                     "The file has been kept as %2. Tellora starts with an empty script.")
                      .arg(why, QDir::toNativeSeparators(aside));
    } else {
        message = tr("The script kept from the last run could not be read: %1\n\n"
                     "The file %2 could not be renamed either; it is left as it is and will not "
                     "be overwritten. Tellora starts with an empty script, and the script of this run "
                     "will not be kept for the next start.")
                      .arg(why, QDir::toNativeSeparators(m_path));
    }
    return ReadResult::SetAside;
}

QString SessionFile::write(const SessionData &session)
{
    const QFileInfo info(m_path);
    // Also succeeds when the folder is there already.
    if (!QDir().mkpath(info.absolutePath()))
        return tr("The folder %1 could not be created.").arg(QDir::toNativeSeparators(info.absolutePath()));
    // Until commit() the bytes go to a temporary file. Leaving early drops that and keeps the old
    // session.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
    const QByteArray bytes = encodeSession(session);
    // A short write counts as a failure and skips commit(), so a truncated session never replaces
    // a whole one.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(m_path), file.errorString());
    return {};
}

} // namespace tellora
