#pragma once

#include <QString>

namespace tellora {

// Reads a plain text file (decoded as textdecoding.h says) into `text`. Empty on success;
// otherwise a sentence for the user, and `text` is left as it was.
QString readTextFile(const QString &path, QString *text);

} // namespace tellora
