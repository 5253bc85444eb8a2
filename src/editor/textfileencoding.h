#pragma once

#include <QByteArray>
#include <QStringConverter>
#include <QStringView>

namespace tellora {

struct EncodedTextFile {
    QByteArray bytes;
    // False when some character has no form in the encoding (it was replaced).
    bool complete = true;
};

// The bytes of a saved text file: every line break (CR LF, lone LF or lone CR) written as
// CR LF, one CR LF appended after the text, encoded in the locale's encoding.
EncodedTextFile encodeTextFile(QStringView text,
                               QStringConverter::Encoding encoding = QStringConverter::System);

} // namespace tellora
