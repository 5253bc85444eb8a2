#pragma once

#include <QByteArray>
#include <QString>

namespace tellora {

// Writes the bytes to the file through a temporary file renamed into place, so a failed
// save leaves an existing file as it was. Empty on success, otherwise the system's own
// reason ("No space left on device"), never "Unknown error" and never a silent success.
QString saveFileBytes(const QString &path, const QByteArray &bytes);

} // namespace tellora
