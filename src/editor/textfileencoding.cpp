/*
 * Turns editor text into the bytes of a text file: line breaks are unified first, then the result
 * is encoded and checked for characters that were lost.
 */
#include "editor/textfileencoding.h"

#include <QString>

namespace tellora {

namespace {

QString withCrLfBreaks(QStringView text)
{
    QString out;
    // A guess of one added character per 32, plus the final break; more breaks only cause a
    // reallocation.
    out.reserve(text.size() + text.size() / 32 + 2);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u"\r\n";
            // Skips the LF of a pair, so CR LF gives one break, not two.
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    out += u"\r\n";
    return out;
}

} // namespace

EncodedTextFile encodeTextFile(QStringView text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    EncodedTextFile result;
    result.bytes = encoder.encode(withCrLfBreaks(text));
    // Meaningful only after the encoding above has run.
    result.complete = !encoder.hasError();
    return result;
}

} // namespace tellora
