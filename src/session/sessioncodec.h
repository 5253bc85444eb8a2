#pragma once

#include "session/sessiondata.h"

#include <QByteArray>
#include <QString>

namespace tellora {

// The session file's format (docs/session-format.md): UTF-8 JSON, one object.
QByteArray encodeSession(const SessionData &session);

// Reads a session; on failure returns false and says why in `error` (a sentence for the
// user). A file of a newer format version is refused rather than half read.
bool decodeSession(const QByteArray &bytes, SessionData &session, QString &error);

} // namespace tellora
