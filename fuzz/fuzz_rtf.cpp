// Feeds damaged and hostile rich text to the .rtf reader: no crash, no undefined
// behaviour, and a result that keeps the reader's promises.
#include "documentinput.h"
#include "formats/rtfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs get the header a reader looks for, so mutations reach its body.
    QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1))
        file = QByteArray("{\\rtf1") + file.mid(1);
    fuzzinput::checkResult(tellora::readRtf(file));
    return 0;
}
