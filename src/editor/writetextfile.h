#pragma once

#include <QString>

namespace tellora {

// Writes sText and one CR LF to sFile, lines ending in CR LF, in the locale's encoding.
// Written through a temporary file renamed into place, so a failed save leaves an
// existing file as it was. Empty on success, otherwise the reason for the user.
QString WriteTextFile(const QString &sFile, const QString &sText);

} // namespace tellora
