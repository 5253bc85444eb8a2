// Feeds arbitrary bytes as a converter's output and error output to what the Word reader
// makes of them: tidied text, the Word signature check, the refusal check, the binary
// check and the output limit.
#include "convert/convertertext.h"
#include "platform/textdecoding.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = tellora::tidyConverterText(bytes);

    // Every break is CR LF, nothing blank at either end, and tidying twice changes nothing.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))
            std::abort();
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            std::abort();
    }
    if (!text.isEmpty() && (text.back().isSpace() || text.front() == u'\n' || text.front() == u'\r'))
        std::abort();
    if (tellora::tidyConverterText(text.toUtf8()) != text)
        std::abort();

    (void)tellora::looksBinary(bytes);
    (void)tellora::refusesAsNotWord(bytes);
    if (tellora::hasWordSignature(bytes) != bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        std::abort();

    qint64 fileBytes = 0;
    for (size_t i = 0; i < size && i < 8; ++i)
        fileBytes = (fileBytes << 8) | data[i];
    const qint64 limit = tellora::converterOutputLimit(fileBytes);
    if (limit < qint64(1024) * 1024 || limit > qint64(64) * 1024 * 1024)
        std::abort();
    return 0;
}
