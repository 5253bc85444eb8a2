#pragma once

#include <QByteArray>
#include <QString>

namespace tellora {

// The text of a plain text file: UTF-8 or UTF-16 when a byte order mark says so (the mark
// itself is dropped), else UTF-8 when the bytes are valid UTF-8, else Windows-1252 (the
// usual 8-bit code page of such files). Line breaks are left as they are.
QString decodeText(const QByteArray &bytes);

// Windows-1252, the usual 8-bit code page of Western documents.
QString decodeWindows1252(QByteArrayView bytes);

// True when the bytes look like a binary file rather than text (they contain NUL bytes
// outside a UTF-16 text).
bool looksBinary(const QByteArray &bytes);

} // namespace tellora
