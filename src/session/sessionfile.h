#pragma once

#include "session/sessiondata.h"

#include <QString>

namespace tellora {

// The session file on disk: $XDG_STATE_HOME/Tellora/session.json (XDG_STATE_HOME
// defaults to ~/.local/state), written whole or not at all.
class SessionFile {
public:
    SessionFile(); // the per-user file
    explicit SessionFile(const QString &path);

    static QString defaultPath();
    QString path() const { return m_path; }

    enum class ReadResult { None, Read, SetAside };
    // None: no session saved. SetAside: the file could not be read; it has been renamed
    // (setAsidePath(), empty when even that failed) and `message` says so. Read: `session` holds it.
    ReadResult read(SessionData &session, QString &message);
    QString setAsidePath() const { return m_setAside; }

    // Empty on success, else a sentence for the user; the old file stays on failure.
    QString write(const SessionData &session);

private:
    QString m_path;
    QString m_setAside;
};

} // namespace tellora
