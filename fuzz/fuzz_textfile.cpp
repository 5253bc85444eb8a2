// Feeds arbitrary bytes to the reading of text files: the binary check and the decoding,
// then saves what was read and reads it again. What is read back must be what was
// read, with every line break as CR LF and one more at the end.
#include "editor/textfileencoding.h"
#include "platform/textdecoding.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

QString savedForm(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lines + QLatin1String("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool binary = tellora::looksBinary(bytes);
    const QString text = tellora::decodeText(bytes);
    // Without a UTF-16 mark, NUL bytes make a file binary, and text from other bytes has
    // no NUL character.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && binary != bytes.contains('\0'))
        std::abort();
    if (binary)
        return 0;
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") && text.contains(QChar(0)))
        std::abort();

    // A mark at the start of the text itself would be taken for the file's mark.
    if (text.startsWith(QChar(0xFEFF)))
        return 0;
    const tellora::EncodedTextFile saved = tellora::encodeTextFile(text, QStringConverter::Utf8);
    if (!saved.complete)
        return 0; // a lone surrogate has no UTF-8 form: the editor refuses such a save
    if (tellora::looksBinary(saved.bytes) != text.contains(QChar(0)))
        std::abort();
    if (tellora::decodeText(saved.bytes) != savedForm(text))
        std::abort();
    return 0;
}
